// Grabbing screen areas into sprites and the background, and pixel-exact
// collisions between sprites and animation frames.
#include "gfx2d/screen_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "base/gl.h"
#include "base/runtime_state.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_collision.h"
#include "gfx2d/sprite_loading.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using Rgb = std::array<int, 3>;
using vnt::engine;
// The colour that grabs turn transparent; the key test and the last grab in Collisions draw it and
// expect the spot to come out see-through.
constexpr Int kKey = 0x8000FF;

class ScreenCapture : public vnt::test::GLEngineTest {
 protected:
  // Sets destinationAlpha back to -1, since KeyColourAndEdgesBecomeTransparent leaves it at 0 and
  // the engine's state would otherwise carry into the next test.
  void TearDown() override {
    engine->destinationAlpha = -1;
    GLEngineTest::TearDown();
  }
  // A scene with something different at every pixel of the area used.
  static void DrawPattern() {
    ClearScreen(0x202020);
    // Forty 4-pixel bars 5 pixels apart, in seven stepped heights (i and i + 7 start on the same
    // row), each colour a different multiple, so neighbouring pixels differ across the grabbed
    // area.
    for (int i = 0; i < 40; ++i) DrawRect(40 + i * 5, 50 + (i % 7) * 9, 4, 40, 0x050A0F * (i + 1));
    DrawLine(0, 0, 639, 479, 0xFFFFFF);
  }
  // Writes the image as a four-channel PNG named after the slot and loads it into slot n; the
  // ASSERT_EQ ends only this helper on failure, not the calling test.
  void Sprite(int n, const vnt::test::TestImage& image) {
    LoadSprite(File("s" + std::to_string(n) + ".png", vnt::test::PngBytes(image, 4)).c_str(), n);
    ASSERT_EQ(errorCode, 0);
  }
};

TEST_F(ScreenCapture, GrabbedSpriteDrawsBackTheSamePixels) {
  DrawPattern();
  // Stored row by row, so pixel (x, y) of the area is before[y * 100 + x], the index the
  // comparison after drawing back uses.
  std::vector<Rgb> before;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) before.push_back(Pixel(50 + x, 60 + y));
  ASSERT_EQ(GrabSprite(1, 50, 60, 100, 50), 1);
  const vnt::SpriteRecord& s = engine->spriteTable[1];
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.height, 50);
  // A 100 x 50 grab gets a 128 x 64 texture, the powers of two at or above its sides, so both
  // extents are 100 / 128 = 50 / 64 = 0.78125.
  EXPECT_EQ(s.textureWidth, 128);
  EXPECT_EQ(s.textureHeight, 64);
  EXPECT_FLOAT_EQ(s.uExtent, 0.78125f);
  EXPECT_FLOAT_EQ(s.vExtent, 0.78125f);

  ClearScreen(0);
  SetSmoothing(0);
  DrawSprite(1, 300, 200);
  int different = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) different += Pixel(300 + x, 200 + y) != before[y * 100 + x];
  EXPECT_EQ(different, 0);
  SetSmoothing(1);

  // Bad numbers and sizes change nothing.
  const vnt::SpriteRecord fontBefore = engine->spriteTable[vnt::kFontSlotBase];
  // Every case must return 0: slot numbers 65504, 70000 and -1, a zero width and a negative
  // height; the checks after show slot 1 kept its grab and the first font slot its texture and
  // width.
  for (const auto& [n, w, h] : {std::tuple{65504, 10, 10}, std::tuple{70000, 10, 10}, std::tuple{-1, 10, 10},
                                std::tuple{1, 0, 10}, std::tuple{1, 10, -3}}) {
    EXPECT_EQ(GrabSprite(n, 0, 0, w, h), 0) << n << " " << w << "x" << h;
  }
  EXPECT_EQ(engine->spriteTable[1].width, 100);
  EXPECT_EQ(engine->spriteTable[vnt::kFontSlotBase].texture, fontBefore.texture) << "a font's slot is not grabbed into";
  EXPECT_EQ(engine->spriteTable[vnt::kFontSlotBase].width, fontBefore.width);
}

TEST_F(ScreenCapture, KeyColourAndEdgesBecomeTransparent) {
  // With alpha in the framebuffer, and without it (the colour key decides).
  for (const Int destinationAlpha : {8, 0}) {
    SCOPED_TRACE(destinationAlpha != 0 ? "destination alpha" : "no destination alpha");
    engine->destinationAlpha = destinationAlpha;
    ClearScreen(0x00FF00);
    // The key block covers (20, 20) to (29, 29); grabbed from (15, 15) it sits at (5, 5) to (14,
    // 14) in the sprite, so drawn at (100, 100) it covers (110, 110), while (101, 101) stays
    // green.
    DrawRect(20, 20, 10, 10, kKey);
    ASSERT_EQ(GrabSprite(2, 15, 15, 20, 20), 1);
    ClearScreen(0xFF0000);
    DrawSprite(2, 100, 100);
    EXPECT_EQ(Pixel(101, 101), (Rgb{0, 255, 0})) << "green stays";
    EXPECT_EQ(Pixel(110, 110), (Rgb{0, 0, 255})) << "the key colour shows what is below";

    // Across the bottom-right corner of the screen: only 40 x 30 lie on it.
    ClearScreen(0x00FF00);
    // On a 640 x 480 screen only x 600 to 639 and y 450 to 479 exist, 40 x 30 pixels; drawn at
    // (100, 100) the opaque part ends at (139, 129) and the rest must be transparent.
    ASSERT_EQ(GrabSprite(3, 600, 450, 100, 50), 1);
    ClearScreen(0xFF0000);
    DrawSprite(3, 100, 100);
    EXPECT_EQ(Pixel(139, 129), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(140, 129), (Rgb{0, 0, 255})) << "right of the screen's edge: transparent";
    EXPECT_EQ(Pixel(139, 130), (Rgb{0, 0, 255})) << "below the screen's edge: transparent";
    EXPECT_EQ(Pixel(199, 149), (Rgb{0, 0, 255}));
  }
}

TEST_F(ScreenCapture, GrabbedBackgroundShowsAfterPresent) {
  DrawPattern();
  std::vector<Rgb> scene;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) scene.push_back(Pixel(x, y));
  // GrabBackground keeps the whole screen as background 0; PresentFrame must then start the next
  // frame from it, and ClearScreen empties it again.
  GrabBackground();
  ASSERT_FALSE(engine->backgrounds[0].Empty());
  PresentFrame();
  size_t i = 0;
  int different = 0;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) different += Pixel(x, y) != scene[i++];
  EXPECT_EQ(different, 0) << "the next frame starts with the grabbed screen";
  ClearScreen(0);
  EXPECT_TRUE(engine->backgrounds[0].Empty());
}

TEST_F(ScreenCapture, Collisions) {
  const auto opaque = vnt::test::SolidImage(16, 16, 200, 0, 0);
  auto holed = opaque;
  // Clears the centre x, y 4 to 11, leaving an opaque ring four pixels wide.
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) holed.Set(x, y, 0, 0, 0, 0);
  auto small = vnt::test::SolidImage(4, 4, 0, 200, 0);
  // A 2 x 2 sheet of 16 x 16 frames; frame 3 (bottom right) is empty and
  // frame 1 (top right) has an empty left half.
  auto sheet = vnt::test::SolidImage(32, 32, 0, 0, 200);
  for (int y = 0; y < 32; ++y)
    for (int x = 16; x < 32; ++x) {
      // Frame 3 (x, y 16 to 31) is cleared entirely; frame 1 (y 0 to 15) keeps only x 24 to 31.
      if (y >= 16 || x < 24) sheet.Set(x, y, 0, 0, 0, 0);
    }
  Sprite(1, opaque);
  Sprite(2, opaque);
  Sprite(3, holed);
  Sprite(4, small);
  Sprite(5, sheet);
  SetSpriteFrameSize(5, 16, 16);

  struct Case {
    const char* what;
    Int result;
    Int got;
  };
  // Each got is computed while the array is initialised, so the collision calls run in this order
  // before any check.
  const Case cases[] = {
      {"touching edges", 0, SpritesCollide(1, 0, 0, 2, 16, 0)},
      {"one column overlapping", 1, SpritesCollide(1, 0, 0, 2, 15, 0)},
      {"one row overlapping", 1, SpritesCollide(1, 0, 0, 2, 0, -15)},
      {"inside the hole only", 0, SpritesCollide(3, 100, 100, 4, 106, 106)},
      {"over the hole's edge", 1, SpritesCollide(3, 100, 100, 4, 102, 106)},
      {"an empty slot", 0, SpritesCollide(1, 0, 0, 60, 0, 0)},
      {"frame 0 on an opaque sprite", 1, FramesCollide(5, 0, 50, 50, 1, 0, 50, 50)},
      {"frame 1's empty left half", 0, FramesCollide(5, 1, 50, 50, 4, 0, 50, 50)},
      {"frame 1's full right half", 1, FramesCollide(5, 1, 50, 50, 4, 0, 60, 50)},
      {"the empty frame 3", 0, FramesCollide(5, 3, 50, 50, 1, 0, 50, 50)},
      {"frame 99, off the sheet", 0, FramesCollide(5, 99, 50, 50, 1, 0, 50, 50)},
      {"frame -1", 0, FramesCollide(5, -1, 50, 50, 1, 0, 50, 50)},
      {"no frame size: the whole image", 1, FramesCollide(1, 7, 0, 0, 2, 3, 10, 10)},
  };
  // For example, over the hole's edge: sprite 4 at (102, 106) covers columns 2 to 5 of sprite 3,
  // and columns 2 and 3 are opaque, so 1; at (106, 106) it lies wholly in the hole, so 0.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.result) << c.what;

  // A new grab refreshes the alpha map the test made.
  ClearScreen(0x00FF00);
  ASSERT_EQ(GrabSprite(6, 0, 0, 16, 16), 1);
  EXPECT_EQ(SpritesCollide(6, 0, 0, 1, 0, 0), 1);
  ClearScreen(0x00FF00);
  DrawRect(0, 0, 16, 16, kKey);
  // Regrabbing slot 6 over the key colour must replace the alpha map built by the first grab; a
  // kept map would still report a collision.
  ASSERT_EQ(GrabSprite(6, 0, 0, 16, 16), 1);
  EXPECT_EQ(SpritesCollide(6, 0, 0, 1, 0, 0), 0) << "now all transparent";
}

}  // namespace
