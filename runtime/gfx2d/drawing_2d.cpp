#include "gfx2d/drawing_2d.h"

#include <algorithm>
#include <cmath>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/draw_batch.h"
#include "gfx2d/engine.h"
#include "gfx2d/projection.h"
#include "gfx2d/render_target_state.h"
#include "gfx2d/sprite_table.h"

namespace vnt {

void (*viewportChanging)() = nullptr;

namespace {

constexpr double kDegreesToRadians = 0.017453292;
constexpr double kPi = 3.14159265358979323846;

bool Ready() { return engine != nullptr; }

// The sprite record for drawing: an empty record for a number outside the table.
const SpriteRecord& SpriteFor(Int n) {
  static const SpriteRecord none{0, 0, 1.0f, 1.0f, -1, -1, 0, 0, 0, 0, TextureAlpha::Mixed};
  const SpriteRecord* record = SpriteSlot(*engine, n);
  return record != nullptr ? *record : none;
}

// The run a sprite draws in: its texture with the given wrap, the filter from
// the smoothing flag, the recorded blend state. A number outside the table
// draws untextured. The sprite counts as bound from here on.
RunState SpriteRun(Int n, int32_t wrap) {
  RunState run;
  const SpriteRecord* record = SpriteSlot(*engine, n);
  if (record != nullptr) {
    run.textured = true;
    run.texture = record->texture;
    run.wrap = wrap;
    run.filter = engine->smoothing != 0 ? GL_LINEAR : GL_NEAREST;
  }
  run.blend = engine->batch.Blend();
  run.alphaTest = engine->batch.AlphaTest();
  run.primitive = BatchPrimitive::Triangles;
  engine->boundSprite = record != nullptr ? n : -1;
  return run;
}

// An opaque sprite whose every fragment has alpha 1 or 0 (see DrawBatch::
// Append): a texture of alpha 255 throughout, or of alphas 0 and 255 read
// without filtering (filtered texels between the two would be partial).
bool SpriteSameWhenBlended(Int n, const RunState& run) {
  if (run.blend != BlendMode::Off) return false;
  if (!run.textured) return true;  // white at alpha 1
  const SpriteRecord* record = SpriteSlot(*engine, n);
  return record != nullptr && (record->textureAlpha == TextureAlpha::Opaque ||
                               (record->textureAlpha == TextureAlpha::Binary && run.filter == GL_NEAREST));
}

// How a four-corner shape was split into triangles when it was drawn as a
// quad or as a fan; the batch keeps each split so the pixels stay the same.
enum class QuadSplit { Quad, Fan };

// Appends a textured quad: corners top-left, top-right, bottom-right,
// bottom-left with the texture rectangle (u0, v0)-(u1, v1), v1 at the top.
void AppendSpriteQuad(Int n, const RunState& run, QuadSplit split, const float (&corners)[4][2], float u0, float v0,
                      float u1, float v1) {
  static constexpr int kQuadOrder[6] = {0, 1, 3, 1, 2, 3};
  static constexpr int kFanOrder[6] = {0, 1, 2, 0, 2, 3};
  const int* order = split == QuadSplit::Quad ? kQuadOrder : kFanOrder;
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  const float alpha = engine->currentAlpha;
  BatchVertex* out = engine->batch.Append(run, 6, SpriteSameWhenBlended(n, run));
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    out[i] = BatchVertex{corners[k][0], corners[k][1], uv[k][0], uv[k][1], 1.0f, 1.0f, 1.0f, alpha};
  }
}

void IntegerCorners(Int x, Int y, Int w, Int h, float (&corners)[4][2]) {
  const auto left = static_cast<float>(x), top = static_cast<float>(y);
  const auto right = static_cast<float>(x + w), bottom = static_cast<float>(y + h);
  corners[0][0] = left, corners[0][1] = top;
  corners[1][0] = right, corners[1][1] = top;
  corners[2][0] = right, corners[2][1] = bottom;
  corners[3][0] = left, corners[3][1] = bottom;
}

// The texture rectangle of animation frame k; false while no frame size is set.
bool FrameRectangle(const SpriteRecord& s, Int frame, float& u0, float& v0, float& u1, float& v1) {
  if (s.frameWidth == 0 || s.frameHeight == 0 || s.textureWidth <= 0 || s.textureHeight <= 0) return false;
  const int columns = s.width / s.frameWidth;
  const int column = columns != 0 ? frame % columns : frame;
  const int row = columns != 0 ? frame / columns : 0;
  u0 = static_cast<float>(column) * s.frameWidth / s.textureWidth;
  u1 = u0 + static_cast<float>(s.frameWidth) / s.textureWidth;
  v0 = static_cast<float>(s.height - s.frameHeight * (row + 1)) / s.textureHeight;
  v1 = v0 + static_cast<float>(s.frameHeight) / s.textureHeight;
  return true;
}

// Primitives: untextured, without alpha test, in the given colour (alpha 0
// for the sprite colour key, else the current alpha), shifted onto pixel
// centres. Afterwards the alpha test is on again, whatever the alpha mode.
BatchVertex* AppendPrimitive(BatchPrimitive primitive, Int colour, size_t count) {
  RunState run;
  run.blend = engine->batch.Blend();
  run.alphaTest = false;
  run.shifted = true;
  run.primitive = primitive;
  const bool keyed = (static_cast<uint32_t>(colour) & 0xFFFFFF) == (engine->colorKey & 0xFFFFFF);
  const auto alpha = static_cast<uint8_t>(keyed ? 0 : static_cast<int>(255 * engine->currentAlpha));
  const float r = static_cast<uint8_t>(colour) / 255.0f, g = static_cast<uint8_t>(colour >> 8) / 255.0f,
              b = static_cast<uint8_t>(colour >> 16) / 255.0f, a = alpha / 255.0f;
  // Opaque and not the key colour: alpha 1, the same pixels blended.
  const bool sameWhenBlended = run.blend == BlendMode::Off && alpha == 255;
  BatchVertex* out = engine->batch.Append(run, count, sameWhenBlended);
  for (size_t i = 0; i < count; ++i) out[i] = BatchVertex{0, 0, 0, 0, r, g, b, a};
  engine->batch.RecordBlend(engine->batch.Blend(), true);
  engine->boundSprite = -1;
  return out;
}

void Place(BatchVertex& vertex, float x, float y) {
  vertex.x = x;
  vertex.y = y;
}

template <typename T>
void ScreenSize(T& w, T& h) {
  if (!Ready()) {
    w = h = 0;
    return;
  }
  const bool rotated = engine->orientation != 0;
  w = static_cast<T>(rotated ? engine->height : engine->width);
  h = static_cast<T>(rotated ? engine->width : engine->height);
}

template <typename T>
void FontSize(T& w, T& h) {
  w = h = 0;
  if (!Ready()) return;
  const SpriteRecord& font = SpriteFor(kFontSlotBase + engine->currentFont);
  w = static_cast<T>(font.width / 16);
  h = static_cast<T>(font.width >= font.height ? font.height / 8 : font.height / 16);
}

}  // namespace

}  // namespace vnt

using namespace vnt;

void SetAlphaMode(Num a) {
  if (!Ready()) return;
  float f = static_cast<float>(a);
  if (std::isnan(f)) f = 0.0f;
  if (f == 0.0f) {
    engine->batch.RecordBlend(BlendMode::Off, true);
    f = 1.0f;
  } else if (f < 0.0f) {
    engine->batch.RecordBlend(BlendMode::Translucent, false);
    f = -f;
  } else {
    engine->batch.RecordBlend(BlendMode::Additive, false);
  }
  engine->currentAlpha = std::min(f, 1.0f);
}

void SetSmoothing(Int on) {
  if (Ready()) engine->smoothing = on != 0 ? 1 : 0;
}

void SetColorKey(Int colour) {
  if (!Ready()) return;
  engine->colorKey = static_cast<uint32_t>(colour);
  engine->fontColorKey = static_cast<uint32_t>(colour);
}

void DrawSprite(Int n, Int x, Int y) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  float corners[4][2];
  IntegerCorners(x, y, s.width, s.height, corners);
  AppendSpriteQuad(n, SpriteRun(n, GL_REPEAT), QuadSplit::Quad, corners, 0, 0, s.uExtent, s.vExtent);
}

void DrawSpriteStretched(Int n, Int x, Int y, Int w, Int h) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float corners[4][2] = {{fx, fy}, {fx + w, fy}, {fx + w, fy + h}, {fx, fy + h}};
  AppendSpriteQuad(n, SpriteRun(n, GL_CLAMP_TO_EDGE), QuadSplit::Fan, corners, 0, 0, s.uExtent, s.vExtent);
}

void DrawSpriteZoomed(Int n, Int x, Int y, Num sx, Num sy) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  const Num w = s.width * sx, h = s.height * sy;
  DrawSpriteStretched(n, NumToInt(std::lround(x - (w - s.width) / 2)), NumToInt(std::lround(y - (h - s.height) / 2)),
                      NumToInt(std::lround(w)), NumToInt(std::lround(h)));
}

void DrawSpriteRotated(Int n, Int x, Int y, Num angle) { DrawSpriteRotoZoom(n, x, y, angle, 1.0); }

void DrawSpriteRotoZoom(Int n, Int x, Int y, Num angle, Num zoom) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  const float hw = static_cast<float>(s.width * zoom / 2), hh = static_cast<float>(s.height * zoom / 2);
  const float tw = s.textureWidth > 0 ? s.textureWidth : 1, th = s.textureHeight > 0 ? s.textureHeight : 1;
  // The quad turned about the centre by `angle` degrees about (0, 0, -1), as
  // a rotation matrix of single-precision sine and cosine would place it.
  const auto degrees = static_cast<float>(angle);
  const auto sine = static_cast<float>(std::sin(static_cast<float>(degrees * kPi / 180.0)));
  const auto cosine = static_cast<float>(std::cos(static_cast<float>(degrees * kPi / 180.0)));
  const auto cx = static_cast<float>(x + s.width / 2), cy = static_cast<float>(y + s.height / 2);
  const float local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  float corners[4][2];
  engine->batch.ProjectTurned(cx, cy, cosine, sine, local, corners);
  RunState run = SpriteRun(n, GL_REPEAT);
  run.clipSpace = true;
  AppendSpriteQuad(n, run, QuadSplit::Fan, corners, 0.5f / tw, 0.5f / th, (s.width - 0.5f) / tw,
                   (s.height - 0.5f) / th);
}

void SetSpriteFrameSize(Int n, Int frameWidth, Int frameHeight) {
  if (!Ready()) return;
  SpriteRecord* record = SpriteSlot(*engine, n);
  if (record == nullptr || record->width <= 0) return;
  record->frameWidth = static_cast<uint16_t>(frameWidth);
  record->frameHeight = static_cast<uint16_t>(frameHeight);
}

void DrawSpriteFrame(Int n, Int frame, Int x, Int y) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  float u0, v0, u1, v1;
  if (!FrameRectangle(s, frame, u0, v0, u1, v1)) return;
  float corners[4][2];
  IntegerCorners(x, y, s.frameWidth, s.frameHeight, corners);
  AppendSpriteQuad(n, SpriteRun(n, GL_REPEAT), QuadSplit::Quad, corners, u0, v0, u1, v1);
}

void StretchSpriteFrame(Int n, Int frame, Int x, Int y, Int w, Int h) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  float u0, v0, u1, v1;
  if (!FrameRectangle(s, frame, u0, v0, u1, v1)) return;
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float right = fx + w + 0.1f, bottom = fy + h + 0.1f;
  const float corners[4][2] = {{fx, fy}, {right, fy}, {right, bottom}, {fx, bottom}};
  AppendSpriteQuad(n, SpriteRun(n, GL_REPEAT), QuadSplit::Fan, corners, u0, v0, u1, v1);
}

void RotoZoomSpriteFrame(Int n, Int frame, Int x, Int y, Num angle, Num zoom) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  float u0, v0, u1, v1;
  if (!FrameRectangle(s, frame, u0, v0, u1, v1)) return;
  const double cx = x + s.frameWidth / 2, cy = y + s.frameHeight / 2;
  const double a = s.frameWidth * zoom / 2, b = s.frameHeight * zoom / 2;
  const double radians = angle * kDegreesToRadians, c = std::cos(radians), sn = std::sin(radians);
  auto corner = [&](double dx, double dy, float (&out)[2]) {
    out[0] = static_cast<float>(cx + dx * c + dy * sn);
    out[1] = static_cast<float>(cy - dx * sn + dy * c);
  };
  float corners[4][2];
  corner(-a, -b, corners[0]);
  corner(a, -b, corners[1]);
  corner(a, b, corners[2]);
  corner(-a, b, corners[3]);
  const float hu = 0.5f / s.textureWidth, hv = 0.5f / s.textureHeight;
  AppendSpriteQuad(n, SpriteRun(n, GL_REPEAT), QuadSplit::Fan, corners, u0 + hu, v0 + hv, u1 - hu, v1 - hv);
}

void DrawLine(Int x1, Int y1, Int x2, Int y2, Int colour) {
  if (!Ready()) return;
  // The line, then a one-pixel segment that sets its end pixel, in the same run.
  BatchVertex* v = AppendPrimitive(BatchPrimitive::Lines, colour, 4);
  const auto ex = static_cast<float>(x2), ey = static_cast<float>(y2);
  Place(v[0], static_cast<float>(x1), static_cast<float>(y1));
  Place(v[1], ex, ey);
  Place(v[2], ex, ey);
  Place(v[3], ex + 1.0f, ey);
}

void DrawRect(Int x, Int y, Int w, Int h, Int colour) {
  if (!Ready()) return;
  if (w < 0) {
    x = x + w + 1;
    w = -w;
  }
  if (h < 0) {
    y = y + h + 1;
    h = -h;
  }
  // The fan (x, y + h), (x + w, y + h), (x + w, y), (x, y) as two triangles.
  const auto left = static_cast<float>(x), top = static_cast<float>(y);
  const auto right = static_cast<float>(x + w), bottom = static_cast<float>(y + h);
  const float fan[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  BatchVertex* v = AppendPrimitive(BatchPrimitive::Triangles, colour, 6);
  static constexpr int kFanOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) Place(v[i], fan[kFanOrder[i]][0], fan[kFanOrder[i]][1]);
}

void SetPixel(Int x, Int y, Int colour) {
  if (!Ready()) return;
  Place(*AppendPrimitive(BatchPrimitive::Points, colour, 1), static_cast<float>(x), static_cast<float>(y));
}

Int GetPixel(Int x, Int y) {
  if (!Ready()) return 0;
  FlushDrawing(*engine);
  GLubyte rgba[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (DrawingIntoFramebuffer(*engine)) {
    const SpriteRecord& target = SpriteFor(CurrentTarget(*engine)->sprite);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glReadPixels(x, target.height - y - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    // The screen, or a target emulated on the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(x, engine->height - y - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  return static_cast<Int>(rgba[0] | rgba[1] << 8 | rgba[2] << 16);
}

void SetViewport(Int x, Int y, Int w, Int h) {
  if (!Ready()) return;
  if (viewportChanging != nullptr) viewportChanging();
  Setup2DProjection(*engine, x, y, w, h);
}

void ResetViewport() { SetViewport(0, 0, 0, 0); }

void GetViewport(Int& x, Int& y, Int& w, Int& h) {
  x = y = w = h = 0;
  if (!Ready()) return;
  x = engine->viewportX;
  y = engine->viewportY;
  w = engine->viewportWidth;
  h = engine->viewportHeight;
}

void GetViewport(Num& x, Num& y, Num& w, Num& h) {
  Int ix, iy, iw, ih;
  GetViewport(ix, iy, iw, ih);
  x = ix;
  y = iy;
  w = iw;
  h = ih;
}

void GetScreenSize(Int& w, Int& h) { ScreenSize(w, h); }
void GetScreenSize(Num& w, Num& h) { ScreenSize(w, h); }

void GetSpriteSize(Int n, Int& w, Int& h) {
  w = h = 0;
  if (!Ready()) return;
  w = SpriteFor(n).width;
  h = SpriteFor(n).height;
}

void GetSpriteSize(Int n, Num& w, Num& h) {
  Int iw, ih;
  GetSpriteSize(n, iw, ih);
  w = iw;
  h = ih;
}

void GetFontSize(Int& w, Int& h) { FontSize(w, h); }
void GetFontSize(Num& w, Num& h) { FontSize(w, h); }

Int GetFreeSprite() {
  if (!Ready()) return -1;
  for (Int n = 0; n < kSpriteCount; ++n) {
    if (engine->spriteTable[n].width == 0) return n;
  }
  return -1;
}

Int GetFreeFont() {
  if (!Ready()) return -1;
  for (Int f = 0; f < kFontCount - 1; ++f) {  // 31 numbers: font 31 is never offered
    if (engine->spriteTable[kFontSlotBase + f].width / 16 == 0) return f;
  }
  return -1;
}

Int GetSpriteTextureId(Int n) { return Ready() ? static_cast<Int>(SpriteFor(n).texture) : 0; }
