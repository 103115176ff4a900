// The PNG and JPEG libraries report errors by jumping back to a setjmp point,
// so the frames that call them hold plain C data only: the output grows in a
// malloc'ed buffer and is copied out once the library is done.
#include "gfx2d/image_writers.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx2d/jpeg_errors.h"

namespace vnt {

namespace {

// Quality for jpeg_set_quality, on the library's 0 to 100 scale.
constexpr int kJpegQuality = 80;
// 54 is the 14-byte file header plus the 40-byte info header; the pixel data starts right after
// it.
constexpr uint32_t kBmpHeaderBytes = 54;
constexpr uint32_t kBmpInfoHeaderBytes = 40;
// Written for both the horizontal and the vertical resolution field.
constexpr uint32_t kBmpPixelsPerMetre = 10000;

// Compares the last strlen(ending) characters of text, folding only text's ASCII capitals to lower
// case, so ending must be given in lower case; a text shorter than ending never matches.
bool EndsWithNoCase(const char* text, size_t length, const char* ending) {
  const size_t n = std::strlen(ending);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[length - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

// Appends the low `bytes` bytes of value, least significant first: 0x00010203 with 4 gives 03 02
// 01 00.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A growing malloc'ed buffer the codecs write into.
struct CBuffer {
  // Owned by the caller of the encoder, who frees it whether or not encoding succeeded; it stays
  // null until the first write.
  unsigned char* data;
  size_t size;
  size_t capacity;
};

// libpng's write callback appends count bytes and grows the buffer by doubling from 65536. For
// example, 10000 bytes onto a size of 60000 in 65536 raises the capacity to 131072. A failed
// realloc leaves the old block in place and png_error jumps out, so the caller still frees it.
void PngWrite(png_structp png, png_bytep bytes, png_size_t count) {
  auto* buffer = static_cast<CBuffer*>(png_get_io_ptr(png));
  if (buffer->size + count > buffer->capacity) {
    size_t capacity = buffer->capacity != 0 ? buffer->capacity : 65536;
    while (capacity < buffer->size + count) capacity *= 2;
    auto* grown = static_cast<unsigned char*>(std::realloc(buffer->data, capacity));
    if (grown == nullptr) png_error(png, "out of memory");
    buffer->data = grown;
    buffer->capacity = capacity;
  }
  std::memcpy(buffer->data + buffer->size, bytes, count);
  buffer->size += count;
}

// Nothing to flush, since the output stays in memory; warnings are dropped and only errors stop
// encoding.
void PngFlush(png_structp) {}
void PngWarning(png_structp, png_const_charp) {}

// Encodes top-down RGBA rows of width * 4 bytes into out. On any library error, control returns to
// the setjmp branch, which frees the libpng structs and reports false, leaving any partial bytes
// in out for the caller to free.
bool EncodePngRaw(const unsigned char* rgba, unsigned width, unsigned height, CBuffer* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp runs before any libpng call that can fail; an info struct that could not be made takes
  // the same cleanup path.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row y starts y * width * 4 bytes in; the size_t cast keeps the product from wrapping in
  // unsigned.
  for (unsigned y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * width * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// `rgb` holds one row of scratch space (width * 3 bytes).
bool EncodeJpegRaw(const unsigned char* rgba, unsigned width, unsigned height, unsigned char* rgb,
                   unsigned char** data, unsigned long* size) {
  jpeg_compress_struct info;
  JumpingErrorManager errors;
  // The jumping manager is installed before jpeg_create_compress, which can already raise errors.
  info.err = UseJumpingErrors(errors);
  *data = nullptr;
  *size = 0;
  // On error, the memory destination may already hold an allocated block in *data; it is freed and
  // nulled so the caller's later free does nothing.
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(*data);
    *data = nullptr;
    return false;
  }
  jpeg_create_compress(&info);
  // jpeg_mem_dest allocates and grows *data itself and sets *size when compression finishes.
  jpeg_mem_dest(&info, data, size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE forces baseline-compatible quantisation tables.
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Each pass copies one RGBA row into the RGB scratch row, dropping alpha, and hands it over as a
  // single scanline.
  while (info.next_scanline < height) {
    const unsigned char* from = rgba + static_cast<size_t>(info.next_scanline) * width * 4;
    for (unsigned x = 0; x < width; ++x) std::memcpy(rgb + x * 3, from + x * 4, 3);
    JSAMPROW row = rgb;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// Refuses empty sizes and any pixel buffer whose length is not exactly width * height * 4, so the
// encoders never read past it.
bool Usable(const PixelImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

}  // namespace

ImageFormat ImageFormatFor(const char* name) {
  const size_t length = std::strlen(name);
  // The length test keeps a name that is only ".png" out of PNG; such a name falls through and
  // ends as BMP.
  if (length > 4 && EndsWithNoCase(name, length, ".png")) return ImageFormat::Png;
  if (EndsWithNoCase(name, length, "jpg") || EndsWithNoCase(name, length, ".jpeg")) return ImageFormat::Jpeg;
  return ImageFormat::Bmp;
}

bool EncodeBmp(const PixelImage& image, std::vector<uint8_t>& out) {
  out.clear();
  if (!Usable(image)) return false;
  const auto width = static_cast<uint32_t>(image.width), height = static_cast<uint32_t>(image.height);
  // Rows of 3-byte pixels are rounded up to 4 bytes: width 5 gives 15, rounded to 16, so each row
  // gets one zero pad byte.
  const uint32_t rowBytes = (width * 3 + 3) & ~3u;
  out.reserve(kBmpHeaderBytes + static_cast<size_t>(rowBytes) * height);
  // File header.
  out.push_back('B');
  out.push_back('M');
  // Total file size is the header plus the padded rows, e.g. 54 + 16 * 2 = 86 for a 5 by 2 image.
  PutLittleEndian(out, kBmpHeaderBytes + rowBytes * height, 4);
  // Two reserved fields, both zero.
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, kBmpHeaderBytes, 4);
  // Info header.
  PutLittleEndian(out, kBmpInfoHeaderBytes, 4);
  PutLittleEndian(out, width, 4);
  PutLittleEndian(out, height, 4);  // positive: rows bottom-up
  PutLittleEndian(out, 1, 2);       // planes
  PutLittleEndian(out, 24, 2);      // bits per pixel
  PutLittleEndian(out, 0, 4);       // no compression
  // Zero is allowed here for uncompressed data.
  PutLittleEndian(out, 0, 4);       // image size
  PutLittleEndian(out, kBmpPixelsPerMetre, 4);
  PutLittleEndian(out, kBmpPixelsPerMetre, 4);
  PutLittleEndian(out, 0, 4);  // palette
  PutLittleEndian(out, 0, 4);
  for (uint32_t row = 0; row < height; ++row) {
    // File row 0 is the image's bottom row, as a positive height requires.
    const uint8_t* from = image.rgba.data() + static_cast<size_t>(height - 1 - row) * width * 4;
    for (uint32_t x = 0; x < width; ++x) {
      out.push_back(from[x * 4 + 2]);  // blue, green, red
      out.push_back(from[x * 4 + 1]);
      out.push_back(from[x * 4]);
    }
    for (uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return true;
}

bool EncodePng(const PixelImage& image, std::vector<uint8_t>& out) {
  out.clear();
  if (!Usable(image)) return false;
  // Starts empty; PngWrite allocates on the first write.
  CBuffer buffer{nullptr, 0, 0};
  const bool encoded = EncodePngRaw(image.rgba.data(), static_cast<unsigned>(image.width),
                                    static_cast<unsigned>(image.height), &buffer);
  if (encoded) out.assign(buffer.data, buffer.data + buffer.size);
  // Freed on both outcomes, including a partial output left by a failed encode.
  std::free(buffer.data);
  return encoded;
}

bool EncodeJpeg(const PixelImage& image, std::vector<uint8_t>& out) {
  out.clear();
  if (!Usable(image)) return false;
  std::vector<unsigned char> row(static_cast<size_t>(image.width) * 3);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  const bool encoded = EncodeJpegRaw(image.rgba.data(), static_cast<unsigned>(image.width),
                                     static_cast<unsigned>(image.height), row.data(), &data, &size);
  // On failure EncodeJpegRaw has already freed and nulled data, so the free below does nothing.
  if (encoded) out.assign(data, data + size);
  std::free(data);
  return encoded;
}

}  // namespace vnt
