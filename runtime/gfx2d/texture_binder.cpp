#include "gfx2d/texture_binder.h"

#include "core/engine.h"
#include "core/gl.h"
#include "core/gl_extensions.h"

namespace vnt {

namespace {

void BindOnCurrentUnit(OpenGLZezazaza& engine, Int sprite, bool mipmapped) {
  const SpriteRecord* record = SpriteSlot(engine, sprite);
  if (record == nullptr) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, mipmapped ? record->mipmappedTexture : record->texture);
  glEnable(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

void BindSprites(OpenGLZezazaza& engine, Int first, Int second, bool mipmapped) {
  const bool multitexture = glExt.glActiveTextureARB != nullptr;
  if (multitexture) {
    glExt.glActiveTextureARB(GL_TEXTURE1_ARB);
    if (second >= 0) {
      BindOnCurrentUnit(engine, second, mipmapped);
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
  }
  if (first >= 0) {
    BindOnCurrentUnit(engine, first, mipmapped);
  } else {
    glDisable(GL_TEXTURE_2D);
    if (!multitexture) glEnable(GL_COLOR_MATERIAL);
  }
  engine.boundSprite = first;
}

void ApplySmoothingFilter(const OpenGLZezazaza& engine) {
  const GLint filter = engine.smoothing != 0 ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace vnt
