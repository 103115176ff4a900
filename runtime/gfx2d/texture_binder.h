// Binding sprite textures for drawing, on one or two texture units.
//
// The binder remembers the texture state it set (active unit, enabled flag
// and binding per unit, wrap and filter per texture) and skips calls that
// would set what is already current. Code that changes texture state behind
// its back (binding, uploading or deleting a texture directly) calls
// ForgetTextureState afterwards; the 2D batch forgets it whenever it starts
// drawing again after a flush.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vnt {

class OpenGLZezazaza;

// Binds sprite `first` on unit 0 and `second` on unit 1 (-1: that unit off),
// each with wrap GL_REPEAT. With `mipmapped` the sprites' mip-mapped textures
// are used. Records `first` as the bound sprite.
void BindSprites(OpenGLZezazaza& engine, Int first, Int second, bool mipmapped = false);
// Sets the bound texture's filters from the smoothing flag.
void ApplySmoothingFilter(const OpenGLZezazaza& engine);

// Unit 0 textured with the GL texture `name` (or untextured when `textured`
// is false), unit 1 off.
void BindTextureUnit0(bool textured, uint32_t name);
// Wrap (S and T) and filter (minification and magnification) of the texture
// bound on unit 0.
void SetBoundTextureWrap(int32_t wrap);
void SetBoundTextureFilter(int32_t filter);
// Forgets every remembered texture state: the next calls set it in full.
void ForgetTextureState();

}  // namespace vnt
