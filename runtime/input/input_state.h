// Keyboard, mouse and joystick state.
#pragma once

#include "core/types.h"
#include "platform/platform.h"

namespace vnt {

// Cooperative levels of the mouse device.
constexpr Int kMouseShared = 6;     // non-exclusive, foreground
constexpr Int kMouseExclusive = 5;  // exclusive, foreground

struct InputState {
  platform::WindowHandle window = nullptr;
  bool hasMouseDevice = false;
  bool hasKeyboardDevice = false;
  bool pointerVisible = false;
  Int mouseCooperation = kMouseShared;
  Int mouseX = 0;  // client coordinates
  Int mouseY = 0;
  bool newFrame = false;
  uint8_t keys[256] = {};  // keyboard state by DirectInput key number, bit 7 = down
};

extern InputState* inputState;

// Opens the input devices for the window.
void InitInput(platform::WindowHandle window, bool exclusiveMouse);
// Reads the devices once per frame and marks a new frame.
void PollInput();
// True when the keyboard device reports the key (DirectInput number) down.
bool KeyDown(int directInputKey);
// Applies the mouse mode (shared with a visible arrow, or exclusive and hidden).
void ApplyMouseMode(bool exclusiveMouse, bool moveCursor);
void ReleaseInput();

}  // namespace vnt
