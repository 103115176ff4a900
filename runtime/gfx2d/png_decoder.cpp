// PNG through libpng: 8-bit grey, RGB and RGBA. libpng reports errors by
// jumping back to the setjmp point, so the decoding frame below holds plain
// C data only; the pixels are copied into the image once libpng is done.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx2d/pixel_image.h"

namespace vnt {

namespace {

// Read cursor over the file bytes; position never passes size.
struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

// libpng's read callback: asking for more bytes than remain makes png_error jump out instead of
// reading past the data.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > input->size - input->position) png_error(png, "read past the end of the data");
  std::memcpy(out, input->data + input->position, count);
  input->position += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Plain C result of one decode: malloc'ed pixels or null.
struct RawPng {
  png_uint_32 width;
  png_uint_32 height;
  // 1, 3 or 4, as libpng reports for grey, RGB and RGBA.
  int channels;
  unsigned char* pixels;  // width * height * channels, top row first
};

// On any error libpng jumps to the setjmp branch, which frees whatever rows and pixels have been
// allocated. Pixels lives in the caller's struct and rows is volatile, so their values survive the
// jump.
bool DecodeRaw(const uint8_t* data, size_t size, const char* name, RawPng* raw) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  raw->pixels = nullptr;
  MemoryInput input{data, size, 0};
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    std::free(rows);
    std::free(raw->pixels);
    raw->pixels = nullptr;
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &input, ReadFromMemory);
  png_read_info(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  // The messages go to standard output, then png_error takes the failure path.
  if (depth != 8) {
    std::printf("File %s has bit depth %d.\n", name, depth);
    std::puts("Only bit depth of 8 is supported.");
    png_error(png, "bit depth");
  }
  if (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) {
    std::printf("File %s has unsupported color type.\n", name);
    std::puts("Types GRAY, RGB and RGB_ALPHA are supported.");
    png_error(png, "colour type");
  }
  raw->width = png_get_image_width(png, info);
  raw->height = png_get_image_height(png, info);
  raw->channels = png_get_channels(png, info);
  // Zero or oversized sides are refused before any buffer is sized from them.
  if (raw->width == 0 || raw->height == 0 || raw->width > kMaxImageSide || raw->height > kMaxImageSide) {
    png_error(png, "size");
  }
  // Makes png_read_image run every interlace pass, so interlaced files decode whole.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // No transform may change the row layout: 8-bit RGB of width 3 must give 9 bytes.
  if (rowBytes != static_cast<size_t>(raw->width) * raw->channels) png_error(png, "row size");
  raw->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * raw->height));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * raw->height));
  if (raw->pixels == nullptr || rows == nullptr) png_error(png, "out of memory");
  // Row pointers into the one pixel block, top row first.
  for (png_uint_32 y = 0; y < raw->height; ++y) rows[y] = raw->pixels + rowBytes * y;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, const char* name, PixelImage& image, int& channels) {
  // A signature check refuses non-PNG data before libpng is started.
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  RawPng raw{};
  if (!DecodeRaw(data, size, name, &raw)) return false;
  image.width = static_cast<int>(raw.width);
  image.height = static_cast<int>(raw.height);
  // Reports the file's channel count, not the 4 of the output.
  channels = raw.channels;
  // image is changed only after a successful decode.
  image.rgba.resize(static_cast<size_t>(raw.width) * raw.height * 4);
  const size_t count = static_cast<size_t>(raw.width) * raw.height;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* in = raw.pixels + i * raw.channels;
    uint8_t* out = &image.rgba[i * 4];
    // Grey is spread to red, green and blue, and files without alpha become fully opaque.
    if (raw.channels == 1) {
      out[0] = out[1] = out[2] = in[0];
      out[3] = 255;
    } else {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = raw.channels == 4 ? in[3] : 255;
    }
  }
  // The raw block is freed once the RGBA copy is made.
  std::free(raw.pixels);
  return true;
}

}  // namespace vnt
