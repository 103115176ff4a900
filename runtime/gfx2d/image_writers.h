// Encoding images into BMP, PNG and JPEG files held in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx2d/pixel_image.h"

namespace vnt {

enum class ImageFormat { Bmp, Png, Jpeg };

// The format a file name asks for, letters in either case: longer than four
// characters and ending in ".png" gives PNG; ending in "jpg" or ".jpeg" gives
// JPEG; anything else BMP.
ImageFormat ImageFormatFor(const char* name);

// Each encoder takes RGBA pixels with rows from the top and returns false
// (the output empty) when the codec fails; an empty image is refused.
// BMP: 24 bits per pixel, rows bottom-up padded to 4 bytes, the 54-byte header.
bool EncodeBmp(const PixelImage& image, std::vector<uint8_t>& out);
// PNG: 8-bit RGBA, not interlaced, the library's default compression.
bool EncodePng(const PixelImage& image, std::vector<uint8_t>& out);
// JPEG: RGB (alpha dropped), the library's defaults at quality 80, baseline.
bool EncodeJpeg(const PixelImage& image, std::vector<uint8_t>& out);

}  // namespace vnt
