/*
 * Draws a byte string as one triangle strip of glyph cells taken from a font slot's texture,
 * outside the 2D batch. Pending batched drawing is flushed first, the font is then bound, and the
 * cell quads are built in the engine's reusable vertex array. PrintText forwards to it with the
 * current font at depth 0.
 */
#include "gfx2d/text_output.h"

#include <cmath>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

void DrawText(OpenGLZezazaza& engine, Int font, const DynString& text, Num x, Num y, Num z) {
  if (text.length == 0 || font < 0 || font >= kFontCount) return;
  FlushDrawing(engine);
  const int slot = kFontSlotBase + font;
  BindSprites(engine, slot, -1);
  SetBoundTextureFilter(GL_NEAREST);  // fonts keep their pixels sharp

  const SpriteRecord& s = engine.spriteTable[slot];
  // Example: a 128 x 256 font image is tall, so its cells are 8 x 16 pixels and it holds 256
  // glyphs; a 256 x 128 image gives 16 x 16 cells and 128 glyphs.
  const bool tall = s.width < s.height;  // 256 glyphs in 16 rows, else 128 in 8
  const int rows = tall ? 16 : 8;
  const float cw = static_cast<float>(s.width >> 4);
  const float ch = static_cast<float>(tall ? s.height >> 4 : s.height >> 3);
  const float du = s.uExtent / 16.0f, dv = s.vExtent / static_cast<float>(rows);
  const int glyphs = tall ? 256 : 128;

  TextVertexArray& array = engine.textVertices;
  array.Ensure(4 * static_cast<size_t>(text.length));
  array.vertices.clear();
  float penX = static_cast<float>(std::ceil(x));
  const float penY = static_cast<float>(std::ceil(y)), depth = static_cast<float>(z);
  for (uint32_t i = 0; i < text.length; ++i) {
    // Bytes past the glyph count wrap around: byte 200 in a 128-glyph font draws glyph 72, which
    // is column 8 of row 4.
    const int glyph = static_cast<uint8_t>(text.data[i]) % glyphs;
    const float u = static_cast<float>(glyph & 15) * du;
    const float v = static_cast<float>((rows - 1) - (glyph >> 4)) * dv;  // rows counted from the texture's bottom
    // The cell's lower edge (penY + ch) takes the lower v.
    array.vertices.push_back({penX, penY + ch, depth, u, v});
    array.vertices.push_back({penX, penY, depth, u, v + dv});
    array.vertices.push_back({penX + cw, penY + ch, depth, u + du, v});
    array.vertices.push_back({penX + cw, penY, depth, u + du, v + dv});
    penX += cw;
  }
  // One strip: the joins between cells are degenerate triangles.
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(TextVertex), &array.vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &array.vertices[0].u);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(array.vertices.size()));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace vnt

void PrintText(const DynString& text, Num x, Num y) {
  if (vnt::engine != nullptr) vnt::DrawText(*vnt::engine, vnt::engine->currentFont, text, x, y, 0.0);
}
