#include "input/input_state.h"

namespace vnt {

InputState* inputState = nullptr;

void InitInput(platform::WindowHandle window, bool exclusiveMouse) {
  if (inputState == nullptr) return;
  inputState->window = window;
  inputState->mouseCooperation = exclusiveMouse ? kMouseExclusive : kMouseShared;
  inputState->hasKeyboardDevice = window != nullptr;
}

void PollInput() {
  if (inputState == nullptr) return;
  if (inputState->hasKeyboardDevice) platform::ReadKeyboardState(inputState->keys);
  inputState->newFrame = true;
}

bool KeyDown(int directInputKey) {
  return inputState != nullptr && directInputKey >= 0 && directInputKey < 256 &&
         (inputState->keys[directInputKey] & 0x80) != 0;
}

void ApplyMouseMode(bool exclusiveMouse, bool moveCursor) {
  if (inputState == nullptr) return;
  inputState->mouseCooperation = exclusiveMouse ? kMouseExclusive : kMouseShared;
  if (!exclusiveMouse) {
    if (moveCursor && !inputState->pointerVisible) {
      platform::WarpCursor(inputState->window, inputState->mouseX, inputState->mouseY);
    }
    platform::ShowCursor(true);
  } else {
    platform::ShowCursor(false);
  }
  inputState->pointerVisible = !exclusiveMouse;
}

void ReleaseInput() {
  if (inputState == nullptr) return;
  inputState->hasMouseDevice = false;
  inputState->hasKeyboardDevice = false;
}

}  // namespace vnt
