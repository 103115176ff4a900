/*
 * Builds the built-in font image once from a bit table of glyphs: each code 32..127 is drawn into
 * its 8 x 8 cell as white pixels, and every empty pixel directly beside a glyph pixel becomes a
 * dark opaque outline. The first two rows of cells stay transparent, so code c sits at cell (c %
 * 16, c / 16). Everything else keeps alpha 0.
 */
#include "gfx2d/builtin_font.h"

namespace vnt {

namespace {

// One word per character code 32..127: bit (y - 1) * 5 + (x - 1) set means
// the pixel x = 1..5, y = 1..6 of the 8 x 8 cell belongs to the glyph.
constexpr uint32_t kGlyphs[96] = {
    0x00000000, 0x08021080, 0x00002940, 0x15F57D40, 0x08E619C4, 0x14222140, 0x0ED114E0, 0x00001080,
    0x08210880, 0x04421040, 0x09575480, 0x08471080, 0x04400000, 0x00070000, 0x08000000, 0x04222100,
    0x00E5294E, 0x004210C4, 0x00E1390E, 0x00E4390E, 0x0084394A, 0x00E4384E, 0x00E5384E, 0x0042210E,
    0x00E5394E, 0x00E4394E, 0x00020080, 0x00220080, 0x00820888, 0x000701C0, 0x00222082, 0x0040310E,
    0x00E0B526, 0x00A5394E, 0x00E5194E, 0x00E5094E, 0x00E52946, 0x00E1384E, 0x0021384E, 0x00E5284E,
    0x00A5394A, 0x00E2108E, 0x00E5210C, 0x00A5194A, 0x00E10842, 0x015AD6BF, 0x00A5294E, 0x00E5294E,
    0x0021394E, 0x00F294A7, 0x00A5194E, 0x00E4384E, 0x0042108E, 0x00E5294A, 0x0045294A, 0x01FAD6B5,
    0x00A5114A, 0x0042394A, 0x00E1110E, 0x00610846, 0x01041041, 0x00621086, 0x00000144, 0x00E00000,
    0x00000082, 0x00E53000, 0x00E53842, 0x00E13800, 0x00E53908, 0x08273800, 0x00423888, 0x08873800,
    0x00A51842, 0x00421004, 0x04421004, 0x00A32842, 0x00421084, 0x015ABC00, 0x00A51800, 0x00E53800,
    0x04E51800, 0x10E53000, 0x00253800, 0x00E409C0, 0x00C23884, 0x00C52800, 0x00452800, 0x00EAD400,
    0x00A22800, 0x1C872800, 0x00E121C0, 0x00821888, 0x00421084, 0x00223082, 0x0002A800, 0x3F18C63F,
};

constexpr int kCell = 8;

// Pixels outside 1..5 by 1..6 read as empty, which also keeps the outline's neighbour tests inside
// the glyph bits; x = 2, y = 3 tests bit (3 - 1) * 5 + (2 - 1) = 11.
bool GlyphPixel(uint32_t glyph, int x, int y) {
  if (x < 1 || x > 5 || y < 1 || y > 6) return false;
  return (glyph >> ((y - 1) * 5 + (x - 1))) & 1u;
}

PixelImage Build() {
  PixelImage image;
  image.width = 16 * kCell;
  image.height = 8 * kCell;
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  for (int i = 0; i < 96; ++i) {
    const int cellX = (i % 16) * kCell;
    const int cellY = (2 + i / 16) * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        uint8_t* p = image.Pixel(cellX + x, cellY + y);
        if (GlyphPixel(kGlyphs[i], x, y)) {
          p[0] = p[1] = p[2] = p[3] = 255;
        } else if (GlyphPixel(kGlyphs[i], x - 1, y) || GlyphPixel(kGlyphs[i], x + 1, y) ||
                   GlyphPixel(kGlyphs[i], x, y - 1) || GlyphPixel(kGlyphs[i], x, y + 1)) {
          // Outline pixels are near-black and opaque.
          p[0] = p[1] = p[2] = 8;
          p[3] = 255;
        }
      }
    }
  }
  return image;
}

}  // namespace

const PixelImage& BuiltInFontImage() {
  // Built on the first call; every later call returns the same image.
  static const PixelImage image = Build();
  return image;
}

}  // namespace vnt
