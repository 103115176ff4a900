// SaveScreen of a 640 x 480 screen to PNG against a bare libpng encode of
// the same pixels with the same settings (8-bit RGBA, not interlaced, the
// library's default compression) written to a file, in one run: the median
// of 30 of each, taken in turn (this machine's timings scatter widely).
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx2d/pixel_image.h"
#include "vantrel.h"

namespace {

constexpr int kRounds = 30;

// The bare library: an encode to a file, nothing else.
bool BareEncode(const vnt::PixelBuffer& rgba, int width, int height, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * width * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

}  // namespace

void ProgramMain() {
  const char* dir = std::getenv("TMPDIR");
  const std::string saved = std::string(dir != nullptr ? dir : "/tmp") + "/bench-screen.png";
  const std::string bare = std::string(dir != nullptr ? dir : "/tmp") + "/bench-bare.png";
  // A screen with gradients, lines and text, drawn and presented.
  for (int frame = 0; frame < 3; ++frame) {
    for (int y = 0; y < 480; y += 4) DrawRect(0, y, 640, 4, (y / 2) | ((255 - y / 2) << 16));
    for (int i = 0; i < 200; ++i) DrawLine(i * 3, 0, 639 - i * 2, 479, 0x00FFFF);
    for (int i = 0; i < 40; ++i) PrintText("Vantrel saves the screen as PNG", 10 + i * 5, i * 12);
    PresentFrame();
  }
  if (SaveScreen(saved.c_str()) == 0) {
    std::puts("SaveScreen failed");
    EndProgram();
  }
  // The same pixels for the bare encode: the file just saved, decoded.
  FILE* file = std::fopen(saved.c_str(), "rb");
  std::vector<uint8_t> bytes;
  for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  if (file != nullptr) std::fclose(file);
  vnt::PixelImage pixels;
  int channels = 0;
  if (!vnt::DecodePng(bytes.data(), bytes.size(), saved.c_str(), pixels, channels)) {
    std::puts("the saved file does not decode");
    EndProgram();
  }

  std::vector<Num> commandTimes, bareTimes;
  for (int i = 0; i < kRounds; ++i) {
    Num start = GetRunTime();
    SaveScreen(saved.c_str());
    commandTimes.push_back(GetRunTime() - start);
    start = GetRunTime();
    BareEncode(pixels.rgba, pixels.width, pixels.height, bare.c_str());
    bareTimes.push_back(GetRunTime() - start);
  }
  std::sort(commandTimes.begin(), commandTimes.end());
  std::sort(bareTimes.begin(), bareTimes.end());
  const Num command = commandTimes[kRounds / 2], bareMedian = bareTimes[kRounds / 2];
  std::printf("SaveScreen 640 x 480 PNG: %.2f ms, bare libpng encode of the same pixels: %.2f ms (medians), ratio %.2f\n",
              command, bareMedian, command / bareMedian);
  std::fflush(stdout);
  EndProgram();
}
