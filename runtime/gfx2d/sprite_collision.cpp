#include "gfx2d/sprite_collision.h"

#include <algorithm>

#include "gfx2d/engine.h"
#include "gfx2d/sprite_table.h"

namespace vnt {

namespace {

// A sprite as the test sees it: its alpha map (texture rows bottom-up), the
// rectangle it covers on the screen, and where its whole image lies.
struct Placement {
  const uint8_t* alpha = nullptr;
  int textureWidth = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  Int left = 0, top = 0, width = 0, height = 0;  // the rectangle tested
  Int imageX = 0, imageY = 0;                    // the image's top-left on the screen
};

bool Place(OpenGLZezazaza& engine, Int n, Int frame, bool useFrame, Int x, Int y, Placement& p) {
  if (n < 0 || n >= kSpriteSlotCount) return false;
  const SpriteRecord& s = engine.spriteTable[n];
  if (s.width <= 0 || s.height <= 0) return false;
  p.alpha = SpriteAlphaMap(engine, n);
  if (p.alpha == nullptr) return false;
  p.textureWidth = s.textureWidth;
  p.imageWidth = s.width;
  p.imageHeight = s.height;
  p.left = p.imageX = x;
  p.top = p.imageY = y;
  p.width = s.width;
  p.height = s.height;
  if (useFrame && s.frameWidth > 0) {
    const Int columns = std::max(1, s.width / s.frameWidth);
    const Int column = frame % columns, row = frame / columns;
    p.width = s.frameWidth;
    p.height = s.frameHeight;
    // The frame's pixels line up when the whole sheet is drawn this far up and left.
    p.imageX = x - column * s.frameWidth;
    p.imageY = y - row * s.frameHeight;
  }
  return true;
}

// Outside the image (a frame off the sheet) counts as transparent.
bool Solid(const Placement& p, Int screenX, Int screenY) {
  const int64_t column = int64_t{screenX} - p.imageX;
  const int64_t row = int64_t{p.imageHeight} + p.imageY - screenY - 1;
  if (column < 0 || column >= p.imageWidth || row < 0 || row >= p.imageHeight) return false;
  return p.alpha[row * p.textureWidth + column] != 0;
}

// Bounding rectangles first (touching edges pass), then the pixels of the
// overlap in four interleaved passes, so larger overlaps are found early.
Int Collide(const Placement& a, const Placement& b) {
  const int64_t left = std::max<int64_t>(a.left, b.left), right = std::min<int64_t>(int64_t{a.left} + a.width, int64_t{b.left} + b.width);
  const int64_t top = std::max<int64_t>(a.top, b.top), bottom = std::min<int64_t>(int64_t{a.top} + a.height, int64_t{b.top} + b.height);
  if (left > right || top > bottom) return 0;
  for (int rowStart = 0; rowStart < 2; ++rowStart) {
    for (int columnStart = 0; columnStart < 2; ++columnStart) {
      for (int64_t y = top + rowStart; y < bottom; y += 2) {
        for (int64_t x = left + columnStart; x < right; x += 2) {
          if (Solid(a, static_cast<Int>(x), static_cast<Int>(y)) && Solid(b, static_cast<Int>(x), static_cast<Int>(y))) {
            return 1;
          }
        }
      }
    }
  }
  return 0;
}

Int Test(Int a, Int frameA, Int xa, Int ya, Int b, Int frameB, Int xb, Int yb, bool frames) {
  if (engine == nullptr || engine->glReady == 0) return 0;
  Placement pa, pb;
  if (!Place(*engine, a, frameA, frames, xa, ya, pa) || !Place(*engine, b, frameB, frames, xb, yb, pb)) return 0;
  return Collide(pa, pb);
}

}  // namespace

}  // namespace vnt

Int SpritesCollide(Int a, Int xa, Int ya, Int b, Int xb, Int yb) {
  return vnt::Test(a, 0, xa, ya, b, 0, xb, yb, false);
}

Int FramesCollide(Int a, Int frameA, Int xa, Int ya, Int b, Int frameB, Int xb, Int yb) {
  return vnt::Test(a, frameA, xa, ya, b, frameB, xb, yb, true);
}
