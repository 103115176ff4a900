#include "gfx2d/background_image.h"

#include "core/engine.h"
#include "core/gl.h"

namespace vnt {

void BackgroundImage::Clear(bool glReady) {
  if (glReady && !tiles.empty()) glDeleteTextures(static_cast<GLsizei>(tiles.size()), tiles.data());
  tiles.clear();
  width = height = columns = rows = 0;
}

void DrawBackground(OpenGLZezazaza& engine, int set) {
  // Tiles are made only by background loading, which arrives with the sprite
  // store together with the drawing of the tile grid; until then every set
  // is empty and there is nothing to draw.
  if (set < 0 || set >= kBackgroundSetCount || engine.backgrounds[set].Empty()) return;
}

}  // namespace vnt
