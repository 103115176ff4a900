// The GL state the object drawer keeps from one object to the next: client
// arrays and their pointers, the array and element buffer bindings, and
// colour material. A call sets GL only where it differs from what the
// previous draw left; after a draw the state stays set (left with the 2D
// layer, which puts it back before any other GL use: see left_gl_state.h).
// Texture units are set by each draw in full: GL ignores a bind or an enable
// that changes nothing, and other code binds textures without telling us.
#pragma once

#include <cstdint>

namespace vnt {

enum class ObjectArray { Vertex, Normal, Colour, TexCoord0, TexCoord1 };

// Enables the array with this source (pointer: an offset into the bound
// array buffer, or an address in client memory), or disables it (null
// source with `on` false).
void SetObjectArray(ObjectArray array, bool on, int size, int stride, const void* pointer);
// GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER (ARB) names; 0 for none.
void BindObjectArrayBuffer(uint32_t name);
void BindObjectElementBuffer(uint32_t name);
// Colour material on, following the diffuse colour, the ambient reflectance
// GL's default (whatever an earlier colour material left there), and the
// current colour white with this alpha.
void UseObjectColourMaterial(float alpha);
// The current colour (with colour material on, the diffuse colour).
void SetObjectColour(float r, float g, float b, float a);
// Makes the next call set everything (GL was changed behind our back, as
// when buffers are deleted).
void ForgetObjectState();

}  // namespace vnt
