#include "gfx2d/drawing_2d.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/gl.h"
#include "core/gl_extensions.h"
#include "core/gl_window.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"

namespace vnt {

namespace {

constexpr float kPrimitiveShift = 0.375f;  // integer coordinates hit pixel centres
constexpr double kDegreesToRadians = 0.017453292;

bool Ready() { return engine != nullptr; }

// The sprite record for drawing: an empty record for a number outside the table.
const SpriteRecord& SpriteFor(Int n) {
  static const SpriteRecord none{0, 0, 1.0f, 1.0f, -1, -1, 0, 0, 0, 0};
  const SpriteRecord* record = SpriteSlot(*engine, n);
  return record != nullptr ? *record : none;
}

void BindForDrawing(Int n) {
  BindSprites(*engine, SpriteSlot(*engine, n) != nullptr ? n : -1, -1);
  ApplySmoothingFilter(*engine);
}

// Draws sprite n's texture rectangle (u0, v0)-(u1, v1) onto the quad with the
// given corners: top-left, top-right, bottom-right, bottom-left; v1 is the top.
void TexturedFan(const float (&corners)[4][2], float u0, float v0, float u1, float v1) {
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  glBegin(GL_TRIANGLE_FAN);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(uv[i][0], uv[i][1]);
    glVertex2f(corners[i][0], corners[i][1]);
  }
  glEnd();
}

void IntegerQuad(Int x, Int y, Int w, Int h, float u0, float v0, float u1, float v1) {
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v1);
  glVertex2i(x, y);
  glTexCoord2f(u1, v1);
  glVertex2i(x + w, y);
  glTexCoord2f(u1, v0);
  glVertex2i(x + w, y + h);
  glTexCoord2f(u0, v0);
  glVertex2i(x, y + h);
  glEnd();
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

// Primitives: untextured, in the given colour, shifted onto pixel centres.
template <typename Draw>
void DrawPrimitive(Int colour, Draw draw) {
  glDisable(GL_ALPHA_TEST);
  const bool keyed = (static_cast<uint32_t>(colour) & 0xFFFFFF) == (engine->colorKey & 0xFFFFFF);
  const auto alpha = static_cast<GLubyte>(keyed ? 0 : static_cast<int>(255 * engine->currentAlpha));
  BindSprites(*engine, -1, -1);
  glColor4ub(static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 8), static_cast<GLubyte>(colour >> 16),
             alpha);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glTranslatef(kPrimitiveShift, kPrimitiveShift, 0);
  draw();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glColor4f(1, 1, 1, engine->currentAlpha);
  glEnable(GL_ALPHA_TEST);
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
  glEnable(GL_BLEND);
  if (f == 0.0f) {
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    f = 1.0f;
  } else if (f < 0.0f) {
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f = -f;
  } else {
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }
  f = std::min(f, 1.0f);
  engine->currentAlpha = f;
  glColor4f(1, 1, 1, f);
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
  BindForDrawing(n);
  IntegerQuad(x, y, s.width, s.height, 0, 0, s.uExtent, s.vExtent);
}

void DrawSpriteStretched(Int n, Int x, Int y, Int w, Int h) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  BindForDrawing(n);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float corners[4][2] = {{fx, fy}, {fx + w, fy}, {fx + w, fy + h}, {fx, fy + h}};
  TexturedFan(corners, 0, 0, s.uExtent, s.vExtent);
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
  BindForDrawing(n);
  const float hw = static_cast<float>(s.width * zoom / 2), hh = static_cast<float>(s.height * zoom / 2);
  const float tw = s.textureWidth > 0 ? s.textureWidth : 1, th = s.textureHeight > 0 ? s.textureHeight : 1;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(static_cast<float>(x + s.width / 2), static_cast<float>(y + s.height / 2), 0);
  glRotatef(static_cast<float>(angle), 0, 0, -1);
  const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  TexturedFan(corners, 0.5f / tw, 0.5f / th, (s.width - 0.5f) / tw, (s.height - 0.5f) / th);
  glPopMatrix();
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
  BindForDrawing(n);
  IntegerQuad(x, y, s.frameWidth, s.frameHeight, u0, v0, u1, v1);
}

void StretchSpriteFrame(Int n, Int frame, Int x, Int y, Int w, Int h) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  float u0, v0, u1, v1;
  if (!FrameRectangle(s, frame, u0, v0, u1, v1)) return;
  BindForDrawing(n);
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float right = fx + w + 0.1f, bottom = fy + h + 0.1f;
  const float corners[4][2] = {{fx, fy}, {right, fy}, {right, bottom}, {fx, bottom}};
  TexturedFan(corners, u0, v0, u1, v1);
}

void RotoZoomSpriteFrame(Int n, Int frame, Int x, Int y, Num angle, Num zoom) {
  if (!Ready()) return;
  const SpriteRecord& s = SpriteFor(n);
  float u0, v0, u1, v1;
  if (!FrameRectangle(s, frame, u0, v0, u1, v1)) return;
  BindForDrawing(n);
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
  TexturedFan(corners, u0 + hu, v0 + hv, u1 - hu, v1 - hv);
}

void DrawLine(Int x1, Int y1, Int x2, Int y2, Int colour) {
  if (!Ready()) return;
  DrawPrimitive(colour, [&] {
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    glBegin(GL_POINTS);  // the end pixel is always set
    glVertex2i(x2, y2);
    glEnd();
  });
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
  DrawPrimitive(colour, [&] {
    glBegin(GL_TRIANGLE_FAN);
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    glVertex2i(x + w, y);
    glVertex2i(x, y);
    glEnd();
  });
}

void SetPixel(Int x, Int y, Int colour) {
  if (!Ready()) return;
  DrawPrimitive(colour, [&] {
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
  });
}

Int GetPixel(Int x, Int y) {
  if (!Ready()) return 0;
  GLubyte rgba[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (engine->currentRenderTarget >= 0 && engine->currentRenderTarget < kRenderTargetCount) {
    const SpriteRecord& target = SpriteFor(engine->renderTargets[engine->currentRenderTarget].sprite);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glReadPixels(x, target.height - y - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    glReadBuffer(GL_BACK);
    glReadPixels(x, engine->height - y - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  return static_cast<Int>(rgba[0] | rgba[1] << 8 | rgba[2] << 16);
}

void SetViewport(Int x, Int y, Int w, Int h) {
  if (!Ready()) return;
  if (scene3d != nullptr) scene3d->EndShadowPass();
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
