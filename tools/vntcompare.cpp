// vntcompare REFERENCE ACTUAL TOLERANCE DIFFERENCE: compares two PNG pictures
// channel by channel. Exit 0 when they have the same size and no channel
// differs by more than TOLERANCE; otherwise prints how many pixels differ
// and the first of them, writes DIFFERENCE (differing pixels red on a
// darkened copy of ACTUAL) and exits 1.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx2d/image_writers.h"
#include "gfx2d/pixel_image.h"
#include "system/file_reader.h"

namespace {

bool Load(const char* path, vnt::PixelImage& image) {
  std::vector<uint8_t> bytes;
  int channels = 0;
  return vnt::ReadWholeFile(path, bytes) && vnt::DecodePng(bytes.data(), bytes.size(), path, image, channels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: vntcompare REFERENCE ACTUAL TOLERANCE DIFFERENCE\n");
    return 2;
  }
  vnt::PixelImage reference, actual;
  if (!Load(argv[1], reference)) {
    std::printf("no reference picture %s\n", argv[1]);
    return 1;
  }
  if (!Load(argv[2], actual)) {
    std::printf("no picture %s\n", argv[2]);
    return 1;
  }
  if (reference.width != actual.width || reference.height != actual.height) {
    std::printf("size %dx%d, the reference is %dx%d\n", actual.width, actual.height, reference.width, reference.height);
    return 1;
  }
  const int tolerance = std::atoi(argv[3]);
  vnt::PixelImage difference = actual;
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * actual.width + x) * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(actual.rgba[i + c] - reference.rgba[i + c]) > tolerance;
      uint8_t* d = &difference.rgba[i];
      if (differs) {
        if (differing++ == 0) {
          firstX = x;
          firstY = y;
        }
        d[0] = 255;
        d[1] = d[2] = 0;
      } else {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] / 4);
      }
      d[3] = 255;
    }
  }
  if (differing == 0) return 0;
  const size_t i = (static_cast<size_t>(firstY) * actual.width + firstX) * 4;
  std::printf("%ld pixels differ by more than %d; the first at (%d, %d): (%d, %d, %d), the reference (%d, %d, %d)\n",
              differing, tolerance, firstX, firstY, actual.rgba[i], actual.rgba[i + 1], actual.rgba[i + 2],
              reference.rgba[i], reference.rgba[i + 1], reference.rgba[i + 2]);
  std::vector<uint8_t> png;
  if (vnt::EncodePng(difference, png)) {
    std::FILE* f = std::fopen(argv[4], "wb");
    if (f != nullptr) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
      std::printf("difference image: %s\n", argv[4]);
    }
  }
  return 1;
}
