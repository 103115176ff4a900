/*
 * Draws a background set as a grid of textured quads, column by column from the top-left, each
 * quad sized by its tile's image part and sampled without filtering. The alpha test is off while
 * tiles draw; afterwards it is switched back on, and BindSprites and ApplySmoothingFilter run for
 * the 2D commands that follow.
 */
#include "gfx2d/background_drawing.h"

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

void DrawBackground(OpenGLZezazaza& engine, int set) {
  if (set < 0 || set >= kBackgroundSetCount || engine.backgrounds[set].Empty()) return;
  const BackgroundImage& image = engine.backgrounds[set];
  // Pending batched 2D drawing goes out first, so it lands beneath the background.
  FlushDrawing(engine);
  glDisable(GL_ALPHA_TEST);
  int x = 0;
  for (int column = 0; column < image.columns; ++column) {
    int y = 0;
    int columnWidth = 0;
    for (int row = 0; row < image.rows; ++row) {
      const BackgroundTile& tile = image.tiles[static_cast<size_t>(row) * image.columns + column];
      BindTextureUnit0(true, tile.texture);
      SetBoundTextureFilter(GL_NEAREST);
      // The texture holds the tile bottom row first: its top edge is at v = height / texture height.
      const float u = static_cast<float>(tile.width) / static_cast<float>(tile.textureWidth);
      const float v = static_cast<float>(tile.height) / static_cast<float>(tile.textureHeight);
      glBegin(GL_QUADS);
      glTexCoord2f(0, v);
      glVertex2i(x, y);
      glTexCoord2f(u, v);
      glVertex2i(x + tile.width, y);
      glTexCoord2f(u, 0);
      glVertex2i(x + tile.width, y + tile.height);
      glTexCoord2f(0, 0);
      glVertex2i(x, y + tile.height);
      glEnd();
      y += tile.height;
      columnWidth = tile.width;
    }
    // The next column starts after this column's last tile width; all rows of a column are taken
    // to share one width.
    x += columnWidth;
  }
  glEnable(GL_ALPHA_TEST);
  BindSprites(engine, -1, -1);
  ApplySmoothingFilter(engine);
}

}  // namespace vnt
