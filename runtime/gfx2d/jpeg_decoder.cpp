// JPEG through libjpeg(-turbo). Its errors jump back to the setjmp point, so
// the decoding frame holds plain C data only.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <jpeglib.h>

#include "gfx2d/jpeg_errors.h"
#include "gfx2d/pixel_image.h"

namespace vnt {

namespace {

constexpr int kRowsPerRead = 16;

// Gives the caller's image its size and returns where its pixels go; called
// from the decoding frame, it runs to its end before any jump.
using SizeImage = uint8_t* (*)(void* image, unsigned width, unsigned height);

// Decodes straight into the image as RGBA (grey images too: the library
// widens them), several rows per call.
bool DecodeInto(const uint8_t* data, size_t size, SizeImage sizeImage, void* image) {
  jpeg_decompress_struct info;
  JumpingErrorManager errors;
  info.err = UseJumpingErrors(errors);
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.num_components != 1 && info.num_components != 3) longjmp(errors.jump, 1);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const unsigned width = info.output_width, height = info.output_height;
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide || info.output_components != 4) {
    longjmp(errors.jump, 1);
  }
  uint8_t* pixels = sizeImage(image, width, height);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  JSAMPROW rows[kRowsPerRead];
  while (info.output_scanline < height) {
    const unsigned first = info.output_scanline;
    const unsigned count = height - first < kRowsPerRead ? height - first : kRowsPerRead;
    for (unsigned i = 0; i < count; ++i) rows[i] = pixels + rowBytes * (first + i);
    if (jpeg_read_scanlines(&info, rows, count) == 0) longjmp(errors.jump, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

uint8_t* SizePixelImage(void* target, unsigned width, unsigned height) {
  PixelImage& image = *static_cast<PixelImage*>(target);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  return image.rgba.data();
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& image) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  PixelImage decoded;
  if (!DecodeInto(data, size, SizePixelImage, &decoded)) return false;
  image = std::move(decoded);
  return true;
}

}  // namespace vnt
