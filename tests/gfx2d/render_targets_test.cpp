// Render targets, one table of behaviour run twice by ctest: with framebuffer
// objects, and with VANTREL_NO_FBO=1, where every target takes the back-buffer
// fall-back. Both must look the same to the program.
#include "gfx2d/render_targets.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_loop.h"
#include "base/gl.h"
#include "base/gl_extensions.h"
#include "base/runtime_state.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"
#include "gfx2d/screen_capture.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/texture_binder.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using Rgb = std::array<int, 3>;
using Rgba = std::array<int, 4>;
using vnt::engine;

constexpr Int kRed = 0x0000FF;
constexpr Int kGreen = 0x00FF00;

class RenderTargets : public vnt::test::GLEngineTest {
 protected:
  void TearDown() override {
    UseScreen(-1);
    GLEngineTest::TearDown();
  }
  static bool WithFramebufferObjects() { return vnt::glExt.glGenFramebuffersEXT != nullptr; }
  // Texel of sprite n's image at (x, y), y from the image's top.
  static Rgba SpriteTexel(Int n, int x, int y) {
    vnt::FlushDrawing();
    const vnt::SpriteRecord& s = engine->spriteTable[n];
    std::vector<uint8_t> texels(static_cast<size_t>(s.textureWidth) * s.textureHeight * 4);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    vnt::ForgetTextureState();
    const uint8_t* p = &texels[(static_cast<size_t>(s.height - 1 - y) * s.textureWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // The screen a test starts from: blue with a white block over the target's area.
  static void DrawScreen() {
    ClearScreen(0xFF0000);
    DrawRect(5, 5, 200, 100, 0xFFFFFF);
  }
};

TEST_F(RenderTargets, DrawingLandsInTheSpriteAndTheScreenStays) {
  SCOPED_TRACE(WithFramebufferObjects() ? "framebuffer objects" : "back-buffer fall-back");
  CreateScreen(0, 10, 100, 60);
  const vnt::SpriteRecord& s = engine->spriteTable[10];
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.height, 60);
  EXPECT_EQ(s.textureWidth, 128);
  EXPECT_EQ(s.textureHeight, 64);
  EXPECT_EQ(engine->renderTargets[0].width != 0, WithFramebufferObjects()) << "which mechanism the target took";
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{99, 59}, std::pair{50, 30}}) {
    EXPECT_EQ(SpriteTexel(10, x, y), (Rgba{0, 0, 0, 0})) << "a new target is transparent black";
  }

  DrawScreen();
  const Rgb inside = Pixel(15, 15), around = Pixel(150, 80), outside = Pixel(300, 300);
  UseScreen(0);
  Int w, h, x, y;
  GetScreenSize(w, h);
  EXPECT_EQ(w, 640) << "the screen's size stays";
  EXPECT_EQ(h, 480);
  GetViewport(x, y, w, h);
  EXPECT_EQ((std::array<Int, 4>{x, y, w, h}), (std::array<Int, 4>{0, 0, 100, 60}));
  DrawRect(10, 10, 20, 20, kRed);
  EXPECT_EQ(GetPixel(15, 15), kRed) << "pixel reads see the target";
  ASSERT_EQ(GrabSprite(20, 5, 5, 30, 30), 1) << "grabs read the target too";
  UseScreen(-1);
  EXPECT_EQ(SpriteTexel(20, 10, 10), (Rgba{255, 0, 0, 255})) << "rows counted from the target's top";
  EXPECT_EQ(SpriteTexel(20, 24, 24), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(SpriteTexel(20, 2, 2)[3], 0);
  EXPECT_EQ(SpriteTexel(20, 27, 27)[3], 0);

  EXPECT_EQ(SpriteTexel(10, 15, 15), (Rgba{255, 0, 0, 255})) << "the sprite shows the drawing";
  EXPECT_EQ(SpriteTexel(10, 10, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(SpriteTexel(10, 29, 29), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(SpriteTexel(10, 30, 30)[3], 0) << "transparent elsewhere";
  EXPECT_EQ(SpriteTexel(10, 80, 50)[3], 0);
  EXPECT_EQ(Pixel(15, 15), inside) << "the screen inside the target's area is intact";
  EXPECT_EQ(Pixel(150, 80), around);
  EXPECT_EQ(Pixel(300, 300), outside);
  GetViewport(x, y, w, h);
  EXPECT_EQ(w, 640);

  // The next use continues on top of what is there.
  UseScreen(0);
  DrawRect(50, 40, 10, 10, kGreen);
  UseScreen(-1);
  EXPECT_EQ(SpriteTexel(10, 15, 15), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(SpriteTexel(10, 55, 45), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(55, 45), inside) << "and the screen stays untouched";

  // Drawn back, the sprite shows its drawing over the screen.
  ClearScreen(0);
  SetSmoothing(0);
  DrawSprite(10, 300, 200);
  EXPECT_EQ(Pixel(315, 215), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(355, 245), (Rgb{0, 255, 0}));
  EXPECT_EQ(Pixel(380, 250), (Rgb{0, 0, 0})) << "its transparent part";
}

TEST_F(RenderTargets, FinishingAndBadTargets) {
  SCOPED_TRACE(WithFramebufferObjects() ? "framebuffer objects" : "back-buffer fall-back");
  CreateScreen(1, 11, 32, 32);
  UseScreen(1);
  DrawRect(0, 0, 8, 8, kRed);
  PresentFrame();
  EXPECT_EQ(engine->currentRenderTarget, -1) << "PresentFrame finishes the target";
  EXPECT_EQ(SpriteTexel(11, 4, 4), (Rgba{255, 0, 0, 255}));
  UseScreen(-1);
  UseScreen(-1);
  Int x, y, w, h;
  GetViewport(x, y, w, h);
  EXPECT_EQ((std::array<Int, 4>{x, y, w, h}), (std::array<Int, 4>{0, 0, 640, 480})) << "twice back to the screen";

  // A target number outside 0..31, or one never made, binds nothing and
  // leaves sprite 0 alone.
  LoadSprite(File("zero.png", vnt::test::PngBytes(vnt::test::SolidImage(8, 8, 1, 2, 3), 4)).c_str(), 0);
  ASSERT_EQ(errorCode, 0);
  for (const Int target : {32, 7, -5}) {
    UseScreen(target);
    EXPECT_EQ(engine->currentRenderTarget, -1) << target;
    DrawRect(0, 0, 8, 8, kGreen);
    UseScreen(-1);
    EXPECT_EQ(SpriteTexel(0, 3, 3), (Rgba{1, 2, 3, 255})) << "sprite 0 intact after target " << target;
  }

  // Sizes and numbers CreateScreen refuses.
  const vnt::SpriteRecord before = engine->spriteTable[12];
  CreateScreen(40, 12, 10, 10);
  CreateScreen(2, 65504, 10, 10);
  CreateScreen(2, 12, 0, 10);
  EXPECT_FALSE(engine->renderTargets[2].made);
  EXPECT_EQ(engine->spriteTable[12].width, before.width);

  // Remaking the current target finishes it first.
  UseScreen(1);
  CreateScreen(1, 11, 16, 16);
  EXPECT_EQ(engine->currentRenderTarget, -1);
  EXPECT_EQ(engine->spriteTable[11].textureWidth, 16);
}

// A screen of many colours around and under targets whose image is smaller
// than their texture: every screen pixel is as it was once the target is
// finished, and what was drawn is in the sprite.
TEST_F(RenderTargets, FinishingLeavesEveryScreenPixelAsItWas) {
  SCOPED_TRACE(WithFramebufferObjects() ? "framebuffer objects" : "back-buffer fall-back");
  const auto readScreen = [] {
    vnt::FlushDrawing();
    std::vector<uint8_t> rgb(640 * 480 * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  };
  struct Case {
    Int target, sprite, width, height;
  };
  for (const Case c : {Case{2, 30, 100, 60}, Case{3, 31, 200, 130}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Stripes of eight colours, a block straddling the target's corner, and
    // a pixel of the colour key: nothing here is one colour for long.
    ClearScreen(0x203040);
    for (Int x = 0; x < 640; x += 7) DrawRect(x, 0, 3, 480, 0x010101 * (x % 251) ^ (x * 0x3377 & 0xFFFFFF));
    for (Int y = 0; y < 480; y += 5) DrawLine(0, y, 639, y, 0x0F1E2D * (y % 13));
    DrawRect(c.width - 20, c.height - 10, 60, 30, kGreen);
    SetPixel(3, 3, static_cast<Int>(engine->colorKey & 0xFFFFFF));
    SetAlphaMode(-0.5);
    const std::vector<uint8_t> before = readScreen();

    CreateScreen(c.target, c.sprite, c.width, c.height);
    UseScreen(c.target);
    SetAlphaMode(0);
    DrawRect(1, 1, c.width - 2, c.height - 2, kRed);
    SetAlphaMode(-0.5);
    UseScreen(-1);

    const std::vector<uint8_t> after = readScreen();
    size_t changed = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i < before.size(); i += 3) {
      if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2]) {
        if (changed++ == 0) {
          firstX = static_cast<int>(i / 3 % 640);
          firstY = 479 - static_cast<int>(i / 3 / 640);
        }
      }
    }
    EXPECT_EQ(changed, 0u) << "screen pixels changed, the first at (" << firstX << ", " << firstY << ")";
    EXPECT_EQ(SpriteTexel(c.sprite, 1, 1), (Rgba{255, 0, 0, 255})) << "the drawing is in the sprite";
    EXPECT_EQ(SpriteTexel(c.sprite, c.width - 2, c.height - 2), (Rgba{255, 0, 0, 255}));
    SetAlphaMode(0);
  }
}

}  // namespace
