#include "input/input_state.h"

namespace vnt {

InputState* inputState = nullptr;

void InitInput(platform::WindowHandle window, bool exclusiveMouse) {
  if (inputState == nullptr) return;
  inputState->window = window;
  inputState->mouseCooperation = exclusiveMouse ? kMouseExclusive : kMouseShared;
}

void PollInput() {
  if (inputState == nullptr) return;
  inputState->newFrame = true;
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
