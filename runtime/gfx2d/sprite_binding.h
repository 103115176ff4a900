// Binding sprite textures for drawing, on one or two texture units, through
// the texture state cache (texture_binder.h).
#pragma once

#include "base/types.h"

namespace vnt {

class OpenGLZezazaza;

// Binds sprite `first` on unit 0 and `second` on unit 1 (-1: that unit off),
// each with wrap GL_REPEAT. With `mipmapped` the sprites' mip-mapped textures
// are used. Records `first` as the bound sprite.
void BindSprites(OpenGLZezazaza& engine, Int first, Int second, bool mipmapped = false);
// Sets the bound texture's filters from the smoothing flag.
void ApplySmoothingFilter(const OpenGLZezazaza& engine);

}  // namespace vnt
