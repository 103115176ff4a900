/*
 * Caches the GL texture state it sets in one file-wide record, so repeated binds, enables and
 * parameter sets make no GL call when the value is already current. Every entry starts as
 * kUnknown, which never matches a real value, so the first call always goes through;
 * ForgetTextureState puts everything back to that state. Wrap and filter are tracked per texture
 * name, and only for the texture bound on unit 0.
 */
#include "gfx2d/texture_binder.h"

#include <unordered_map>

#include "base/gl.h"
#include "base/gl_extensions.h"

namespace vnt {

namespace {

constexpr int kUnknown = -1;

struct UnitState {
  int enabled = kUnknown;  // GL_TEXTURE_2D on this unit: 0, 1 or unknown
  // The field is wider than a GL name, so kUnknown cannot collide with any valid texture name.
  int64_t texture = kUnknown;
};

struct TextureParameters {
  int32_t wrap = kUnknown;
  int32_t filter = kUnknown;
};

// What the binder last set; kUnknown where it does not know.
struct BinderState {
  int activeUnit = kUnknown;
  UnitState units[2];
  std::unordered_map<uint32_t, TextureParameters> parameters;  // by texture name
};

BinderState state;

bool Multitexture() { return glExt.glActiveTextureARB != nullptr; }

void SelectUnit(int unit) {
  // Without the ARB entry point only unit 0 exists, and no switch is made.
  if (!Multitexture() || state.activeUnit == unit) return;
  glExt.glActiveTextureARB(unit == 0 ? GL_TEXTURE0_ARB : GL_TEXTURE1_ARB);
  state.activeUnit = unit;
}

void SetEnabled(int unit, bool enabled) {
  UnitState& u = state.units[unit];
  if (u.enabled == static_cast<int>(enabled)) return;
  SelectUnit(unit);
  if (enabled) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  u.enabled = enabled ? 1 : 0;
}

void BindName(int unit, uint32_t name) {
  UnitState& u = state.units[unit];
  if (u.texture == static_cast<int64_t>(name)) return;
  SelectUnit(unit);
  glBindTexture(GL_TEXTURE_2D, name);
  u.texture = name;
}

TextureParameters* BoundParameters() {
  if (state.units[0].texture == kUnknown) return nullptr;
  // operator[] adds an all-unknown entry the first time a texture is seen; while unit 0's binding
  // is unknown, parameter calls still reach GL but are not remembered.
  return &state.parameters[static_cast<uint32_t>(state.units[0].texture)];
}

}  // namespace

bool MultitextureAvailable() { return Multitexture(); }

void SelectTextureUnit(int unit) { SelectUnit(unit); }

void DisableTextureUnit(int unit) { SetEnabled(unit, false); }

void BindTextureOnUnit(int unit, uint32_t name) {
  BindName(unit, name);
  SetEnabled(unit, true);
  SelectUnit(unit);
  if (unit == 0) {
    SetBoundTextureWrap(GL_REPEAT);
  } else {
    // Parameters set through unit 1 are not remembered: the texture's entry goes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    state.parameters.erase(name);
  }
}

void BindTextureUnit0(bool textured, uint32_t name) {
  // Unit 1 is turned off first, so only unit 0 textures.
  if (Multitexture()) SetEnabled(1, false);
  SelectUnit(0);
  if (textured) BindName(0, name);
  SetEnabled(0, textured);
}

void SetBoundTextureWrap(int32_t wrap) {
  TextureParameters* p = BoundParameters();
  if (p != nullptr && p->wrap == wrap) return;
  SelectUnit(0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (p != nullptr) p->wrap = wrap;
}

void SetBoundTextureFilter(int32_t filter) {
  TextureParameters* p = BoundParameters();
  if (p != nullptr && p->filter == filter) return;
  SelectUnit(0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  if (p != nullptr) p->filter = filter;
}

// This also empties the parameter map, so every texture's wrap and filter are set again on its
// next use.
void ForgetTextureState() { state = BinderState{}; }

}  // namespace vnt
