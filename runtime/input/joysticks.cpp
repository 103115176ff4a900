// Joysticks: up to ten, read as the 80-byte record, and their rumble.
#include <algorithm>
#include <cmath>

#include "input/input_commands.h"
#include "input/input_state.h"

namespace vnt {

namespace {

constexpr Num kAxisScale = 32767.0;
// GetJoyState divides raw axes by this with integer truncation: 32767 gives 1, -32768 gives -1,
// and anything from -29999 to 29999 gives 0.
constexpr Int kPadThreshold = 30000;

// The installed screen shape is read at each call, so a turn takes effect with the next reading.
bool Rotated() { return readScreenShape().turned; }

// Raw axes of -32768..32767 become -1..1; -32768 / 32767 falls just below -1 and is clamped.
Num Axis(int32_t value) { return std::clamp(value / kAxisScale, -1.0, 1.0); }

}  // namespace

JoystickState ReadJoystickState(Int n) {
  JoystickState state{};
  for (uint32_t& pov : state.pov) pov = 0xFFFFFFFFu;  // centred: 0 would mean "up"
  // An exclusive foreground device: nothing while another window has the focus.
  if (inputState == nullptr || n < 0 || n >= inputState->joystickCount ||
      !platform::WindowActive(inputState->window)) {
    return state;
  }
  platform::JoystickReading reading;
  // A failed read also returns the zeroed record with centred hats, never partial values.
  if (!platform::ReadJoystick(n, reading)) return state;
  // Axes 0..5 map to x, y, z and the three rotations, and 6 and 7 to the sliders; only the first
  // four hats and 32 buttons are kept.
  state.x = reading.axes[0];
  state.y = reading.axes[1];
  state.z = reading.axes[2];
  state.rx = reading.axes[3];
  state.ry = reading.axes[4];
  state.rz = reading.axes[5];
  state.sliders[0] = reading.axes[6];
  state.sliders[1] = reading.axes[7];
  for (int h = 0; h < 4; ++h) state.pov[h] = reading.hats[h];
  for (int b = 0; b < 32; ++b) state.buttons[b] = reading.buttons[b];
  return state;
}

platform::ConstantForce ConstantForceFor(Int ms, Num fx, Num fy, uint16_t& motors) {
  fx = std::clamp(std::isnan(fx) ? 0.0 : fx, -1.0, 1.0);
  fy = std::clamp(std::isnan(fy) ? 0.0 : fy, -1.0, 1.0);
  // Half the squared length of (fx, fy), scaled so a full diagonal gives 10000: (1, 1) gives
  // 10000, (1, 0) gives 5000 and (0.5, 0) gives 1250.
  const long magnitude = std::lround((fx * fx + fy * fy) * 10000 * 0.5);  // 0..10000
  platform::ConstantForce force{};
  if (ms <= 0) {
    motors = 0;
    return force;  // length 0: stop
  }
  // Direction components keep their signs: fx = -1 gives -32767.
  force.directionX = static_cast<int16_t>(std::lround(fx * 32767));
  force.directionY = static_cast<int16_t>(std::lround(fy * 32767));
  // Traced for (1, 0): the level is 5000 * 32767 / 10000 = 16383 in integer arithmetic, and the
  // motors below round 32767.5 up to 32768.
  force.level = static_cast<uint16_t>(magnitude * 32767 / 10000);
  force.lengthMs = static_cast<uint32_t>(ms);
  motors = static_cast<uint16_t>(std::lround(magnitude * 65535.0 / 10000.0));
  return force;
}

}  // namespace vnt

using vnt::inputState;
using vnt::ReadJoystickState;

Num GetJoyX(Int n) {
  const vnt::JoystickState s = ReadJoystickState(n);
  // On a turned screen the axes swap as the mouse does: x reads the negated y axis and y reads x.
  return vnt::Rotated() ? -vnt::Axis(s.y) : vnt::Axis(s.x);
}

Num GetJoyY(Int n) {
  const vnt::JoystickState s = ReadJoystickState(n);
  return vnt::Rotated() ? vnt::Axis(s.x) : vnt::Axis(s.y);
}

Num GetJoyZ(Int n) { return vnt::Axis(ReadJoystickState(n).z); }
Num GetJoyRx(Int n) { return vnt::Axis(ReadJoystickState(n).rx); }
Num GetJoyRy(Int n) { return vnt::Axis(ReadJoystickState(n).ry); }
Num GetJoyRz(Int n) { return vnt::Axis(ReadJoystickState(n).rz); }

Int GetJoyPovX(Int n) {
  const uint32_t pov = ReadJoystickState(n).pov[0];
  // Only the exact compass angles count: 4500 is up-right, 9000 right and 13500 down-right. An
  // in-between angle or the centred value 0xFFFFFFFF gives 0.
  if (pov == 4500 || pov == 9000 || pov == 13500) return 1;
  if (pov == 22500 || pov == 27000 || pov == 31500) return -1;
  return 0;
}

Int GetJoyPovY(Int n) {
  const uint32_t pov = ReadJoystickState(n).pov[0];
  // Because 0 is straight up, the up-left, up and up-right angles give -1.
  if (pov == 0 || pov == 4500 || pov == 31500) return -1;  // y grows downwards
  if (pov == 13500 || pov == 18000 || pov == 22500) return 1;
  return 0;
}

void GetJoyState(Int& x, Int& y, Int& b1, Int& b2) {
  const vnt::JoystickState s = ReadJoystickState(0);
  x = s.x / vnt::kPadThreshold;
  y = s.y / vnt::kPadThreshold;
  b1 = s.buttons[0];
  b2 = s.buttons[1];
}

void GetJoyState(Num& x, Num& y, Num& b1, Num& b2) {
  Int ix, iy, ib1, ib2;
  GetJoyState(ix, iy, ib1, ib2);
  x = ix;
  y = iy;
  b1 = ib1;
  b2 = ib2;
}

Int GetJoyButton(Int n, Int button) {
  // Out-of-range button numbers return 0 before the record's 32-entry array is indexed.
  if (button < 0 || button > 31) return 0;
  return ReadJoystickState(n).buttons[button];
}

DynString GetJoyName(Int n) {
  // Names are asked for only for opened joysticks; any other index gives an empty string without a
  // platform call.
  if (inputState == nullptr || n < 0 || n >= inputState->joystickCount) return DynString();
  return DynString(vnt::platform::JoystickName(n).c_str());
}

Int GetJoyCount() { return inputState != nullptr ? inputState->joystickCount : 0; }

void JoyRumble(Int n, Int ms, Num fx, Num fy) {
  if (inputState == nullptr || n < 0 || n >= inputState->joystickCount) return;
  uint16_t motors = 0;
  // ConstantForceFor clamps the forces and, for ms of 0 or less, gives a zero-length force with
  // the motors at 0, the stop case.
  const vnt::platform::ConstantForce force = vnt::ConstantForceFor(ms, fx, fy, motors);
  vnt::platform::RumbleJoystick(n, force, motors);
}
