/*
 * Keeps a copy of the fixed-function GL state the object drawer sets (client arrays and their
 * sources, array and element buffer bindings, colour material and the current colour) so each
 * setter calls GL only when the wanted value differs from the copy. Every setter first calls Own,
 * which hands Settle to the 2D layer as the way to put GL back and, when the copy is not known,
 * marks every item as different so the next setters reach GL. Settle and ForgetObjectState both
 * reset the copy to unknown. Settle also restores GL itself, while ForgetObjectState leaves GL
 * untouched.
 */
#include "gfx3d/object_gl_state.h"

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/engine.h"
#include "gfx2d/left_gl_state.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

namespace {

struct ArraySource {
  bool on = false;
  // Part of the comparison, so the same pointer with a different bound array buffer counts as a
  // new source and is given to GL again.
  uint32_t buffer = 0;  // the array buffer the pointer was given with
  int size = 0;
  int stride = 0;
  const void* pointer = nullptr;
  // Two disabled arrays are equal whatever their stale source fields hold.
  bool operator==(const ArraySource& o) const {
    return on == o.on && (!on || (buffer == o.buffer && size == o.size && stride == o.stride && pointer == o.pointer));
  }
};

constexpr int kArrays = 5;

// What GL holds, where `known`.
struct ObjectState {
  bool known = false;
  ArraySource arrays[kArrays];
  uint32_t arrayBuffer = 0;
  uint32_t elementBuffer = 0;
  bool colourMaterial = false;
  // SetObjectColour and UseObjectColourMaterial both write it, so a colour-material call with an
  // alpha already current skips glColor4f.
  float whiteAlpha = -1.0f;  // the current colour is white with this alpha (-1: not known to be)
};

ObjectState state;

bool Multitexture() { return glExt.glActiveTextureARB != nullptr && glExt.glClientActiveTextureARB != nullptr; }
bool CanBindBuffers() { return glExt.glBindBufferARB != nullptr; }

// Both texture coordinate arrays use the same client state; the unit is chosen by
// glClientActiveTextureARB in SetObjectArray.
GLenum ClientState(ObjectArray array) {
  switch (array) {
    case ObjectArray::Vertex: return GL_VERTEX_ARRAY;
    case ObjectArray::Normal: return GL_NORMAL_ARRAY;
    case ObjectArray::Colour: return GL_COLOR_ARRAY;
    case ObjectArray::TexCoord0:
    case ObjectArray::TexCoord1: break;
  }
  return GL_TEXTURE_COORD_ARRAY;
}

// Every array is read as GL_FLOAT; the normal pointer takes no size, so s.size is not passed for
// it.
void Point(ObjectArray array, const ArraySource& s) {
  switch (array) {
    case ObjectArray::Vertex: glVertexPointer(s.size, GL_FLOAT, s.stride, s.pointer); return;
    case ObjectArray::Normal: glNormalPointer(GL_FLOAT, s.stride, s.pointer); return;
    case ObjectArray::Colour: glColorPointer(s.size, GL_FLOAT, s.stride, s.pointer); return;
    case ObjectArray::TexCoord0:
    case ObjectArray::TexCoord1: glTexCoordPointer(s.size, GL_FLOAT, s.stride, s.pointer); return;
  }
}

// Puts back what every other GL user expects after an object: no client
// arrays, no buffers bound, texture environments modulating with no texture
// coordinate generation, unit 0 selected, colour material off and the
// current colour white with the current alpha.
void Settle() {
  // Runs unit 1 then unit 0 when two units exist, so unit 0 is the one left active; without
  // multitexture only unit 0 is touched.
  for (int unit = Multitexture() ? 1 : 0; unit >= 0; --unit) {
    if (Multitexture()) {
      glExt.glActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
      glExt.glClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (CanBindBuffers()) {
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
  }
  glDisable(GL_COLOR_MATERIAL);
  glColor4f(1.0f, 1.0f, 1.0f, engine != nullptr ? engine->currentAlpha : 1.0f);
  ForgetTextureState();
  // The copy is reset to unknown even though GL now holds known values; the next Own then sets
  // everything again.
  state = ObjectState{};
}

// Starts a draw's changes: from here on the state is ours until settled.
void Own() {
  // Registered on every call, so the 2D layer always holds this file's Settle and forget functions
  // while an object's state is left set.
  LeaveGlStateSet(LeftGlState{Settle, ForgetObjectState});
  if (state.known) return;
  // Unknown: every tracked item is taken as different from what is asked.
  state.known = true;
  for (ArraySource& a : state.arrays) {
    a.on = true;
    // A pointer to the entry itself makes `held == wanted` false for any real request and is
    // tested in SetObjectArray to force the enable or disable call.
    a.pointer = &a;  // no source a draw gives
  }
  // With these names, a bind of any name other than 0xFFFFFFFF reaches GL.
  state.arrayBuffer = state.elementBuffer = 0xFFFFFFFFu;
  state.colourMaterial = false;
}

// `held` selects which copy field to compare, so one body serves both buffer targets.
void BindBuffer(GLenum target, uint32_t ObjectState::*held, uint32_t name) {
  if (!CanBindBuffers()) return;
  Own();
  if (state.*held == name) return;
  glExt.glBindBufferARB(target, name);
  state.*held = name;
}

}  // namespace

void SetObjectArray(ObjectArray array, bool on, int size, int stride, const void* pointer) {
  const int index = static_cast<int>(array);
  const bool secondUnit = array == ObjectArray::TexCoord1;
  // A second texture unit array is dropped when multitexture is unavailable.
  if (secondUnit && !Multitexture()) return;
  Own();
  ArraySource wanted;
  wanted.on = on;
  // The array buffer recorded is the one bound now, so BindObjectArrayBuffer must come before the
  // pointer it applies to.
  if (on) wanted = ArraySource{true, CanBindBuffers() ? state.arrayBuffer : 0u, size, stride, pointer};
  ArraySource& held = state.arrays[index];
  if (held == wanted) return;
  if (Multitexture() && (array == ObjectArray::TexCoord0 || secondUnit)) {
    glExt.glClientActiveTextureARB(secondUnit ? GL_TEXTURE1_ARB : GL_TEXTURE0_ARB);
  }
  // The enable state is sent when it changes or when the copy was just marked unknown; otherwise
  // only the pointer is given again.
  if (on != held.on || held.pointer == &held) {
    if (on) {
      glEnableClientState(ClientState(array));
    } else {
      glDisableClientState(ClientState(array));
    }
  }
  if (on) Point(array, wanted);
  // The client unit goes back to 0 so later texture coordinate calls and other code see unit 0.
  if (Multitexture() && secondUnit) glExt.glClientActiveTextureARB(GL_TEXTURE0_ARB);
  held = wanted;
}

void BindObjectArrayBuffer(uint32_t name) { BindBuffer(GL_ARRAY_BUFFER_ARB, &ObjectState::arrayBuffer, name); }

void BindObjectElementBuffer(uint32_t name) {
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, &ObjectState::elementBuffer, name);
}

void UseObjectColourMaterial(float alpha) {
  Own();
  if (!state.colourMaterial) {
    static constexpr GLfloat kDefaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    // The colour-material target is changed with tracking off. The current colour is set before
    // enabling, so on enable the diffuse picks up white with `alpha`. Ambient is reset because an
    // earlier colour material may have left another value there.
    glDisable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kDefaultAmbient);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glEnable(GL_COLOR_MATERIAL);
    state.colourMaterial = true;
    state.whiteAlpha = alpha;
    return;
  }
  if (state.whiteAlpha == alpha) return;
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  state.whiteAlpha = alpha;
}

void SetObjectColour(float r, float g, float b, float a) {
  Own();
  glColor4f(r, g, b, a);
  // Example: SetObjectColour(1, 1, 1, 0.5) then UseObjectColourMaterial(0.5) with colour material
  // already on issues no GL call.
  state.whiteAlpha = r == 1.0f && g == 1.0f && b == 1.0f ? a : -1.0f;
}

void ForgetObjectState() { state = ObjectState{}; }

}  // namespace vnt
