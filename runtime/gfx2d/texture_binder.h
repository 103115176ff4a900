// The GL texture state of one or two texture units, set through a cache.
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

// Whether a second texture unit is there.
bool MultitextureAvailable();
// Makes `unit` (0 or 1) the active one.
void SelectTextureUnit(int unit);
// Texturing off on the unit.
void DisableTextureUnit(int unit);
// Binds the GL texture `name` on the unit, turns texturing on there, leaves
// the unit active and sets the texture's wrap to GL_REPEAT.
void BindTextureOnUnit(int unit, uint32_t name);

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
