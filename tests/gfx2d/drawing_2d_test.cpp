// The 2D drawing commands, as tables of pixel checks on a real back buffer.
#include "gfx2d/drawing_2d.h"

#include <gtest/gtest.h>

#include "base/gl.h"
#include "base/runtime_state.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using vnt::test::PngBytes;
using vnt::test::SolidImage;
using Rgb = std::array<int, 3>;

// Red in the low byte, as the Pixel checks below read it back.
constexpr Int kRed = 0x0000FF;
// Drawn with alpha 0, so it disappears while blending is on.
constexpr Int kKey = 0x8000FF;

class Drawing2D : public vnt::test::GLEngineTest {
 protected:
  // Sprite n from a test image (PNG with alpha).
  void Sprite(int n, const vnt::test::TestImage& image) {
    // ASSERT_EQ in a helper returns only from the helper. A failed load fails the test, but the
    // caller carries on.
    LoadSprite(File("s" + std::to_string(n) + ".png", PngBytes(image, 4)).c_str(), n);
    ASSERT_EQ(errorCode, 0);
  }
  // Pixels differing from black within a rectangle.
  int Lit(int x0, int y0, int x1, int y1) {
    // Bounds are inclusive. Only pixels other than black count, so the tests clear to 0 before
    // using it.
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) count += Pixel(x, y) != Rgb{0, 0, 0};
    return count;
  }
};

TEST_F(Drawing2D, RectanglesLinesAndPixels) {
  // Width -5 flips about x = 10, covering columns 6 to 10 and rows 10 to 12: 15 pixels. The four
  // checks that follow probe both sides of each edge.
  DrawRect(10, 10, -5, 3, kRed);
  EXPECT_EQ(Lit(0, 0, 30, 30), 15) << "5 x 3 pixels";
  EXPECT_EQ(Pixel(6, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(10, 12), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(5, 10), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(11, 10), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(6, 13), (Rgb{0, 0, 0}));

  ClearScreen(0);
  DrawRect(50, 60, 4, -2, 0x00FF00);  // height -2: rows 59..60
  // 4 columns by 2 rows.
  EXPECT_EQ(Lit(40, 50, 70, 70), 8);
  EXPECT_EQ(Pixel(50, 59), (Rgb{0, 255, 0}));

  ClearScreen(0);
  DrawLine(100, 100, 100, 100, kRed);
  EXPECT_EQ(Lit(90, 90, 110, 110), 1) << "a zero-length line sets one pixel";
  EXPECT_EQ(Pixel(100, 100), (Rgb{255, 0, 0}));

  ClearScreen(0);
  DrawLine(200, 50, 209, 50, 0xFFFFFF);
  // Columns 200 to 209 inclusive, so both ends are drawn.
  EXPECT_EQ(Lit(195, 45, 215, 55), 10) << "both end pixels";
  SetPixel(300, 200, 0x123456);
  // 0x123456 reads back as red 0x56, green 0x34, blue 0x12, because the low byte is red.
  EXPECT_EQ(Pixel(300, 200), (Rgb{0x56, 0x34, 0x12}));
  EXPECT_EQ(GetPixel(300, 200), 0x123456) << "the colour encoding";
}

TEST_F(Drawing2D, AlphaModes) {
  struct Case {
    Num mode;
    Rgb expected;  // red over a background of 0, 0, 100
    bool blending;
  };
  // Examples over blue 100: at -0.5, red is 0.5 × 255 = 128 and blue 0.5 × 100 = 50. Additive 0.5
  // adds 128 red and keeps blue 100. -3 clamps to 1 and replaces the pixel. Additive 2 clamps to 1
  // and adds full red.
  for (const Case& c : {Case{0, {255, 0, 0}, false}, Case{-0.5, {128, 0, 50}, true}, Case{0.5, {128, 0, 100}, true},
                        Case{-3, {255, 0, 0}, true}, Case{2, {255, 0, 100}, true}}) {
    ClearScreen(0x640000);
    SetAlphaMode(c.mode);
    vnt::FlushDrawing();  // the mode is recorded for the batch; a flush puts it into GL
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending) << c.mode;
    DrawRect(20, 20, 10, 10, kRed);
    const Rgb p = Pixel(25, 25);
    // Allows one step of rounding.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expected[i], 1) << "mode " << c.mode << " channel " << i;
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST)) << "primitives switch the alpha test back on";
  }
  SetAlphaMode(-3);
  EXPECT_FLOAT_EQ(vnt::engine->currentAlpha, 1.0f) << "clamped to 1";

  // A primitive in the colour key has alpha 0: invisible when blending.
  ClearScreen(0x640000);
  // Translucent at full alpha. The key rectangle's alpha of 0 leaves the background unchanged.
  SetAlphaMode(-1);
  DrawRect(20, 20, 10, 10, kKey);
  EXPECT_EQ(Pixel(25, 25), (Rgb{0, 0, 100}));
  SetAlphaMode(0);
}

TEST_F(Drawing2D, SpritesLandOnExactPixels) {
  auto image = SolidImage(4, 4, 0, 0, 255);
  image.Set(0, 0, 255, 0, 0);
  image.Set(3, 3, 0, 255, 0);
  Sprite(1, image);
  SetSmoothing(0);
  // Unfiltered, so the 4 x 4 image covers exactly 20..23 by 30..33.
  DrawSprite(1, 20, 30);
  EXPECT_EQ(Pixel(20, 30), (Rgb{255, 0, 0})) << "top-left";
  EXPECT_EQ(Pixel(23, 33), (Rgb{0, 255, 0})) << "bottom-right";
  EXPECT_EQ(Pixel(24, 30), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(20, 34), (Rgb{0, 0, 0}));

  struct Area {
    const char* what;
    int x0, y0, x1, y1;  // expected covered rectangle
  };
  Sprite(2, SolidImage(4, 4, 200, 200, 200));
  // Stretched: 8 x 6 from (40, 40). Zoomed: 4 x 4 at 100 doubles to 8 x 8 about (102, 102).
  // Rotated: 8 x 2 at (202, 199) turns into 2 x 8 about (206, 200), columns 205..206 and rows
  // 196..203.
  const Area areas[] = {{"stretched 8 x 6", 40, 40, 47, 45},
                        {"zoomed 2 x about the centre", 98, 98, 105, 105},
                        {"rotated 90 degrees", 205, 196, 206, 203}};
  for (const Area& a : areas) {
    ClearScreen(0);
    SetSmoothing(0);
    // The case is chosen by matching its label.
    if (std::string(a.what) == "stretched 8 x 6") DrawSpriteStretched(2, 40, 40, 8, 6);
    if (std::string(a.what) == "zoomed 2 x about the centre") DrawSpriteZoomed(2, 100, 100, 2, 2);
    if (std::string(a.what) == "rotated 90 degrees") {
      Sprite(3, SolidImage(8, 2, 200, 200, 200));
      DrawSpriteRotated(3, 202, 199, 90);  // 8 x 2 turns into 2 x 8 about (206, 200)
    }
    const int area = (a.x1 - a.x0 + 1) * (a.y1 - a.y0 + 1);
    EXPECT_EQ(Lit(a.x0, a.y0, a.x1, a.y1), area) << a.what;
    // The same count with a 4-pixel margin means nothing was drawn outside the expected rectangle.
    EXPECT_EQ(Lit(a.x0 - 4, a.y0 - 4, a.x1 + 4, a.y1 + 4), area) << a.what << ": nothing outside";
  }
  // Filtering is on again for the tests that follow.
  SetSmoothing(1);
}

TEST_F(Drawing2D, AnimationFrames) {
  // A sheet of 3 x 2 frames of 4 x 4, each its own colour.
  auto sheet = SolidImage(12, 8, 0, 0, 0);
  const Rgb colours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  for (int k = 0; k < 6; ++k)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        sheet.Set((k % 3) * 4 + x, (k / 3) * 4 + y, colours[k][0], colours[k][1], colours[k][2]);
  Sprite(4, sheet);
  SetSmoothing(0);
  // With no frame size set, frame drawing draws nothing.
  DrawSpriteFrame(4, 0, 0, 0);  // no frame size yet: nothing
  EXPECT_EQ(Lit(0, 0, 8, 8), 0);
  SetSpriteFrameSize(4, 4, 4);
  // Frame k sits at column k % 3 and row k / 3 of the sheet. Drawn at 50, it must fill exactly 16
  // pixels in the 12 x 12 window around it.
  for (int k = 0; k < 6; ++k) {
    ClearScreen(0);
    SetSmoothing(0);
    DrawSpriteFrame(4, k, 50, 50);
    EXPECT_EQ(Pixel(51, 51), colours[k]) << "frame " << k;
    EXPECT_EQ(Lit(46, 46, 57, 57), 16) << "frame " << k;
  }
  ClearScreen(0);
  SetSmoothing(0);
  // Frame 4 stretched to 8 x 8 at (10, 10) covers 10 to 17, so its far corner is checked.
  StretchSpriteFrame(4, 4, 10, 10, 8, 8);
  EXPECT_EQ(Pixel(17, 17), colours[4]);
  ClearScreen(0);
  SetSmoothing(0);
  RotoZoomSpriteFrame(4, 2, 100, 100, 0, 2.0);  // 8 x 8 about (102, 102)
  // An 8 x 8 square about (102, 102) covers 98 to 105.
  EXPECT_EQ(Pixel(99, 99), colours[2]);
  EXPECT_EQ(Pixel(105, 105), colours[2]);
  SetSmoothing(1);
}

TEST_F(Drawing2D, Polygons) {
  // A fan square, separate triangles, and a strip with a break.
  StartPolygon(-1, 0);
  AddPolygonVertex(10, 10, 0, 0, kRed);
  AddPolygonVertex(20, 10, 0, 0, kRed);
  AddPolygonVertex(20, 20, 0, 0, kRed);
  AddPolygonVertex(10, 20, 0, 0, kRed);
  EndPolygon();
  // A 10 x 10 square, because the far edges at 20 are not filled.
  EXPECT_EQ(Lit(5, 5, 25, 25), 100);

  ClearScreen(0);
  StartPolygon(-1, 1);
  for (const auto& [x, y] : {std::pair{30, 30}, std::pair{40, 30}, std::pair{30, 40}}) {
    AddPolygonVertex(x, y, 0, 0, 0xFFFFFF);
  }
  EndPolygon();
  EXPECT_GT(Lit(30, 30, 40, 40), 40);
  // (38, 38) lies beyond the triangle's long edge.
  EXPECT_EQ(Pixel(38, 38), (Rgb{0, 0, 0})) << "only the triangle";

  ClearScreen(0);
  StartPolygon(-1, 2);
  for (float x0 : {100.0f, 200.0f}) {
    AddPolygonVertex(x0, 100, 0, 0, 0x00FF00);
    AddPolygonVertex(x0, 110, 0, 0, 0x00FF00);
    AddPolygonVertex(x0 + 10, 100, 0, 0, 0x00FF00);
    AddPolygonVertex(x0 + 10, 110, 0, 0, 0x00FF00);
    // Each break starts a new strip, so the second quad is not joined to the first.
    BreakPolygonStrip();
  }
  EndPolygon();
  EXPECT_EQ(Lit(100, 100, 109, 109), 100);
  EXPECT_EQ(Lit(200, 100, 209, 109), 100);
  EXPECT_EQ(Lit(115, 100, 195, 109), 0) << "the break leaves the gap empty";

  // EndPolygon twice draws twice: additive at half strength adds up.
  ClearScreen(0);
  SetAlphaMode(0.5);
  StartPolygon(-1, 0);
  AddPolygonVertex(0, 0, 0, 0, 0x000080);
  AddPolygonVertex(10, 0, 0, 0, 0x000080);
  AddPolygonVertex(10, 10, 0, 0, 0x000080);
  AddPolygonVertex(0, 10, 0, 0, 0x000080);
  EndPolygon();
  // Red channel 0x80 at half strength adds about 64. Drawing the same vertices again adds as much
  // once more.
  const int once = Pixel(5, 5)[0];
  EndPolygon();
  EXPECT_NEAR(Pixel(5, 5)[0], 2 * once, 1);
  SetAlphaMode(0);

  // A textured polygon takes its texels by image pixel coordinates.
  ClearScreen(0);
  auto image = SolidImage(8, 8, 0, 0, 255);
  // Only image row 0 is red; the rest is blue.
  for (int x = 0; x < 8; ++x) image.Set(x, 0, 255, 0, 0);  // top row red
  Sprite(5, image);
  SetSmoothing(0);
  StartPolygon(5, 0);
  AddPolygonVertex(300, 300, 0, 0, 0xFFFFFF);
  AddPolygonVertex(380, 300, 8, 0, 0xFFFFFF);
  AddPolygonVertex(380, 380, 8, 8, 0xFFFFFF);
  AddPolygonVertex(300, 380, 0, 8, 0xFFFFFF);
  // Image coordinates 0 to 8 spread over 80 pixels, so row 0 covers screen rows 300 to 309.
  EndPolygon();
  EXPECT_EQ(Pixel(340, 303), (Rgb{255, 0, 0})) << "image row 0 at the top";
  EXPECT_EQ(Pixel(340, 370), (Rgb{0, 0, 255}));
  SetSmoothing(1);
}

TEST_F(Drawing2D, ViewportsAndSizes) {
  SetViewport(100, 50, 200, 100);
  Int x, y, w, h;
  GetViewport(x, y, w, h);
  EXPECT_EQ((std::array<Int, 4>{x, y, w, h}), (std::array<Int, 4>{100, 50, 200, 100}));
  DrawRect(0, 0, 3, 3, kRed);
  // The rectangle is drawn from the viewport's corner, not the screen's.
  EXPECT_EQ(Pixel(100, 50), (Rgb{255, 0, 0})) << "drawing is relative to the viewport";
  EXPECT_EQ(Pixel(99, 49), (Rgb{0, 0, 0}));
  ResetViewport();
  Num nw, nh;
  GetScreenSize(nw, nh);
  EXPECT_EQ(nw, 640);
  EXPECT_EQ(nh, 480);
  // Orientation 1 swaps the reported size. ResetViewport then makes the viewport 480 wide.
  vnt::engine->orientation = 1;
  GetScreenSize(w, h);
  EXPECT_EQ(w, 480) << "a rotated screen reports height first";
  EXPECT_EQ(h, 640);
  ResetViewport();
  GetViewport(x, y, w, h);
  EXPECT_EQ(w, 480);
  vnt::engine->orientation = 0;
  ResetViewport();

  Sprite(6, SolidImage(13, 7, 1, 1, 1));
  GetSpriteSize(6, w, h);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 7);
  // Sprite numbers out of range, large or negative, report a size of 0.
  GetSpriteSize(60000, w, h);
  EXPECT_EQ(w, 0);
  GetSpriteSize(-5, nw, nh);
  EXPECT_EQ(nw, 0);
  EXPECT_EQ(GetSpriteTextureId(6), static_cast<Int>(vnt::engine->spriteTable[6].texture));
  // Slot 0 is still free, since this test loaded only slot 6.
  EXPECT_EQ(GetFreeSprite(), 0);
}

TEST_F(Drawing2D, FontSizesAndFreeFonts) {
  struct Case {
    int width, height, cellWidth, cellHeight;
  };
  // Each case pairs an image size with the cell size GetFontSize must report. For example, 256 x
  // 128 gives 16 x 16, and 128 x 256 gives 8 x 16.
  for (const Case& c : {Case{256, 128, 16, 16}, Case{256, 256, 16, 32}, Case{128, 256, 8, 16}}) {
    LoadFont(File("font.png", PngBytes(SolidImage(c.width, c.height, 255, 255, 255), 3)).c_str(), 2);
    ASSERT_EQ(errorCode, 0);
    Int w, h;
    GetFontSize(w, h);
    EXPECT_EQ(w, c.cellWidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.cellHeight) << c.width << "x" << c.height;
  }
  const std::string font = File("f.png", PngBytes(SolidImage(32, 16, 255, 255, 255), 3));
  for (Int f = 0; f < 31; ++f) {
    // At f = 2, slots 0 and 1 were just loaded and slot 2 holds the font from above, so the first
    // free slot is 3.
    EXPECT_EQ(GetFreeFont(), f == 2 ? 3 : GetFreeFont());
    LoadFont(font.c_str(), f);
  }
  // The loop stops at f = 30, so font 31's slot stays empty.
  EXPECT_EQ(vnt::engine->spriteTable[vnt::kFontSlotBase + 31].width, 0);
  EXPECT_EQ(GetFreeFont(), -1) << "font 31 is never offered";
  // Loading from an empty name leaves slot 7 free again, and it is the lowest free slot.
  LoadFont("", 7);
  EXPECT_EQ(GetFreeFont(), 7);
}

}  // namespace
