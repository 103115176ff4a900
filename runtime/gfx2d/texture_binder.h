// Binding sprite textures for drawing, on one or two texture units.
#pragma once

#include "core/types.h"

namespace vnt {

class OpenGLZezazaza;

// Binds sprite `first` on unit 0 and `second` on unit 1 (-1: that unit off).
// With `mipmapped` the sprites' mip-mapped textures are used.
void BindSprites(OpenGLZezazaza& engine, Int first, Int second, bool mipmapped = false);
// Sets the bound texture's filters from the smoothing flag.
void ApplySmoothingFilter(const OpenGLZezazaza& engine);

}  // namespace vnt
