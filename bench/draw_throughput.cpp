// How much 2D drawing fits in one 60 Hz frame (16.7 ms including
// PresentFrame) at 640 x 480: 32 x 32 sprites with DrawSprite and with
// DrawSpriteRotoZoom, and DrawLine calls; then glyphs of the built-in font
// printed in lines of 64 characters against 8 x 8 sprites. Each count is found by doubling and
// then halving the step, measuring 20 frames at every count.
#include <cstdio>
#include <functional>

#include "frame_budget.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/sprite_loading.h"
#include "vantrel.h"

using vnt::bench::MostPerFrame;

void ProgramMain() {
  LimitFrameRate(0);
  vnt::PixelImage image;
  image.width = image.height = 32;
  image.rgba.assign(32 * 32 * 4, 200);
  vnt::PutImageInSlot(1, image, false);

  SetAlphaMode(0);
  const int sprites = MostPerFrame([](int i) { DrawSprite(1, (i * 37) % 608, (i * 53) % 448); });
  const int rotated =
      MostPerFrame([](int i) { DrawSpriteRotoZoom(1, (i * 37) % 608, (i * 53) % 448, i % 360, 1.0); });
  const int lines = MostPerFrame([](int i) { DrawLine(i % 640, (i * 7) % 480, (i * 13) % 640, (i * 3) % 480, 0xFFFF); });
  std::printf("per 60 Hz frame at 640 x 480: %d DrawSprite (32 x 32), %d DrawSpriteRotoZoom, %d DrawLine\n", sprites,
              rotated, lines);

  // Text against sprites of the glyphs' size: both are one textured quad each.
  vnt::PixelImage small;
  small.width = small.height = 8;
  small.rgba.assign(8 * 8 * 4, 200);
  vnt::PutImageInSlot(2, small, false);
  static const DynString line("The quick brown fox jumps over the lazy dog 0123456789 ~!@#$%^&*");
  const int smallSprites = MostPerFrame([](int i) { DrawSprite(2, (i * 37) % 632, (i * 53) % 472); });
  const int textLines = MostPerFrame([](int i) { PrintText(line, (i * 37) % 128, (i * 53) % 472); }, 1, 1);
  std::printf("per 60 Hz frame: %d glyphs with PrintText (lines of %u), %d DrawSprite (8 x 8)\n",
              textLines * static_cast<int>(line.length), line.length, smallSprites);
  std::fflush(stdout);
  EndProgram();
}
