/*
 * Builds small RGBA test images and encodes them into BMP, PNG or JPEG bytes, which WriteBytes can
 * put on disk. SolidImage fills a TestImage through Set. BmpBytes turns the rows into bottom-up,
 * padded BGR(A) rows and passes them to RawBmpBytes, which also serves tests that need hand-made
 * palettes or other depths. PngBytes and JpegBytes copy the first channels of each pixel into the
 * layouts that libpng's simplified API and libjpeg take.
 */
#include "support/image_fixtures.h"

#include <png.h>
#include <jpeglib.h>

#include <cstdio>
#include <fstream>

namespace vnt::test {

void TestImage::Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Pixels are 4 bytes each, row-major from the top, so in a 3-wide image (1, 2) starts at byte (2
  // * 3 + 1) * 4 = 28; x and y must lie inside the image.
  uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

TestImage SolidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  TestImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Set(x, y, r, g, b, a);
  return image;
}

namespace {

// BMP stores its fields little-endian, low byte first: Put16(b, 0, 0x0102) writes 02 01, and only
// the low 16 bits of v are kept.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> RawBmpBytes(int width, int height, int bits, const std::vector<uint8_t>& palette,
                                 const std::vector<uint8_t>& rows) {
  // Pixel data follows the 14-byte file header, the 40-byte info header and the palette of 4-byte
  // entries, so an empty palette gives offset 54.
  const size_t offset = 54 + palette.size();
  std::vector<uint8_t> b(offset);
  b[0] = 'B';
  b[1] = 'M';
  // Offset 2 holds the whole file size and offset 10 the start of the pixel rows.
  Put32(b, 2, static_cast<uint32_t>(offset + rows.size()));
  Put32(b, 10, static_cast<uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  // A positive height tells BMP readers the rows are stored bottom-up.
  Put32(b, 22, static_cast<uint32_t>(height));
  // One plane, then the bit depth; the compression field at 30 stays zero, which means
  // uncompressed rows.
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(bits));
  // Offset 46 is the palette colour count, one colour per 4 palette bytes.
  Put32(b, 46, static_cast<uint32_t>(palette.size() / 4));
  std::copy(palette.begin(), palette.end(), b.begin() + 54);
  // rows must already be in file order and padded to the depth's stride.
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

std::vector<uint8_t> BmpBytes(const TestImage& image, int bits) {
  const int bytes = bits / 8;
  // Rows are padded to a multiple of 4 bytes: at 24 bits a 5-pixel row takes 15 bytes, and (15 +
  // 3) & ~3 gives a stride of 16.
  const size_t stride = (static_cast<size_t>(image.width) * bytes + 3) & ~size_t{3};
  std::vector<uint8_t> rows(stride * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = &rows[stride * (image.height - 1 - y)];  // bottom-up
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      // BMP orders the channels blue, green, red, then alpha, the reverse of the RGBA source.
      row[x * bytes] = p[2];
      row[x * bytes + 1] = p[1];
      row[x * bytes + 2] = p[0];
      if (bytes == 4) row[x * bytes + 3] = p[3];
    }
  }
  return RawBmpBytes(image.width, image.height, bits, {}, rows);
}

std::vector<uint8_t> PngBytes(const TestImage& image, int channels, bool sixteenBit) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // Any channel count other than 1 or 3 gives RGBA; with 1 channel the grey value is the red byte,
  // because the loop below copies the first channels of each pixel.
  png.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  if (sixteenBit) png.format |= PNG_FORMAT_FLAG_LINEAR;
  std::vector<uint8_t> pixels;
  const size_t count = static_cast<size_t>(image.width) * image.height;
  std::vector<uint16_t> wide;
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < channels; ++c) {
      const uint8_t v = image.rgba[i * 4 + c];
      if (sixteenBit) {
        // Multiplying by 257 maps 0..255 exactly onto 0..65535: 255 * 257 = 65535 and 128 * 257 =
        // 32896.
        wide.push_back(static_cast<uint16_t>(v * 257));
      } else {
        pixels.push_back(v);
      }
    }
  }
  png_alloc_size_t size = 0;
  const void* data = sixteenBit ? static_cast<const void*>(wide.data()) : pixels.data();
  // With a null buffer, libpng only reports the size it needs; the second call writes into a
  // buffer of that size, and resize trims to the bytes written.
  png_image_write_to_memory(&png, nullptr, &size, 0, data, 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&png, out.data(), &size, 0, data, 0, nullptr);
  out.resize(size);
  return out;
}

std::vector<uint8_t> JpegBytes(const TestImage& image, int quality, bool grey) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // libjpeg's standard error manager is used, so a fatal encoder error ends the process instead of
  // returning.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  const int components = grey ? 1 : 3;
  info.input_components = components;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads the colour space and component count, so both must be set first, and
  // the quality must be set after the defaults.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * components);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < image.width; ++x) {
      for (int c = 0; c < components; ++c) {
        // next_scanline is the row libjpeg expects next; the first components bytes of each pixel
        // are copied, so grey output takes the red channel.
        row[x * components + c] = image.rgba[(static_cast<size_t>(info.next_scanline) * image.width + x) * 4 + c];
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  // The bytes are copied out before the compressor is destroyed and the buffer that jpeg_mem_dest
  // allocated is freed.
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vnt::test
