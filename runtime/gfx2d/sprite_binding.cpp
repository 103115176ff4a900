#include "gfx2d/sprite_binding.h"

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

namespace {

// Binds a sprite on a unit and sets its wrap to GL_REPEAT; false for a
// number outside the table.
bool BindSpriteOnUnit(OpenGLZezazaza& engine, int unit, Int sprite, bool mipmapped) {
  const SpriteRecord* record = SpriteSlot(engine, sprite);
  if (record == nullptr) return false;
  BindTextureOnUnit(unit, mipmapped ? record->mipmappedTexture : record->texture);
  return true;
}

}  // namespace

void BindSprites(OpenGLZezazaza& engine, Int first, Int second, bool mipmapped) {
  if (MultitextureAvailable()) {
    if (second < 0 || !BindSpriteOnUnit(engine, 1, second, mipmapped)) DisableTextureUnit(1);
  }
  SelectTextureUnit(0);
  if (first < 0 || !BindSpriteOnUnit(engine, 0, first, mipmapped)) {
    DisableTextureUnit(0);
    if (!MultitextureAvailable() && first < 0) glEnable(GL_COLOR_MATERIAL);
  }
  SelectTextureUnit(0);
  engine.boundSprite = first;
}

void ApplySmoothingFilter(const OpenGLZezazaza& engine) {
  SetBoundTextureFilter(engine.smoothing != 0 ? GL_LINEAR : GL_NEAREST);
}

}  // namespace vnt
