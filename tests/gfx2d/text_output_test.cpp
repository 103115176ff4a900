// Text output, read back pixel by pixel: the built-in font's glyphs, the pen,
// the glyph grid of font images of both shapes, blending, empty fonts.
#include "gfx2d/text_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/runtime_state.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kBackground{0, 0, 100};

// The 5 x 6 bitmaps of "A" and "B" in the built-in font: bit (y - 1) * 5 + (x - 1).
constexpr uint32_t kGlyphA = 0x00A5394E;
constexpr uint32_t kGlyphB = 0x00E5194E;

bool GlyphBit(uint32_t word, int x, int y) {
  return x >= 1 && x <= 5 && y >= 1 && y <= 6 && ((word >> ((y - 1) * 5 + (x - 1))) & 1) != 0;
}

// What an 8 x 8 cell of the built-in font shows at (x, y) over the background.
Rgb CellPixel(uint32_t word, int x, int y) {
  if (GlyphBit(word, x, y)) return {255, 255, 255};
  if (GlyphBit(word, x - 1, y) || GlyphBit(word, x + 1, y) || GlyphBit(word, x, y - 1) || GlyphBit(word, x, y + 1)) {
    return {8, 8, 8};
  }
  return kBackground;
}

// Text of any bytes, NUL included.
DynString Bytes(const std::string& bytes) {
  DynString text;
  char* buffer = text.GetBuffer(static_cast<uint32_t>(bytes.size()) + 1);
  std::memcpy(buffer, bytes.data(), bytes.size());
  text.length = static_cast<uint32_t>(bytes.size());
  return text;
}

class TextOutput : public vnt::test::GLEngineTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    vnt::InstallDefaultFont();  // font 0 as at start-up: the built-in image
    ClearScreen(0x640000);
    SetAlphaMode(0);
  }
  // Checks the cell with top-left (x0, y0) against a glyph word; returns the mismatches.
  int CellMismatches(uint32_t word, int x0, int y0) {
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) wrong += Pixel(x0 + x, y0 + y) != CellPixel(word, x, y);
    return wrong;
  }
  int Lit(int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) count += Pixel(x, y) != kBackground;
    return count;
  }
  // A font image whose every cell is filled with a colour made from its glyph number.
  std::string GridFont(int width, int height) {
    const int columns = 16, rows = width >= height ? 8 : 16;
    const int cw = width / columns, ch = height / rows;
    auto image = vnt::test::SolidImage(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int g = (y / ch) * 16 + x / cw;
        image.Set(x, y, static_cast<uint8_t>(g), static_cast<uint8_t>(255 - g), 77);
      }
    return File("grid" + std::to_string(width) + "x" + std::to_string(height) + ".png", vnt::test::PngBytes(image, 4));
  }
};

TEST_F(TextOutput, BuiltInGlyphsAndThePen) {
  PrintText("A", 40, 40);
  EXPECT_EQ(CellMismatches(kGlyphA, 40, 40), 0) << "A: white glyph, outline 8, 8, 8, background elsewhere";

  ClearScreen(0x640000);
  PrintText("AB", 10.2, 5.0);
  EXPECT_EQ(CellMismatches(kGlyphA, 11, 5), 0) << "the pen starts at whole pixels rounded up";
  EXPECT_EQ(CellMismatches(kGlyphB, 19, 5), 0) << "and moves on by the cell width";

  struct Case {
    const char* what;
    std::string text;
    int glyphX;  // where the trailing "A" must land
  };
  const Case cases[] = {{"space", " A", 108}, {"code 7", "\x07" "A", 108}, {"a NUL byte", std::string("\0A", 2), 108},
                        {"byte 193 is glyph 65", "\xC1", 100}};
  for (const Case& c : cases) {
    ClearScreen(0x640000);
    PrintText(Bytes(c.text), 100, 200);
    EXPECT_EQ(CellMismatches(kGlyphA, c.glyphX, 200), 0) << c.what;
    EXPECT_EQ(Lit(90, 190, 130, 220), Lit(c.glyphX, 200, c.glyphX + 7, 207)) << c.what << ": the other cell is empty";
  }

  ClearScreen(0x640000);
  PrintText("", 0, 0);
  EXPECT_EQ(Lit(0, 0, 20, 20), 0);
}

TEST_F(TextOutput, GlyphGridOfFontImages) {
  struct Case {
    int width, height;
    unsigned char byte;
    int glyph, cellWidth, cellHeight;
  };
  // 256 x 128: 16 x 8 cells of 16 x 16, "A" from column 1, row 4; bytes above
  // 127 wrap. 128 x 256: 16 x 16 cells of 8 x 16, 200 from column 8, row 12.
  for (const Case& c : {Case{256, 128, 'A', 65, 16, 16}, Case{256, 128, 'A' + 128, 65, 16, 16},
                        Case{128, 256, 200, 200, 8, 16}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", byte " + std::to_string(c.byte));
    LoadFont(GridFont(c.width, c.height).c_str(), 3);
    ASSERT_EQ(errorCode, 0);
    ClearScreen(0x640000);
    PrintText(Bytes(std::string(1, static_cast<char>(c.byte))), 50, 60);
    const Rgb expected{c.glyph, 255 - c.glyph, 77};
    EXPECT_EQ(Pixel(50, 60), expected);
    EXPECT_EQ(Pixel(50 + c.cellWidth - 1, 60 + c.cellHeight - 1), expected);
    EXPECT_EQ(Lit(40, 50, 90, 100), c.cellWidth * c.cellHeight) << "one cell of the font's size";
  }

  // Alpha mode -0.5 blends the glyphs with what is below.
  LoadFont(GridFont(256, 128).c_str(), 3);
  ClearScreen(0x640000);
  SetAlphaMode(-0.5);
  PrintText("A", 50, 60);
  const Rgb blended = Pixel(55, 65);
  EXPECT_NEAR(blended[0], 65 / 2, 1);
  EXPECT_NEAR(blended[1], 190 / 2, 1);
  EXPECT_NEAR(blended[2], (77 + 100) / 2, 1);
  SetAlphaMode(0);

  // An empty font slot draws nothing.
  LoadFont("", 3);
  SetFont(3);
  ClearScreen(0x640000);
  PrintText("ABC", 50, 60);
  EXPECT_EQ(Lit(40, 50, 120, 100), 0);
  SetFont(0);
}

}  // namespace
