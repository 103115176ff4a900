// Keyboard, mouse and joystick state: one InputState for the program, made at
// start-up, polled once per frame by PresentFrame and read by the commands.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "platform/platform.h"

namespace vnt {

// Cooperative levels of the mouse device.
constexpr Int kMouseShared = 6;     // non-exclusive: the cursor is shown, positions are absolute
constexpr Int kMouseExclusive = 5;  // exclusive: the cursor is hidden, movement is relative
constexpr int kMaxJoysticks = 10;

// Status codes of InitInput.
constexpr Int kInputNoJoysticks = static_cast<Int>(0x8000000A);
constexpr Int kInputNoKeyboard = static_cast<Int>(0x8000000B);
constexpr Int kInputNoMouseDevice = static_cast<Int>(0x8000000C);

// One joystick's state, laid out as the 80-byte record programs know.
struct JoystickState {
  int32_t x, y, z;
  int32_t rx, ry, rz;
  int32_t sliders[2];
  uint32_t pov[4];  // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
  uint8_t buttons[32];
};
static_assert(sizeof(JoystickState) == 80, "joystick record layout");

// One mouse read: buttons, this frame's movement and wheel (-1, 0, 1).
struct MouseReading {
  bool left = false, right = false, middle = false;
  Int dx = 0, dy = 0, wheel = 0;
};

struct InputState {
  platform::WindowHandle window = nullptr;
  bool joysticksAvailable = false;  // the joystick subsystem started
  bool hasKeyboardDevice = false;
  bool hasMouseDevice = false;  // exclusive mouse: relative movement from the device
  bool pointerVisible = false;
  Int mouseCooperation = kMouseShared;
  Int mouseX = 100;  // tracked position, client pixels
  Int mouseY = 100;
  Int cursorX = 0;  // the cursor at the last read (visible pointer)
  Int cursorY = 0;
  Int currentMouse = 0;
  bool newFrame = true;  // the next mouse read is the frame's first
  Int cachedDx = 0, cachedDy = 0, cachedWheel = 0;
  int frameButtons = 0;  // buttons down or pressed at the frame's first read
  uint8_t keys[256] = {};  // keyboard snapshot by DirectInput key number, bit 7 = down
  // Keys read down by the reads since the frame's snapshot: the next
  // snapshot has them too, so a tap taken by a read late in one frame is
  // still seen by the end keys and every reader of the next.
  uint8_t downSinceSnapshot[256] = {};
  // Keys held while the focus came back: they type nothing until let go.
  bool heldThroughAbsence[256] = {};
  uint32_t focusReturnsSeen = 0;  // the platform's focus-return count at the last update
  uint8_t inKeyMemory = 0;  // the character InKey gave last, lower case, until all keys are up
  Int joystickCount = 0;
};

extern InputState* inputState;

// The screen as the mouse and the joysticks see it: its size, and whether the
// display is turned a quarter. The Engine installs a reading of its own; an
// unturned screen of 0 x 0 until then.
struct ScreenShape {
  Int width = 0;
  Int height = 0;
  bool turned = false;
};
extern ScreenShape (*readScreenShape)();

// Opens the devices for the window: 1, or the status of what is missing
// (with a line in the log): kInputNoJoysticks, kInputNoKeyboard, kInputNoMouseDevice.
Int InitInput(platform::WindowHandle window, bool exclusiveMouse);
// Once per frame: a fresh keyboard snapshot, and the next mouse read starts a frame.
void PollInput();
// Adds the keys down since the last update to the snapshot (while the
// window is active). The first update of a frame starts a new snapshot: the
// keys down at any moment since the previous one. The first update after the
// focus returns starts one from the keys down then, whatever the update.
void UpdateKeyboard(bool startOfFrame);
// True when the snapshot has the key (DirectInput number) down.
bool KeyDown(int directInputKey);
// The 8-bit character a key types (0 for none; 8 Backspace, 10 Enter).
uint8_t KeyToCharacter(int directInputKey);
// Reads the mouse; false (all 0) when the device cannot be read.
bool ReadMouse(MouseReading& reading);
// Starts a frame's mouse read and tells whether a button is down.
bool AnyMouseButton();
// Any key, mouse button or button of joystick 0 down.
bool AnyKeyOrButton();
// Joystick n's record; a joystick missing, out of range or unreadable gives
// zeros with the hats centred.
JoystickState ReadJoystickState(Int n);
// Shows the cursor with absolute positions, or hides it (relative movement).
void SetPointerVisible(bool visible);
// The mouse mode of the project settings: shared and shown, or exclusive and hidden.
void ApplyMouseMode(bool exclusiveMouse, bool moveCursor);
// Gives the input a new window (after a fullscreen switch) in its mouse mode.
void MoveInputToWindow(platform::WindowHandle window);
// The force a rumble of (fx, fy) for `ms` milliseconds asks for, and the
// matching motor speed for joysticks without force feedback.
platform::ConstantForce ConstantForceFor(Int ms, Num fx, Num fy, uint16_t& motors);
void ReleaseInput();

}  // namespace vnt
