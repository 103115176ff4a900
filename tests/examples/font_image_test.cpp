// The examples' font image: 16 x 8 cells of 16 x 16 pixels, one glyph each.
// A glyph whose ink runs over a cell's edge shows up as a stray mark on the
// glyph next to it whenever text is printed.
#include <gtest/gtest.h>

#include <string>

#include "gfx2d/pixel_image.h"
#include "support/child_process.h"

namespace {

constexpr int kCell = 16;

TEST(ExampleFont, NoGlyphCrossesACellEdge) {
  const std::string bytes = vnt::test::ReadFile(EXAMPLE_FONT_IMAGE);
  vnt::PixelImage image;
  int channels = 0;
  ASSERT_TRUE(vnt::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "font.png", image,
                             channels));
  ASSERT_EQ(image.width, 16 * kCell);
  ASSERT_EQ(image.height, 8 * kCell);
  const auto lit = [&](int x, int y) {
    const uint8_t* p = image.Pixel(x, y);
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
  };
  int glyphs = 0;
  for (int cy = 0; cy < 8; ++cy) {
    for (int cx = 0; cx < 16; ++cx) {
      bool any = false;
      for (int y = 0; y < kCell && !any; ++y) {
        for (int x = 0; x < kCell && !any; ++x) any = lit(cx * kCell + x, cy * kCell + y);
      }
      glyphs += any ? 1 : 0;
    }
  }
  EXPECT_EQ(glyphs, 126 - 33 + 1) << "the printable characters '!' to '~' have ink, space and controls none";
  for (int edge = kCell; edge < image.height; edge += kCell) {
    for (int x = 0; x < image.width; ++x) {
      EXPECT_FALSE(lit(x, edge - 1) && lit(x, edge))
          << "ink continues across the lower edge of cell row " << edge / kCell - 1 << " at x " << x;
    }
  }
  for (int edge = kCell; edge < image.width; edge += kCell) {
    for (int y = 0; y < image.height; ++y) {
      EXPECT_FALSE(lit(edge - 1, y) && lit(edge, y))
          << "ink continues across the right edge of cell column " << edge / kCell - 1 << " at y " << y;
    }
  }
}

}  // namespace
