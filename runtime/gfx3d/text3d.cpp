// Text of the current font at a 3D point: as quads facing the camera, or
// flat on the screen at the point's projection.
#include <vector>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/render_targets.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/text_output.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"

using namespace vnt;

namespace {

// The font sprite is a 16-column grid of glyph cells.
struct FontGrid {
  int rows;         // 8 (128 glyphs) or 16 (256 glyphs, image taller than wide)
  float du, dv;     // texture extent of one glyph cell
  float cellWidth;  // pixels
  float cellHeight;
};

// A 128×128 font is not tall: it has 8 rows with cells of 8×16 pixels, du = uExtent/16 and dv =
// vExtent/8.
FontGrid GridOf(const SpriteRecord& font) {
  const bool tall = font.width < font.height;
  FontGrid grid;
  grid.rows = tall ? 16 : 8;
  grid.du = font.uExtent / 16.0f;
  grid.dv = font.vExtent / static_cast<float>(grid.rows);
  grid.cellWidth = static_cast<float>(font.width) / 16.0f;
  grid.cellHeight = static_cast<float>(tall ? font.height / 16 : font.height / 8);
  return grid;
}

// Row 0 (m[0], m[4], m[8]) and row 1 of the column-major modelview give the camera's right and up
// directions in object space. Each glyph is a square quad whose side is cellWidth × size, laid
// left to right with its bottom edge on the point's level.
void Billboard(const DynString& text, const float point[3], float size, int fontSlot) {
  const SpriteRecord& font = engine->spriteTable[fontSlot];
  const FontGrid grid = GridOf(font);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const float side = grid.cellWidth * size;
  const float right[3] = {m[0] * side, m[4] * side, m[8] * side};
  const float up[3] = {m[1] * side, m[5] * side, m[9] * side};
  // The pen starts half the text's width to the left, so the string is centred on the point.
  const float half = static_cast<float>(text.length) / 2.0f;
  float pen[3] = {point[0] - right[0] * half, point[1] - right[1] * half, point[2] - right[2] * half};

  struct QuadVertex {
    float x, y, z, u, v;
  };
  std::vector<QuadVertex> quads;
  quads.reserve(4 * static_cast<size_t>(text.length));
  const int glyphs = grid.rows * 16;
  for (uint32_t i = 0; i < text.length; ++i) {
    // Bytes wrap by the glyph count: byte 200 in an 8-row font draws glyph 72.
    const int glyph = static_cast<uint8_t>(text.data[i]) % glyphs;
    const float u = static_cast<float>(glyph % 16) * grid.du;
    // Glyph 65 in an 8-row font lies in column 1, row 4, so v = (8 - 1 - 4) × dv = 3dv.
    const float v = static_cast<float>(grid.rows - 1 - glyph / 16) * grid.dv;  // rows from the texture's bottom
    const float next[3] = {pen[0] + right[0], pen[1] + right[1], pen[2] + right[2]};
    quads.push_back({pen[0], pen[1], pen[2], u, v});
    quads.push_back({next[0], next[1], next[2], u + grid.du, v});
    quads.push_back({next[0] + up[0], next[1] + up[1], next[2] + up[2], u + grid.du, v + grid.dv});
    quads.push_back({pen[0] + up[0], pen[1] + up[1], pen[2] + up[2], u, v + grid.dv});
    for (int k = 0; k < 3; ++k) pen[k] = next[k];
  }
  // Nearest filtering keeps texels of neighbouring glyphs in the grid from bleeding into the
  // cell's edges. The arrays point into `quads`, which outlives the draw call.
  BindSprites(*engine, fontSlot, -1);
  SetBoundTextureFilter(GL_NEAREST);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(QuadVertex), &quads[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), &quads[0].u);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads.size()));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// Projects the point by hand with the current projection, modelview and viewport, then draws 2D
// text in a pixel-sized orthographic projection whose y axis points down.
void OnScreen(const DynString& text, const float point[3], int fontSlot) {
  GLfloat projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  float eyePoint[4], clip[4];
  for (int r = 0; r < 4; ++r) {
    eyePoint[r] = modelview[r] * point[0] + modelview[4 + r] * point[1] + modelview[8 + r] * point[2] + modelview[12 + r];
  }
  for (int r = 0; r < 4; ++r) {
    clip[r] = projection[r] * eyePoint[0] + projection[4 + r] * eyePoint[1] + projection[8 + r] * eyePoint[2] +
              projection[12 + r] * eyePoint[3];
  }
  // A w of 0 cannot be divided through, so the text is not drawn.
  if (clip[3] == 0.0f) return;
  const float nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
  const float screenX = (nx + 1.0f) * static_cast<float>(viewport[2]) / 2.0f + static_cast<float>(viewport[0]);
  // Window y is flipped so the origin is at the top-left.
  const float screenY = static_cast<float>(viewport[3]) -
                        ((ny + 1.0f) * static_cast<float>(viewport[3]) / 2.0f + static_cast<float>(viewport[1]));
  const FontGrid grid = GridOf(engine->spriteTable[fontSlot]);

  Int width = 0, height = 0;
  TargetSize(*engine, width, height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // After the viewport offsets are removed, left and top are relative to the viewport. The text is
  // centred on the projected x, and its bottom edge lies on the projected y.
  const float left = screenX - grid.cellWidth * static_cast<float>(text.length) / 2.0f - static_cast<float>(viewport[0]);
  const float top = screenY - grid.cellHeight + static_cast<float>(viewport[1]);
  // DrawText takes the font number, so the slot base is subtracted.
  DrawText(*engine, fontSlot - kFontSlotBase, text, left, top, -nz);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

}  // namespace

// Nothing is drawn without a ready scene, with empty text, or when the current font has no image
// (width ≤ 0). Culling and lighting are switched off only for this call and re-enabled only if
// they were on, so the quads show whichever way they wind and are left unshaded.
void PrintText3D(const DynString& text, Num x, Num y, Num z, Num size) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr || text.length == 0) return;
  const int fontSlot = kFontSlotBase + engine->currentFont;
  if (engine->currentFont < 0 || engine->currentFont >= kFontCount || engine->spriteTable[fontSlot].width <= 0) return;
  const bool culling = glIsEnabled(GL_CULL_FACE) != GL_FALSE;
  const bool lighting = glIsEnabled(GL_LIGHTING) != GL_FALSE;
  if (culling) glDisable(GL_CULL_FACE);
  if (lighting) glDisable(GL_LIGHTING);
  const float point[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  // Any non-zero size, including a negative one, takes the billboard path.
  if (size != 0.0) {
    Billboard(text, point, static_cast<float>(size), fontSlot);
  } else {
    OnScreen(text, point, fontSlot);
  }
  if (culling) glEnable(GL_CULL_FACE);
  if (lighting) glEnable(GL_LIGHTING);
}
