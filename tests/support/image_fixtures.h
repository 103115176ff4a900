// Image files for tests, written with libpng, libjpeg and a few bytes of BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::test {

// RGBA pixels, rows from the top.
struct TestImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

TestImage SolidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
// A 24-bit (or 32-bit) BMP of the image, bottom-up rows.
std::vector<uint8_t> BmpBytes(const TestImage& image, int bits = 24);
// A BMP with the given bits per pixel and raw pixel rows (palette for <= 8 bits).
std::vector<uint8_t> RawBmpBytes(int width, int height, int bits, const std::vector<uint8_t>& palette,
                                 const std::vector<uint8_t>& rows);
// PNG with 1, 3 or 4 channels (grey from red), or 16-bit depth when `sixteenBit`.
std::vector<uint8_t> PngBytes(const TestImage& image, int channels, bool sixteenBit = false);
// A JPEG of the image; with `grey` one grey channel made of the red one.
std::vector<uint8_t> JpegBytes(const TestImage& image, int quality = 95, bool grey = false);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vnt::test
