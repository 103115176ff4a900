// The BMP reader: OS/2 and Windows headers, 1, 4, 8, 16 (5-5-5), 24 and 32
// bits per pixel, uncompressed. Every offset and size in the header is checked
// against the file before it is used.
#include <algorithm>
#include <cstring>

#include "gfx2d/pixel_image.h"

namespace vnt {

namespace {

// Little-endian 16-bit read; U32 joins two of them.
uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitfields = 3;

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, PixelImage& image) {
  // 26 bytes hold the file header plus the smallest (OS/2, 12-byte) info header; the file must
  // start with 'BM'.
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t headerSize = U32(data + 14);
  int64_t width, height;
  uint32_t bits, compression = kCompressionNone, colorsUsed = 0;
  size_t paletteEntrySize;
  if (headerSize == 12) {  // OS/2
    width = U16(data + 18);
    height = static_cast<int16_t>(U16(data + 20));
    bits = U16(data + 24);
    paletteEntrySize = 3;
  } else if (headerSize >= 40 && size >= 54) {
    width = static_cast<int32_t>(U32(data + 18));
    height = static_cast<int32_t>(U32(data + 22));
    bits = U16(data + 28);
    compression = U32(data + 30);
    colorsUsed = U32(data + 46);
    paletteEntrySize = 4;
  } else {
    return false;
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  // Zero or negative sizes and sides over kMaxImageSide are refused before any buffer is sized.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression == kCompressionBitfields) {
    // Accepted only when the masks are the layout read anyway.
    if ((bits != 16 && bits != 32) || size < 66) return false;
    const uint32_t r = U32(data + 54), g = U32(data + 58), b = U32(data + 62);
    const bool standard = bits == 16 ? (r == 0x7C00 && g == 0x03E0 && b == 0x001F)
                                     : (r == 0xFF0000 && g == 0xFF00 && b == 0xFF);
    if (!standard) return false;
  } else if (compression != kCompressionNone) {
    return false;
  }

  // Palette for 1, 4 and 8 bits: blue, green, red (and a spare byte).
  uint8_t palette[256][3] = {};
  if (bits <= 8) {
    const size_t paletteStart = 14 + static_cast<size_t>(headerSize);
    // colorsUsed limits the palette only when nonzero and below the depth's maximum: at 8 bits,
    // colorsUsed 16 reads 16 entries, while 0 or 300 reads 256.
    size_t entries = colorsUsed != 0 && colorsUsed < (1u << bits) ? colorsUsed : (1u << bits);
    if (paletteStart > size) return false;
    // Entries that would run past the file end are not read; they stay black.
    entries = std::min(entries, (size - paletteStart) / paletteEntrySize);
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = data + paletteStart + i * paletteEntrySize;
      palette[i][0] = e[2];
      palette[i][1] = e[1];
      palette[i][2] = e[0];
    }
  }

  // Rows pad to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so the stride
  // is 12.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  // Compared against the space left after pixelOffset, so offset plus pixel data cannot wrap.
  if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset) return false;

  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // Alpha starts at 255 for every pixel; only ApplyColorKey lowers it.
  image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  for (int row = 0; row < image.height; ++row) {
    const uint8_t* src = data + pixelOffset + stride * static_cast<size_t>(row);
    const int y = topDown ? row : image.height - 1 - row;  // file rows are bottom-up
    for (int x = 0; x < image.width; ++x) {
      uint8_t* out = image.Pixel(x, y);
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          // Pixels pack from the high bit: at 4 bits, x = 3 gives bitIndex 12, byte 1, shift 8 - 4
          // - 4 = 0, the low nibble.
          const size_t bitIndex = static_cast<size_t>(x) * bits;
          const unsigned shift = 8 - bits - bitIndex % 8;
          const unsigned index = (src[bitIndex / 8] >> shift) & ((1u << bits) - 1);
          std::memcpy(out, palette[index], 3);
          break;
        }
        case 16: {
          // 5-5-5 with red in bits 10..14; each 5-bit value scales to 0..255, 31 giving 255 and 16
          // giving 131.
          const uint32_t v = U16(src + x * 2);
          out[0] = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
          out[1] = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
          out[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
          break;
        }
        // 24 and 32 bits store blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        default: {
          const uint8_t* p = src + static_cast<size_t>(x) * (bits / 8);
          out[0] = p[2];
          out[1] = p[1];
          out[2] = p[0];
          break;
        }
      }
    }
  }
  return true;
}

// Zeroes all four bytes of each pixel whose RGB matches the key's low 24 bits, red in the low
// byte; a key of -1 leaves the image as it is.
void ApplyColorKey(PixelImage& image, int64_t key) {
  if (key == -1) return;
  const uint32_t k = static_cast<uint32_t>(key) & 0xFFFFFF;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const uint32_t c = image.rgba[i] | image.rgba[i + 1] << 8 | image.rgba[i + 2] << 16;
    if (c == k) std::memset(&image.rgba[i], 0, 4);
  }
}

}  // namespace vnt
