// JPEG through libjpeg(-turbo). Its errors jump back to the setjmp point, so
// the decoding frame holds plain C data only.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "gfx2d/pixel_image.h"

namespace vnt {

namespace {

struct JumpingErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void JumpOnError(j_common_ptr info) { longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1); }
void Silent(j_common_ptr) {}

struct RawJpeg {
  unsigned width;
  unsigned height;
  unsigned char* pixels;  // RGB, top row first
};

bool DecodeRaw(const uint8_t* data, size_t size, RawJpeg* raw) {
  jpeg_decompress_struct info;
  JumpingErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpOnError;
  errors.base.output_message = Silent;
  raw->pixels = nullptr;
  if (setjmp(errors.jump) != 0) {
    std::free(raw->pixels);
    raw->pixels = nullptr;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.num_components != 1 && info.num_components != 3) longjmp(errors.jump, 1);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  raw->width = info.output_width;
  raw->height = info.output_height;
  if (raw->width == 0 || raw->height == 0 || raw->width > kMaxImageSide || raw->height > kMaxImageSide ||
      info.output_components != 3) {
    longjmp(errors.jump, 1);
  }
  const size_t rowBytes = static_cast<size_t>(raw->width) * 3;
  raw->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * raw->height));
  if (raw->pixels == nullptr) longjmp(errors.jump, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = raw->pixels + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& image) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  RawJpeg raw{};
  if (!DecodeRaw(data, size, &raw)) return false;
  image.width = static_cast<int>(raw.width);
  image.height = static_cast<int>(raw.height);
  const size_t count = static_cast<size_t>(raw.width) * raw.height;
  image.rgba.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(&image.rgba[i * 4], raw.pixels + i * 3, 3);
    image.rgba[i * 4 + 3] = 255;
  }
  std::free(raw.pixels);
  return true;
}

}  // namespace vnt
