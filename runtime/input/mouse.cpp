// The mouse: a tracked position, the frame's movement and wheel, three buttons.
// With the exclusive-mouse setting movement comes raw from the device
// (relative mode); otherwise the cursor is read: while it is shown its client
// position is the position, while it is hidden it is parked at (200, 200)
// and its distance from there is the movement.
#include "input/input_commands.h"
#include "input/input_state.h"

namespace vnt {

namespace {

constexpr int kParkX = 200;
constexpr int kParkY = 200;

Int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool Rotated() { return readScreenShape().turned; }

// The tracked position kept inside the screen, as the commands report it.
void ClampedPosition(Int& x, Int& y) {
  InputState& s = *inputState;
  const ScreenShape screen = readScreenShape();
  const Int width = screen.width, height = screen.height;
  if (width > 0) s.mouseX = s.mouseX < 0 ? 0 : s.mouseX > width - 1 ? width - 1 : s.mouseX;
  if (height > 0) s.mouseY = s.mouseY < 0 ? 0 : s.mouseY > height - 1 ? height - 1 : s.mouseY;
  x = s.mouseX;
  y = s.mouseY;
  if (Rotated()) {
    x = s.mouseY;
    y = width - 1 - s.mouseX;
  }
}

}  // namespace

bool ReadMouse(MouseReading& r) {
  r = MouseReading{};
  if (inputState == nullptr) return false;
  InputState& s = *inputState;
  // An exclusive device is not read while another window has the focus.
  if (s.hasMouseDevice && !platform::WindowActive(s.window)) return false;
  const bool first = s.newFrame;
  // A click between two frames counts for every read of the next frame.
  int buttons = platform::MouseButtons(first);
  if (first) s.frameButtons = buttons;
  buttons |= s.frameButtons;
  r.left = (buttons & platform::kMouseLeft) != 0;
  r.right = (buttons & platform::kMouseRight) != 0;
  r.middle = (buttons & platform::kMouseMiddle) != 0;
  if (first) {
    s.newFrame = false;
    const int clicks = platform::TakeMouseWheel();
    s.cachedWheel = s.hasMouseDevice ? Sign(clicks) : 0;  // only the device reports the wheel
    int dx = 0, dy = 0;
    if (!s.pointerVisible) {
      if (s.hasMouseDevice) {
        platform::ReadRelativeMouse(dx, dy);
      } else {
        int x = kParkX, y = kParkY;
        platform::CursorInClient(s.window, x, y);
        dx = x - kParkX;
        dy = y - kParkY;
        // Back to the parking point by the distance read: a movement made
        // since the read stays for the next one.
        platform::MoveCursorBy(s.window, -dx, -dy);
      }
      s.mouseX += dx;
      s.mouseY += dy;
    } else {
      int x = s.cursorX, y = s.cursorY;
      platform::CursorInClient(s.window, x, y);
      dx = x - s.cursorX;
      dy = y - s.cursorY;
      s.cursorX = s.mouseX = x;
      s.cursorY = s.mouseY = y;
    }
    s.cachedDx = dx;
    s.cachedDy = dy;
  }
  r.dx = s.cachedDx;
  r.dy = s.cachedDy;
  r.wheel = s.cachedWheel;
  return true;
}

void SetPointerVisible(bool visible) {
  if (inputState == nullptr) return;
  InputState& s = *inputState;
  if (s.hasMouseDevice) {
    platform::SetRelativeMouse(!visible);
    s.mouseCooperation = visible ? kMouseShared : kMouseExclusive;
  }
  if (visible && !s.pointerVisible) {
    platform::WarpCursor(s.window, s.mouseX, s.mouseY);
    s.cursorX = s.mouseX;
    s.cursorY = s.mouseY;
  }
  if (!visible && s.pointerVisible && !s.hasMouseDevice) {
    // Parked from the start, so the first hidden read sees movement only.
    platform::WarpCursor(s.window, kParkX, kParkY);
  }
  platform::ShowCursor(visible);
  s.pointerVisible = visible;
}

}  // namespace vnt

using vnt::inputState;

void GetMouseState(Int& x, Int& y, Int& b1, Int& b2) {
  x = y = b1 = b2 = 0;
  if (inputState == nullptr) return;
  vnt::MouseReading r;
  vnt::ReadMouse(r);
  vnt::ClampedPosition(x, y);
  b1 = r.left ? 1 : 0;
  b2 = r.right ? 1 : 0;
}

void GetMouseState(Num& x, Num& y, Num& b1, Num& b2) {
  Int ix, iy, ib1, ib2;
  GetMouseState(ix, iy, ib1, ib2);
  x = ix;
  y = iy;
  b1 = ib1;
  b2 = ib2;
}

Int MouseAxis(Int n) {
  vnt::MouseReading r;
  if (!vnt::ReadMouse(r)) return 0;
  // On a turned screen movement turns like the position: x' = dy, y' = -dx.
  const bool rotated = vnt::Rotated();
  switch (n) {
    case 0: return rotated ? r.dy : r.dx;
    case 1: return rotated ? -r.dx : r.dy;
    case 2: return r.wheel;
    case 3: return r.left ? 1 : 0;
    case 4: return r.right ? 1 : 0;
    case 5: return r.middle ? 1 : 0;
    default: return 0;
  }
}

void SetMousePosition(Int x, Int y) {
  if (inputState == nullptr) return;
  inputState->mouseX = x;
  inputState->mouseY = y;
}

void ShowMouse(Num on) { vnt::SetPointerVisible(on != 0.0); }

Int GetMouseCount() { return 1; }

void SelectMouse(Int n) {
  if (inputState != nullptr) inputState->currentMouse = n < 1 ? n : 0;
}
