// 2D drawing through the commands against the floor the renderer allows, as
// a compiled program, unpaced (LimitFrameRate(0)), side by side in one run:
// 2000 sprites (32 x 32), 2000 turned sprites and 6000 lines per frame. The
// floor is drawn by this program itself from one vertex array prepared in
// advance, with its GL state set once per frame: the same quads, and the same
// lines each followed by its one-pixel end segment. Each figure is frames per
// second over VANTREL_BENCH_SECONDS (6) seconds of frames taken in turn; the
// ratio is commands/floor.
//
// Then the same sprites and lines with the alpha mode switched before every
// command, opaque then translucent, as the demo does (0 / -0.5 for sprites, 0
// / -0.8 for lines); the sprites here are of a texture of alpha 255 (a
// sprite with partial alpha must be drawn apart). Their floor draws the same
// vertices in one call with blending on and the alpha in each vertex.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/texture_binder.h"
#include "vantrel.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kLines = 6000;
constexpr int kSpriteSize = 32;
constexpr Int kLineColour = 0xFFFF;

Num Duration() {
  const char* seconds = std::getenv("VANTREL_BENCH_SECONDS");
  return (seconds != nullptr ? std::atof(seconds) : 6.0) * 1000.0;
}

// The commands and their floor take turns frame by frame, each frame timed
// from its first draw to the end of its PresentFrame: a slow moment of the
// machine then weighs on both sides alike.
void Compare(const char* what, const std::function<void()>& commands, const std::function<void()>& floor) {
  const std::function<void()>* sides[2] = {&commands, &floor};
  for (int i = 0; i < 10; ++i) {
    (*sides[i % 2])();
    PresentFrame();
  }
  Num spent[2] = {0, 0};
  long frames[2] = {0, 0};
  const Num duration = Duration();
  const Num start = GetRunTime();
  for (int turn = 0; GetRunTime() - start < duration; turn ^= 1) {
    const Num before = GetRunTime();
    (*sides[turn])();
    PresentFrame();
    spent[turn] += GetRunTime() - before;
    ++frames[turn];
  }
  const double commandFps = frames[0] * 1000.0 / spent[0], floorFps = frames[1] * 1000.0 / spent[1];
  std::printf("%-24s commands %7.1f fps, floor %7.1f fps, ratio %.2f\n", what, commandFps, floorFps,
              commandFps / floorFps);
  std::fflush(stdout);
}

Int SpriteX(int i) { return (i * 37) % (640 - kSpriteSize); }
Int SpriteY(int i) { return (i * 53) % (480 - kSpriteSize); }
Num Angle(int i) { return i % 360; }
Int LineX1(int i) { return i % 640; }
Int LineY1(int i) { return (i * 7) % 480; }
Int LineX2(int i) { return (i * 13) % 640; }
Int LineY2(int i) { return (i * 3) % 480; }

// The floor: one vertex array filled once (position, texture coordinates and
// colour per vertex, the layout the batch streams), drawn with one call per
// frame after setting its state; the 2D reset of PresentFrame undoes that
// state, so it is set again every frame, as the batch must too.
struct Floor {
  std::vector<float> vertices;  // x, y, u, v, r, g, b, a

  void Add(float x, float y, float u, float v, const float (&rgba)[4]) {
    vertices.insert(vertices.end(), {x, y, u, v, rgba[0], rgba[1], rgba[2], rgba[3]});
  }
  // Two triangles per quad, the cheapest form for the rasteriser.
  void AddQuad(const float (&corners)[4][2], float u0, float v0, float u1, float v1) {
    static constexpr float kWhite[4] = {1, 1, 1, 1};
    AddQuad(corners, u0, v0, u1, v1, kWhite);
  }
  void AddQuad(const float (&corners)[4][2], float u0, float v0, float u1, float v1, const float (&rgba)[4]) {
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int k : {0, 1, 2, 0, 2, 3}) Add(corners[k][0], corners[k][1], uv[k][0], uv[k][1], rgba);
  }
  GLsizei Count() const { return static_cast<GLsizei>(vertices.size() / 8); }
  void Pointers(bool textured) const {
    constexpr GLsizei kStride = 8 * sizeof(float);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, kStride, vertices.data());
    glColorPointer(4, GL_FLOAT, kStride, vertices.data() + 4);
    if (textured) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, kStride, vertices.data() + 2);
    }
  }
  static void Unpoint() {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor4f(1, 1, 1, 1);
  }

  void DrawTextured(uint32_t texture) const {
    vnt::FlushDrawing();
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Pointers(true);
    glDrawArrays(GL_TRIANGLES, 0, Count());
    Unpoint();
    glDisable(GL_TEXTURE_2D);
    vnt::ForgetTextureState();  // the binding changed behind the binder's back
  }

  void DrawBlended(uint32_t texture) const {
    vnt::FlushDrawing();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    if (texture != 0) {
      DrawTextured(texture);
    } else {
      DrawLines();
    }
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
  }

  void DrawLines() const {
    vnt::FlushDrawing();
    glDisable(GL_ALPHA_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.375f, 0.375f, 0);
    Pointers(false);
    glDrawArrays(GL_LINES, 0, Count());
    Unpoint();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_ALPHA_TEST);
  }
};

}  // namespace

void ProgramMain() {
  LimitFrameRate(0);
  SetAlphaMode(0);
  vnt::PixelImage image;
  image.width = image.height = kSpriteSize;
  image.rgba.assign(kSpriteSize * kSpriteSize * 4, 200);
  vnt::PutImageInSlot(1, image, false);
  const vnt::SpriteRecord& s = vnt::engine->spriteTable[1];
  vnt::PixelImage opaqueImage;
  opaqueImage.width = opaqueImage.height = kSpriteSize;
  opaqueImage.rgba.assign(kSpriteSize * kSpriteSize * 4, 255);
  for (size_t i = 0; i < opaqueImage.rgba.size(); i += 4) opaqueImage.rgba[i + 1] = static_cast<uint8_t>(i / 4);
  vnt::PutImageInSlot(2, opaqueImage, false);
  const vnt::SpriteRecord& opaque = vnt::engine->spriteTable[2];

  Floor sprites;
  Floor turned;
  Floor lines;
  Floor switchedSprites;
  Floor switchedLines;
  for (int i = 0; i < kSprites; ++i) {
    const auto x = static_cast<float>(SpriteX(i)), y = static_cast<float>(SpriteY(i));
    const float corners[4][2] = {{x, y}, {x + kSpriteSize, y}, {x + kSpriteSize, y + kSpriteSize}, {x, y + kSpriteSize}};
    sprites.AddQuad(corners, 0, 0, s.uExtent, s.vExtent);
    const float alpha[4] = {1, 1, 1, i % 2 == 0 ? 1.0f : 0.5f};
    switchedSprites.AddQuad(corners, 0, 0, opaque.uExtent, opaque.vExtent, alpha);

    const double radians = Angle(i) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), sn = std::sin(radians), half = kSpriteSize / 2.0;
    const double cx = SpriteX(i) + half, cy = SpriteY(i) + half;
    const double local[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    float rotated[4][2];
    for (int k = 0; k < 4; ++k) {
      rotated[k][0] = static_cast<float>(cx + c * local[k][0] + sn * local[k][1]);
      rotated[k][1] = static_cast<float>(cy - sn * local[k][0] + c * local[k][1]);
    }
    const float tw = s.textureWidth, th = s.textureHeight;
    turned.AddQuad(rotated, 0.5f / tw, 0.5f / th, (s.width - 0.5f) / tw, (s.height - 0.5f) / th);
  }
  const float yellow[4] = {(kLineColour & 255) / 255.0f, ((kLineColour >> 8) & 255) / 255.0f,
                           ((kLineColour >> 16) & 255) / 255.0f, 1.0f};
  for (int i = 0; i < kLines; ++i) {
    const auto x2 = static_cast<float>(LineX2(i)), y2 = static_cast<float>(LineY2(i));
    lines.Add(static_cast<float>(LineX1(i)), static_cast<float>(LineY1(i)), 0, 0, yellow);
    lines.Add(x2, y2, 0, 0, yellow);
    lines.Add(x2, y2, 0, 0, yellow);  // the end pixel's segment
    lines.Add(x2 + 1.0f, y2, 0, 0, yellow);
    float switched[4] = {yellow[0], yellow[1], yellow[2], i % 2 == 0 ? 1.0f : 0.8f};
    switched[3] = static_cast<uint8_t>(255 * switched[3]) / 255.0f;  // the alpha as the commands pass it
    switchedLines.Add(static_cast<float>(LineX1(i)), static_cast<float>(LineY1(i)), 0, 0, switched);
    switchedLines.Add(x2, y2, 0, 0, switched);
    switchedLines.Add(x2, y2, 0, 0, switched);
    switchedLines.Add(x2 + 1.0f, y2, 0, 0, switched);
  }

  Compare(
      "2000 DrawSprite", [] { for (int i = 0; i < kSprites; ++i) DrawSprite(1, SpriteX(i), SpriteY(i)); },
      [&] { sprites.DrawTextured(s.texture); });
  Compare(
      "2000 DrawSpriteRotoZoom",
      [] { for (int i = 0; i < kSprites; ++i) DrawSpriteRotoZoom(1, SpriteX(i), SpriteY(i), Angle(i), 1.0); },
      [&] { turned.DrawTextured(s.texture); });
  Compare(
      "6000 DrawLine",
      [] { for (int i = 0; i < kLines; ++i) DrawLine(LineX1(i), LineY1(i), LineX2(i), LineY2(i), kLineColour); },
      [&] { lines.DrawLines(); });
  Compare(
      "2000 DrawSprite, switched",
      [] {
        for (int i = 0; i < kSprites; ++i) {
          SetAlphaMode(i % 2 == 0 ? 0 : -0.5);
          DrawSprite(2, SpriteX(i), SpriteY(i));
        }
        SetAlphaMode(0);
      },
      [&] { switchedSprites.DrawBlended(opaque.texture); });
  Compare(
      "6000 DrawLine, switched",
      [] {
        for (int i = 0; i < kLines; ++i) {
          SetAlphaMode(i % 2 == 0 ? 0 : -0.8);
          DrawLine(LineX1(i), LineY1(i), LineX2(i), LineY2(i), kLineColour);
        }
        SetAlphaMode(0);
      },
      [&] { switchedLines.DrawBlended(0); });
  EndProgram();
}
