/*
 * Clear deletes tile textures only while GL is ready, flushing the batch first and then forgetting
 * the cached texture state; the grid is emptied in every case.
 */
#include "gfx2d/background_image.h"

#include "base/gl.h"
#include "gfx2d/draw_batch.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

void BackgroundImage::Clear(bool glReady) {
  if (glReady && !tiles.empty()) {
    FlushDrawing();
    for (BackgroundTile& tile : tiles) {
      if (tile.texture != 0) glDeleteTextures(1, &tile.texture);
    }
    ForgetTextureState();
  }
  tiles.clear();
  columns = rows = 0;
}

}  // namespace vnt
