/*
 * Sets up, polls and releases the input devices over one shared InputState, which every function
 * here reaches through the global pointer and skips while it is null. InitInput must run first: it
 * records the window, chooses between the shown cursor and relative device mode, and counts
 * joysticks. PollInput then starts each frame's keyboard snapshot and mouse read, and ReleaseInput
 * turns the device modes off again.
 */
#include "input/input_state.h"

#include "base/error_log.h"

namespace vnt {

InputState* inputState = nullptr;

namespace {
ScreenShape NoScreen() { return ScreenShape{}; }
}  // namespace

ScreenShape (*readScreenShape)() = NoScreen;

namespace {
constexpr Int kJoystickStateLimit = kMaxJoysticks;
}  // namespace

Int InitInput(platform::WindowHandle window, bool exclusiveMouse) {
  if (inputState == nullptr) return 0;
  InputState& s = *inputState;
  // Each missing device overwrites the status, so the last check wins: with no joysticks and no
  // relative mouse, InitInput returns kInputNoMouseDevice.
  Int status = 1;
  s.joysticksAvailable = platform::InitJoysticks();
  if (!s.joysticksAvailable) {
    AppendErrorLog("No DX_Input");
    status = kInputNoJoysticks;
  }
  s.window = window;
  // Without a window the tracked position keeps its default of (100, 100).
  if (window != nullptr) {
    platform::CursorInClient(window, s.mouseX, s.mouseY);
    s.cursorX = s.mouseX;
    s.cursorY = s.mouseY;
  }
  s.hasKeyboardDevice = window != nullptr;
  if (!s.hasKeyboardDevice) {
    AppendErrorLog("No DX_KB");
    status = kInputNoKeyboard;
  }
  s.pointerVisible = false;
  s.hasMouseDevice = false;
  if (!exclusiveMouse) {
    // No mouse device: the mouse is read through the cursor.
    platform::WarpCursor(window, s.mouseX, s.mouseY);
    platform::ShowCursor(true);
    s.pointerVisible = true;
    s.mouseCooperation = kMouseShared;
  } else if (platform::SetRelativeMouse(true)) {
    s.hasMouseDevice = true;
    s.mouseCooperation = kMouseExclusive;
  } else {
    AppendErrorLog("No DX_Mouse");
    status = kInputNoMouseDevice;
  }
  // At most kMaxJoysticks are opened, so the valid indices 0..joystickCount-1 never exceed the ten
  // the state allows.
  s.joystickCount = s.joysticksAvailable ? platform::OpenJoysticks(kJoystickStateLimit) : 0;
  return status;
}

void PollInput() {
  if (inputState == nullptr) return;
  UpdateKeyboard(true);
  inputState->newFrame = true;
}

bool AnyMouseButton() {
  if (inputState == nullptr) return false;
  // Marking a new frame makes this read take a fresh movement and wheel, as the first read of a
  // frame does.
  inputState->newFrame = true;
  MouseReading r;
  ReadMouse(r);
  return r.left || r.right || r.middle;
}

bool AnyKeyOrButton() {
  if (inputState == nullptr) return false;
  // Passing false adds the keys down now to the frame's snapshot instead of starting a fresh one.
  UpdateKeyboard(false);
  for (const uint8_t key : inputState->keys) {
    if ((key & 0x80) != 0) return true;
  }
  if (AnyMouseButton()) return true;
  const JoystickState joystick = ReadJoystickState(0);
  for (const uint8_t button : joystick.buttons) {
    if (button != 0) return true;
  }
  return false;
}

void ApplyMouseMode(bool exclusiveMouse, bool moveCursor) {
  if (inputState == nullptr) return;
  // Without moving the cursor: a visible pointer stays where it is.
  if (!moveCursor && !exclusiveMouse) inputState->pointerVisible = true;
  SetPointerVisible(!exclusiveMouse);
}

void MoveInputToWindow(platform::WindowHandle window) {
  if (inputState == nullptr) return;
  inputState->window = window;
  // Relative mode is on exactly while the pointer is hidden.
  if (inputState->hasMouseDevice) platform::SetRelativeMouse(!inputState->pointerVisible);
  platform::ShowCursor(inputState->pointerVisible);
}

void ReleaseInput() {
  if (inputState == nullptr) return;
  if (inputState->hasMouseDevice) platform::SetRelativeMouse(false);
  platform::CloseJoysticks();
  inputState->hasMouseDevice = false;
  inputState->hasKeyboardDevice = false;
  inputState->joystickCount = 0;
}

}  // namespace vnt
