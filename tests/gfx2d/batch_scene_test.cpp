// The 2D batch against plain immediate-mode GL: one scene that mixes every 2D
// command with state changes between them is drawn through the commands and
// again with glBegin/glEnd by the reference painter below; the two frames
// must agree pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/gl.h"
#include "base/runtime_state.h"
#include "gfx2d/draw_batch.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/texture_binder.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using vnt::engine;
using vnt::SpriteRecord;

// Colour that the reference draws with alpha 0, matched on its low 24 bits (see Primitive). It is
// invisible while blending is on and shows as a plain colour when blending is off, so lines and
// rectangles in it test both paths.
constexpr Int kKey = 0x8000FF;

// Draws through the runtime's commands.
struct Commands {
  // Each method forwards to the runtime command of the same meaning, so PaintScene and
  // PaintSwitchingScene can drive this painter and Immediate with identical calls.
  void AlphaMode(Num a) { SetAlphaMode(a); }
  void Smoothing(Int on) { SetSmoothing(on); }
  void Sprite(Int n, Int x, Int y) { DrawSprite(n, x, y); }
  void Stretched(Int n, Int x, Int y, Int w, Int h) { DrawSpriteStretched(n, x, y, w, h); }
  void Zoomed(Int n, Int x, Int y, Num sx, Num sy) { DrawSpriteZoomed(n, x, y, sx, sy); }
  void RotoZoom(Int n, Int x, Int y, Num angle, Num zoom) { DrawSpriteRotoZoom(n, x, y, angle, zoom); }
  void Frame(Int n, Int k, Int x, Int y) { DrawSpriteFrame(n, k, x, y); }
  void StretchFrame(Int n, Int k, Int x, Int y, Int w, Int h) { StretchSpriteFrame(n, k, x, y, w, h); }
  void RotoZoomFrame(Int n, Int k, Int x, Int y, Num a, Num z) { RotoZoomSpriteFrame(n, k, x, y, a, z); }
  void Line(Int x1, Int y1, Int x2, Int y2, Int c) { DrawLine(x1, y1, x2, y2, c); }
  void Rect(Int x, Int y, Int w, Int h, Int c) { DrawRect(x, y, w, h, c); }
  void Pixel(Int x, Int y, Int c) { SetPixel(x, y, c); }
  Int Read(Int x, Int y) { return GetPixel(x, y); }
  void Viewport(Int x, Int y, Int w, Int h) { SetViewport(x, y, w, h); }
  // Each vertex holds x, y, u, v and colour, in that order. StartPolygon mode 0 is the one the
  // reference reproduces as a single triangle fan.
  void Polygon(Int n, const std::vector<std::array<Num, 5>>& vertices) {
    StartPolygon(n, 0);
    for (const auto& v : vertices) AddPolygonVertex(v[0], v[1], v[2], v[3], static_cast<Int>(v[4]));
    EndPolygon();
  }
};

// Draws each command at once with glBegin/glEnd, setting every state itself.
struct Immediate {
  // Mirrors the alpha the runtime keeps. AlphaMode sets it, and Primitive and Polygon put it into
  // the vertex colour; a viewport change puts it back to 1.
  float alpha = 1.0f;
  // Chooses the texture filter at the next Bind: 0 gives GL_NEAREST, anything else GL_LINEAR.
  Int smoothing = 1;

  // No range check. The scenes only pass sprite numbers 1 to 6, all loaded in SetUp.
  static const SpriteRecord& Record(Int n) { return engine->spriteTable[n]; }

  // Sets wrap and filter on every draw, because the reference keeps no record of earlier texture
  // state. Stretched overrides the wrap mode after this call.
  void Bind(Int n) {
    glBindTexture(GL_TEXTURE_2D, Record(n).texture);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint filter = smoothing != 0 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  // Corners go top-left, top-right, bottom-right, bottom-left on screen. The first corner takes
  // v1, the upper texture row, because the texture holds the image bottom-up (FrameRect computes v
  // the same way).
  static void Fan(const float (&corners)[4][2], float u0, float v0, float u1, float v1) {
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(uv[i][0], uv[i][1]);
      glVertex2f(corners[i][0], corners[i][1]);
    }
    glEnd();
  }
  // Same corner and texture mapping as Fan, but with integer vertices as one GL_QUADS.
  static void Quad(Int x, Int y, Int w, Int h, float u0, float v0, float u1, float v1) {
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
  // Returns false, drawing nothing, until a frame size is set. Frames run left to right, then
  // down. Sheet 3 (32 x 16, frames 8 x 8) has 4 columns, so k = 5 is column 1, row 1: u0 = 8 /
  // textureWidth and v0 = (16 - 16) / textureHeight = 0. A frame wider than the sprite gives 0
  // columns, so it uses column k and row 0.
  static bool FrameRect(const SpriteRecord& s, Int k, float& u0, float& v0, float& u1, float& v1) {
    if (s.frameWidth == 0 || s.frameHeight == 0) return false;
    const int columns = s.width / s.frameWidth;
    const int column = columns != 0 ? k % columns : k, row = columns != 0 ? k / columns : 0;
    u0 = static_cast<float>(column) * s.frameWidth / s.textureWidth;
    u1 = u0 + static_cast<float>(s.frameWidth) / s.textureWidth;
    v0 = static_cast<float>(s.height - s.frameHeight * (row + 1)) / s.textureHeight;
    v1 = v0 + static_cast<float>(s.frameHeight) / s.textureHeight;
    return true;
  }
  // Untextured draw. The colour's low byte is red, the next green, the next blue. The projection
  // is shifted by 0.375 of a pixel so integer lines and points land on the intended pixels.
  // Afterwards the current colour goes back to white at the current alpha and the alpha test comes
  // back on, which the textured draws rely on.
  template <typename Draw>
  void Primitive(Int c, Draw draw) {
    glDisable(GL_ALPHA_TEST);
    const bool keyed = (c & 0xFFFFFF) == (kKey & 0xFFFFFF);
    glDisable(GL_TEXTURE_2D);
    glColor4ub(static_cast<GLubyte>(c), static_cast<GLubyte>(c >> 8), static_cast<GLubyte>(c >> 16),
               static_cast<GLubyte>(keyed ? 0 : static_cast<int>(255 * alpha)));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.375f, 0.375f, 0);
    draw();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, alpha);
    glEnable(GL_ALPHA_TEST);
  }

  // Mode 0 is opaque: no blending, alpha test on, alpha 1. A negative mode blends with
  // one-minus-source-alpha, and a positive mode adds. The magnitude is the alpha, clamped to 1. So
  // -0.5 blends at 0.5, -3 blends at 1, and 2 adds at 1.
  void AlphaMode(Num a) {
    float f = static_cast<float>(a);
    glEnable(GL_BLEND);
    if (f == 0.0f) {
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      f = 1.0f;
    } else {
      glDisable(GL_ALPHA_TEST);
      glBlendFunc(GL_SRC_ALPHA, f < 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
      f = std::fabs(f);
    }
    alpha = std::min(f, 1.0f);
    glColor4f(1, 1, 1, alpha);
  }
  // Stored as 0 or 1. It only takes effect when Bind next runs.
  void Smoothing(Int on) { smoothing = on != 0; }
  // Draws at the sprite's pixel size. uExtent and vExtent are the part of a possibly padded
  // texture that the image fills.
  void Sprite(Int n, Int x, Int y) {
    Bind(n);
    Quad(x, y, Record(n).width, Record(n).height, 0, 0, Record(n).uExtent, Record(n).vExtent);
  }
  // Clamping after Bind keeps scaled edges from sampling the opposite side through repeat. The
  // scenes pass negative widths and heights too, which turn the corners over.
  void Stretched(Int n, Int x, Int y, Int w, Int h) {
    Bind(n);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float corners[4][2] = {{fx, fy}, {fx + w, fy}, {fx + w, fy + h}, {fx, fy + h}};
    Fan(corners, 0, 0, Record(n).uExtent, Record(n).vExtent);
  }
  // Keeps the sprite's centre. A 16-wide sprite zoomed by 2 becomes 32 wide and starts 8 pixels
  // further left. std::lround rounds halves away from zero.
  void Zoomed(Int n, Int x, Int y, Num sx, Num sy) {
    const SpriteRecord& s = Record(n);
    const Num w = s.width * sx, h = s.height * sy;
    Stretched(n, static_cast<Int>(std::lround(x - (w - s.width) / 2)),
              static_cast<Int>(std::lround(y - (h - s.height) / 2)), static_cast<Int>(std::lround(w)),
              static_cast<Int>(std::lround(h)));
  }
  // Rotates on the current matrix, which Primitive always leaves as the modelview. The centre uses
  // integer halves of the sprite size. The texture coordinates are inset by half a texel on each
  // side and run to the sprite's own size rather than to uExtent.
  void RotoZoom(Int n, Int x, Int y, Num angle, Num zoom) {
    const SpriteRecord& s = Record(n);
    Bind(n);
    const float hw = static_cast<float>(s.width * zoom / 2), hh = static_cast<float>(s.height * zoom / 2);
    const float tw = s.textureWidth, th = s.textureHeight;
    glPushMatrix();
    glTranslatef(static_cast<float>(x + s.width / 2), static_cast<float>(y + s.height / 2), 0);
    glRotatef(static_cast<float>(angle), 0, 0, -1);
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Fan(corners, 0.5f / tw, 0.5f / th, (s.width - 0.5f) / tw, (s.height - 0.5f) / th);
    glPopMatrix();
  }
  // Draws one frame at its own size, or nothing while the frame size is unset.
  void Frame(Int n, Int k, Int x, Int y) {
    float u0, v0, u1, v1;
    if (!FrameRect(Record(n), k, u0, v0, u1, v1)) return;
    Bind(n);
    Quad(x, y, Record(n).frameWidth, Record(n).frameHeight, u0, v0, u1, v1);
  }
  // The right and bottom edges stick out by 0.1 of a pixel. The frames are compared pixel for
  // pixel, so this geometry is part of what must match the batch.
  void StretchFrame(Int n, Int k, Int x, Int y, Int w, Int h) {
    float u0, v0, u1, v1;
    if (!FrameRect(Record(n), k, u0, v0, u1, v1)) return;
    Bind(n);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float r = fx + w + 0.1f, b = fy + h + 0.1f;
    const float corners[4][2] = {{fx, fy}, {r, fy}, {r, b}, {fx, b}};
    Fan(corners, u0, v0, u1, v1);
  }
  // Turns the corners on the CPU in double precision. 0.017453292 converts degrees to radians. At
  // 90 degrees (c = 0, sn = 1) the offset (-a, -b) lands at (cx - b, cy + a). Half a texel is
  // trimmed inside the frame's rectangle so no neighbouring frame is sampled.
  void RotoZoomFrame(Int n, Int k, Int x, Int y, Num angle, Num zoom) {
    const SpriteRecord& s = Record(n);
    float u0, v0, u1, v1;
    if (!FrameRect(s, k, u0, v0, u1, v1)) return;
    Bind(n);
    const double cx = x + s.frameWidth / 2, cy = y + s.frameHeight / 2;
    const double a = s.frameWidth * zoom / 2, b = s.frameHeight * zoom / 2;
    const double rad = angle * 0.017453292, c = std::cos(rad), sn = std::sin(rad);
    const double offsets[4][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    float corners[4][2];
    for (int i = 0; i < 4; ++i) {
      corners[i][0] = static_cast<float>(cx + offsets[i][0] * c + offsets[i][1] * sn);
      corners[i][1] = static_cast<float>(cy - offsets[i][0] * sn + offsets[i][1] * c);
    }
    const float hu = 0.5f / s.textureWidth, hv = 0.5f / s.textureHeight;
    Fan(corners, u0 + hu, v0 + hv, u1 - hu, v1 - hv);
  }
  // GL_LINES leaves out the last pixel of a line, so the end point is drawn again. That makes a
  // line from 200 to 209 light 10 pixels, and a zero-length line light one.
  void Line(Int x1, Int y1, Int x2, Int y2, Int c) {
    Primitive(c, [&] {
      glBegin(GL_LINES);
      glVertex2i(x1, y1);
      glVertex2i(x2, y2);
      glEnd();
      glBegin(GL_POINTS);
      glVertex2i(x2, y2);
      glEnd();
    });
  }
  // A negative size is flipped about the given corner. DrawRect(10, 10, -5, 3) becomes x = 6, w =
  // 5, covering columns 6 to 10.
  void Rect(Int x, Int y, Int w, Int h, Int c) {
    if (w < 0) x += w + 1, w = -w;
    if (h < 0) y += h + 1, h = -h;
    Primitive(c, [&] {
      glBegin(GL_TRIANGLE_FAN);
      glVertex2i(x, y + h);
      glVertex2i(x + w, y + h);
      glVertex2i(x + w, y);
      glVertex2i(x, y);
      glEnd();
    });
  }
  void Pixel(Int x, Int y, Int c) {
    Primitive(c, [&] {
      glBegin(GL_POINTS);
      glVertex2i(x, y);
      glEnd();
    });
  }
  // GL rows count from the bottom, so y is flipped. The result packs red low, the same encoding
  // GetPixel returns.
  Int Read(Int x, Int y) {
    GLubyte p[4] = {};
    glReadPixels(x, engine->height - y - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  // The reference's own alpha and smoothing go back to their defaults. PaintScene sets both again
  // at the start of the round that follows.
  void Viewport(Int x, Int y, Int w, Int h) {
    vnt::ForgetTextureState();  // this painter bound textures behind the binder's back
    vnt::Setup2DProjection(*engine, x, y, w, h);
    alpha = 1.0f;
    smoothing = 1;
  }
  // Per-vertex colours are sent only when the alpha is not 1 or some vertex is not white. Smooth
  // shading and dithering are on just for that draw. v counts image rows from the top, so it is
  // flipped against the sprite height.
  void Polygon(Int n, const std::vector<std::array<Num, 5>>& vertices) {
    const SpriteRecord& s = Record(n);
    Bind(n);
    bool colours = alpha != 1.0f;
    for (const auto& v : vertices) colours = colours || static_cast<Int>(v[4]) != 0xFFFFFF;
    if (colours) {
      glEnable(GL_DITHER);
      glShadeModel(GL_SMOOTH);
    }
    glBegin(GL_TRIANGLE_FAN);
    for (const auto& v : vertices) {
      const Int c = static_cast<Int>(v[4]);
      const auto a = static_cast<GLubyte>(alpha != 1.0f ? static_cast<int>(255 * alpha) : 255);
      if (colours) glColor4ub(static_cast<GLubyte>(c), static_cast<GLubyte>(c >> 8), static_cast<GLubyte>(c >> 16), a);
      glTexCoord2f(static_cast<float>(v[2]) / s.textureWidth, static_cast<float>(s.height - v[3]) / s.textureHeight);
      glVertex2f(static_cast<float>(v[0]), static_cast<float>(v[1]));
    }
    glEnd();
    if (colours) {
      glColor4f(1, 1, 1, alpha);
      glShadeModel(GL_FLAT);
      glDisable(GL_DITHER);
    }
  }
};

// Every 2D command in six rounds of alpha mode and smoothing, two sprites
// taking turns, colour-key lines, a viewport change, polygons, and pixel
// reads in the middle (returned).
template <typename Painter>
std::vector<Int> PaintScene(Painter& p) {
  // A linear congruential generator that drops the low 8 bits. Both painters start from the same
  // seed and make the same calls, so they draw the same scene.
  uint32_t seed = 2026;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  const Int palette[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0x123456, kKey, 0x808080};
  // In order: opaque, translucent at 1, translucent at 0.5, additive at 0.5, additive at 1,
  // translucent at 0.3.
  const Num modes[] = {0, -1, -0.5, 0.5, 1, -0.3};
  std::vector<Int> readings;
  for (int round = 0; round < 6; ++round) {
    p.AlphaMode(modes[round]);
    // Filtering alternates: off in even rounds, on in odd ones.
    p.Smoothing(round % 2);
    for (int i = 0; i < 120; ++i) {
      // Sprites 1 and 2 take turns. x runs from -10 to 609 and y from -10 to 449, so some draws
      // are clipped at the edges.
      const Int n = 1 + i % 2, x = next(620) - 10, y = next(460) - 10, c = palette[next(6)];
      switch (next(12)) {
        case 0: p.Sprite(n, x, y); break;
        case 1: p.Stretched(n, x, y, next(70) - 10, next(70) - 10); break;
        case 2: p.Zoomed(n, x, y, 0.3 + next(30) / 10.0, 0.3 + next(30) / 10.0); break;
        case 3: p.RotoZoom(n, x, y, next(720) - 360 + next(100) / 100.0, 0.4 + next(25) / 10.0); break;
        case 4: p.Frame(3, next(8), x, y); break;
        case 5: p.StretchFrame(3, next(8), x, y, next(40), next(40)); break;
        case 6: p.RotoZoomFrame(3, next(8), x, y, next(360) + 0.5, 0.5 + next(20) / 10.0); break;
        case 7: p.Line(x, y, next(640), next(480), c); break;
        case 8: p.Line(x, y, x + next(5) - 2, y + next(5) - 2, c); break;  // short and zero-length
        case 9: p.Rect(x, y, next(80) - 40, next(80) - 40, c); break;
        case 10: p.Pixel(x, y, c); break;
        default: p.Line(x, y, x + next(60), y + next(3), kKey); break;  // invisible when blending
      }
      // Three reads per round, 18 in all. The batched painter must draw what is pending before it
      // reads.
      if (i % 40 == 39) readings.push_back(p.Read(next(640), next(480)));
    }
    // Drawn in round 1, where the alpha is 1. The reference therefore uses vertex colours only
    // because some vertices are not white.
    if (round == 1) p.Polygon(2, {{300, 200, 0, 0, 0xFFFFFF}, {360, 210, 16, 0, 0x00FF00},
                                  {350, 280, 16, 16, 0x0000FF}, {290, 260, 0, 16, 0xFFFFFF}});
    // A viewport that is not the whole screen for rounds 3 and 4. Round 4 ends by going back to
    // Viewport(0, 0, 0, 0), the same call Restart makes.
    if (round == 2) p.Viewport(40, 30, 400, 300);
    if (round == 4) p.Viewport(0, 0, 0, 0);
  }
  return readings;
}

// The alpha mode switched before nearly every command, as programs do:
// opaque, translucent and now and then additive, over sprites whose textures
// hold alpha 255 only (4), alphas 0 and 255 (5, 6: keyed and non-square, so
// with transparent padding), partial alpha (2), under both filters, and
// lines, points and rectangles, some in the key colour.
template <typename Painter>
void PaintSwitchingScene(Painter& p) {
  // Same generator as PaintScene with a different seed, so the two scenes differ.
  uint32_t seed = 77;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  const Int palette[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0x123456, kKey, 0x808080};
  // Sprites 4 and 5 are listed twice, so they are picked twice as often.
  const Int sprites[] = {4, 5, 6, 2, 4, 5};
  for (int round = 0; round < 4; ++round) {
    p.Smoothing(round % 2);
    for (int i = 0; i < 300; ++i) {
      const int pick = next(20);
      // Out of 20 picks: 9 opaque, 8 translucent at 0.5 to 0.8, 2 translucent at 1, and 1 additive
      // at 0.6.
      p.AlphaMode(pick < 9 ? 0.0 : pick < 17 ? -0.5 - next(4) / 10.0 : pick < 19 ? -1.0 : 0.6);
      const Int n = sprites[next(6)], x = next(620) - 10, y = next(460) - 10, c = palette[next(6)];
      switch (next(8)) {
        case 0: case 1: p.Sprite(n, x, y); break;
        case 2: p.RotoZoom(n, x, y, next(360) + 0.25, 0.5 + next(20) / 10.0); break;
        case 3: p.Stretched(n, x, y, next(60) + 1, next(60) + 1); break;
        case 4: case 5: p.Line(x, y, next(640), next(480), c); break;
        case 6: p.Rect(x, y, next(40) - 20, next(40) - 20, c); break;
        default: p.Pixel(x, y, c); break;
      }
    }
  }
}

class BatchScene : public vnt::test::GLEngineTest {
 protected:
  // Loads sprites 1 to 6 for every test in this fixture. Sheet 3 is split into 8 x 8 frames only
  // after all the loads.
  void SetUp() override {
    GLEngineTest::SetUp();
    // Two sprites with see-through corners in the colour key, and a sheet of 4 x 2 frames.
    auto a = vnt::test::SolidImage(16, 16, 200, 40, 40);
    // Sprite 2 has a partial alpha of 160, which makes it the Mixed case checked in the second
    // test.
    auto b = vnt::test::SolidImage(24, 10, 40, 200, 90, 160);
    auto sheet = vnt::test::SolidImage(32, 16, 0, 0, 0);
    // One loop covers all three images. The size conditions keep each Set inside its own image.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        if (x < 16 && y < 16 && (x + y) % 5 == 0) a.Set(x, y, 128, 0, 255);
        if (x < 24 && y < 10 && x % 7 == 0) b.Set(x, y, 250, 250, 10, 255);
        // The uint8_t casts wrap x * y, which reaches 465.
        sheet.Set(x, y, static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 16), static_cast<uint8_t>(x * y));
      }
    LoadSprite(File("a.png", vnt::test::PngBytes(a, 4)).c_str(), 1);
    LoadSprite(File("b.png", vnt::test::PngBytes(b, 4)).c_str(), 2);
    LoadSprite(File("sheet.png", vnt::test::PngBytes(sheet, 4)).c_str(), 3);
    // Alpha 255 throughout (a square power of two: no padding), keyed RGB
    // (alphas 0 and 255, padded), and RGBA with alphas 0 and 255 only.
    auto opaque = vnt::test::SolidImage(16, 16, 20, 90, 200);
    auto keyed = vnt::test::SolidImage(20, 12, 230, 120, 30);
    auto binary = vnt::test::SolidImage(16, 16, 90, 220, 90);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) {
        if (x < 16) opaque.Set(x, y, static_cast<uint8_t>(x * 15), 90, static_cast<uint8_t>(y * 15));
        if (y < 12 && (x * y) % 7 == 0) keyed.Set(x, y, 128, 0, 255);
        if (x < 16 && (x + 2 * y) % 5 == 0) binary.Set(x, y, 0, 0, 0, 0);
      }
    LoadSprite(File("opaque.png", vnt::test::PngBytes(opaque, 4)).c_str(), 4);
    // Loaded with 3 channels where the others use 4; this is the keyed RGB image.
    LoadSprite(File("keyed.png", vnt::test::PngBytes(keyed, 3)).c_str(), 5);
    LoadSprite(File("binary.png", vnt::test::PngBytes(binary, 4)).c_str(), 6);
    // Checked once, after all six loads.
    ASSERT_EQ(errorCode, 0);
    SetSpriteFrameSize(3, 8, 8);
  }

  // Draws whatever is still pending in the batch and waits for GL before reading the whole back
  // buffer. Rows come bottom-up, four bytes per pixel, with no row padding because of the pack
  // alignment.
  static std::vector<uint8_t> Frame() {
    vnt::FlushDrawing();
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(engine->width) * engine->height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, engine->width, engine->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // Forgets remembered texture bindings, restores the full-screen projection and clears. The clear
  // leaves red 0x10, green 0x20 and blue 0x30, the bytes the first test counts as unlit.
  static void Restart() {
    vnt::ForgetTextureState();
    vnt::Setup2DProjection(*engine, 0, 0, 0, 0);
    vnt::ClearToColor(*engine, 0x302010);
  }
};

TEST_F(BatchScene, EveryCommandMatchesImmediateModePixelForPixel) {
  Restart();
  Commands commands;
  const std::vector<Int> batchedReadings = PaintScene(commands);
  const std::vector<uint8_t> batched = Frame();

  Restart();
  Immediate immediate;
  const std::vector<Int> referenceReadings = PaintScene(immediate);
  const std::vector<uint8_t> reference = Frame();
  // Leaves a cleared screen and fresh binder state behind.
  Restart();

  EXPECT_EQ(batchedReadings, referenceReadings) << "GetPixel in the middle sees what was drawn before it";
  ASSERT_EQ(batched.size(), reference.size());
  int different = 0, lit = 0, firstX = -1, firstY = -1;
  // Compares red, green and blue only. The second test compares alpha as well.
  for (size_t i = 0; i < batched.size(); i += 4) {
    const bool same = batched[i] == reference[i] && batched[i + 1] == reference[i + 1] &&
                      batched[i + 2] == reference[i + 2];
    lit += reference[i] != 0x10 || reference[i + 1] != 0x20 || reference[i + 2] != 0x30;
    // Records only the first mismatch. Its row is flipped back to screen coordinates for the
    // message.
    if (!same && different++ == 0) {
      firstX = static_cast<int>(i / 4) % engine->width;
      firstY = engine->height - 1 - static_cast<int>(i / 4) / engine->width;
    }
  }
  EXPECT_EQ(different, 0) << "first difference at (" << firstX << ", " << firstY << ")";
  // At least 76800 pixels must differ from the background, so matching two empty frames cannot
  // pass.
  EXPECT_GT(lit, 640 * 480 / 4) << "the scene covers a good part of the frame";
}

TEST_F(BatchScene, AlphaSwitchesPerCommandMatchImmediateModePixelForPixel) {
  // The textures must be classed as the scene expects before its mixture of cases means anything.
  EXPECT_EQ(engine->spriteTable[4].textureAlpha, vnt::TextureAlpha::Opaque);
  EXPECT_EQ(engine->spriteTable[5].textureAlpha, vnt::TextureAlpha::Binary);
  EXPECT_EQ(engine->spriteTable[6].textureAlpha, vnt::TextureAlpha::Binary);
  EXPECT_EQ(engine->spriteTable[2].textureAlpha, vnt::TextureAlpha::Mixed);
  Restart();
  Commands commands;
  PaintSwitchingScene(commands);
  const std::vector<uint8_t> batched = Frame();
  Restart();
  Immediate immediate;
  PaintSwitchingScene(immediate);
  const std::vector<uint8_t> reference = Frame();
  Restart();

  ASSERT_EQ(batched.size(), reference.size());
  int different = 0, firstX = -1, firstY = -1;
  for (size_t i = 0; i < batched.size(); i += 4) {
    const bool same = batched[i] == reference[i] && batched[i + 1] == reference[i + 1] &&
                      batched[i + 2] == reference[i + 2] && batched[i + 3] == reference[i + 3];
    if (!same && different++ == 0) {
      firstX = static_cast<int>(i / 4) % engine->width;
      firstY = engine->height - 1 - static_cast<int>(i / 4) / engine->width;
    }
  }
  EXPECT_EQ(different, 0) << "first difference (colour or alpha) at (" << firstX << ", " << firstY << ")";
}

// Opaque commands whose pixels blending would not change join the
// translucent run around them; the others still end it.
TEST_F(BatchScene, AlphaSwitchesJoinOneRunWhereThePixelsAllowIt) {
  // Each line adds 4 vertices, so 50 lines give 200. These counts hold only while nothing flushes
  // the batch.
  Restart();
  SetSmoothing(1);
  for (int i = 0; i < 50; ++i) {
    SetAlphaMode(i % 2 == 0 ? 0 : -0.8);
    DrawLine(i, 10, i + 40, 90, 0x00FFFF);
  }
  EXPECT_EQ(engine->batch.PendingVertices(), 200u) << "opaque and translucent lines in one run";
  for (int i = 0; i < 20; ++i) {
    SetAlphaMode(i % 2 == 0 ? 0 : -0.5);
    // Each sprite adds 6 vertices. The first sprite flushes the line run, leaving 20 sprites, 120
    // vertices, in one run.
    DrawSprite(4, 10 * i, 200);
  }
  EXPECT_EQ(engine->batch.PendingVertices(), 120u) << "a texture of alpha 255 joins under filtering";
  SetSmoothing(0);
  for (int i = 0; i < 20; ++i) {
    SetAlphaMode(i % 2 == 0 ? 0 : -0.5);
    DrawSprite(5, 10 * i, 250);
  }
  EXPECT_EQ(engine->batch.PendingVertices(), 120u) << "alphas 0 and 255 join unfiltered";

  // A translucent command of the same kind, then an opaque one whose pixels
  // blending would change: the run is drawn and a new one starts.
  struct Breaker {
    const char* what;
    // All three breakers run with filtering on.
    Int smoothing;
    void (*translucent)();
    void (*opaque)();
  };
  const Breaker breakers[] = {
      {"a line in the key colour", 1, [] { DrawLine(1, 1, 60, 60, 0x00FFFF); }, [] { DrawLine(0, 0, 50, 50, kKey); }},
      {"partial alpha", 1, [] { DrawSprite(2, 1, 1); }, [] { DrawSprite(2, 5, 5); }},
      {"alphas 0 and 255 filtered", 1, [] { DrawSprite(5, 1, 1); }, [] { DrawSprite(5, 5, 5); }},
  };
  for (const Breaker& b : breakers) {
    SetSmoothing(b.smoothing);
    SetAlphaMode(-0.5);
    b.translucent();
    SetAlphaMode(0);
    b.opaque();
    // The first breaker is identified by its function pointer. After the flush only the opaque
    // command is pending: 4 vertices for a line, 6 for a sprite.
    EXPECT_EQ(engine->batch.PendingVertices(), b.opaque == breakers[0].opaque ? 4u : 6u)
        << b.what << " starts a run of its own";
  }
  SetAlphaMode(-0.5);
  DrawLine(1, 1, 60, 60, 0x00FFFF);
  SetAlphaMode(1);
  DrawLine(1, 1, 60, 60, 0x00FFFF);
  // Only the additive line is pending. The translucent line before it was flushed.
  EXPECT_EQ(engine->batch.PendingVertices(), 4u) << "the additive mode starts a run of its own";
  // Back to opaque and filtered.
  SetAlphaMode(0);
  SetSmoothing(1);
  Restart();
}

TEST_F(BatchScene, PendingDrawingIsSeenByEveryReader) {
  Restart();
  DrawRect(10, 10, 4, 4, 0x00FF00);
  EXPECT_EQ(GetPixel(12, 12), 0x00FF00) << "GetPixel right after DrawRect";
  DrawLine(100, 100, 120, 100, 0x0000FF);
  // SetRect was flushed by GetPixel above, so only the line's 4 vertices wait.
  EXPECT_EQ(engine->batch.PendingVertices(), 4u) << "the line waits in the batch";
  SetViewport(0, 0, 0, 0);
  EXPECT_EQ(engine->batch.PendingVertices(), 0u) << "a viewport change draws it first";
  // Checks the last pixel of the line, the one GL_LINES alone would leave out.
  EXPECT_EQ(GetPixel(120, 100), 0x0000FF) << "with its end pixel";

  // Lines of one colour and sprites of one texture go out in one run each.
  for (int i = 0; i < 50; ++i) DrawLine(i, 200, i + 30, 260, 0xFFFFFF);
  EXPECT_EQ(engine->batch.PendingVertices(), 200u);
  for (int i = 0; i < 10; ++i) DrawSprite(1, 300 + i, 300);
  EXPECT_EQ(engine->batch.PendingVertices(), 60u) << "the sprite run replaced the line run";

  // The alpha mode reaches GL at the next flush, not before.
  SetAlphaMode(-0.5);
  vnt::FlushDrawing();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint destination = 0;
  glGetIntegerv(GL_BLEND_DST, &destination);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[3], 0.5f) << "the current colour is white at the current alpha";
  SetAlphaMode(0);
  Restart();
}

// The binder remembers what is bound. Loading a sprite binds its new texture
// behind the binder's back; a polygon textured with the sprite bound before
// must still get that sprite's texture, not the new one.
TEST_F(BatchScene, TextureBoundByALoadIsNotTakenForTheOldOne) {
  Restart();
  // Replaces sprite 5 with a red 8 x 8 image. DrawSprite then leaves the binder remembering that
  // texture.
  LoadSprite(File("red.png", vnt::test::PngBytes(vnt::test::SolidImage(8, 8, 255, 0, 0), 3)).c_str(), 5);
  DrawSprite(5, 0, 0);
  // Loading sprite 6 binds its green texture directly in GL, without the binder knowing.
  LoadSprite(File("green.png", vnt::test::PngBytes(vnt::test::SolidImage(8, 8, 0, 255, 0), 3)).c_str(), 6);
  StartPolygon(5, 0);
  AddPolygonVertex(100, 100, 0, 0, 0xFFFFFF);
  AddPolygonVertex(120, 100, 8, 0, 0xFFFFFF);
  AddPolygonVertex(120, 120, 8, 8, 0xFFFFFF);
  AddPolygonVertex(100, 120, 0, 8, 0xFFFFFF);
  EndPolygon();
  // The polygon must show sprite 5's red. Reading the pixel also shows that the sprite drawn
  // before the second load used red, not green.
  EXPECT_EQ(Pixel(110, 110), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(4, 4), (std::array<int, 3>{255, 0, 0}));
  Restart();
}

}  // namespace
