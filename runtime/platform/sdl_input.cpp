// Mouse position and relative movement, joysticks and their rumble, over SDL.
#include <array>
#include <cstring>
#include <string>

#include "platform/input_log.h"
#include "platform/sdl_window_internal.h"

namespace vnt::platform {

namespace {

// Upper bound on the slots in joysticks. OpenAttachedJoysticks clamps the caller's limit to it.
constexpr int kMaxJoysticks = 10;
// Cap on the stored name length. Longer SDL names are cut to this many bytes by substr.
constexpr size_t kJoystickNameBytes = 521;

// One opened device in a slot. A default-constructed value marks an empty slot, which is why
// CloseJoysticks resets slots to OpenJoystick{}.
struct OpenJoystick {
  SDL_Joystick* joystick = nullptr;
  SDL_Haptic* haptic = nullptr;  // null when the device has no constant force
  int effect = -1;               // the haptic effect of the last rumble
  std::string name;
};

// Slots 0 to joystickCount-1 are in use. The indices the caller passes refer to these slots, not
// to SDL device indices.
std::array<OpenJoystick, kMaxJoysticks> joysticks;
int joystickCount = 0;

// Returns null for any index outside the opened range, so every public call on a stale or negative
// index becomes a no-op or a failed read.
OpenJoystick* Joystick(int index) {
  return index >= 0 && index < joystickCount ? &joysticks[static_cast<size_t>(index)] : nullptr;
}

// Angles are in hundredths of a degree, clockwise from up: right-up gives 4500 and left gives
// 27000.
uint32_t HatAngle(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;  // centred
  }
}

// If PointerInWindow fills x and y, its values stand. Otherwise the global pointer is made
// relative to the window's position: global (500,300) with the window at (100,50) gives (400,250).
void PointerOnScreen(WindowHandle window, int& x, int& y) {
  if (PointerInWindow(window, x, y)) return;
  int globalX = 0, globalY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  int left = 0, top = 0;
  if (window != nullptr && window->sdl != nullptr) SDL_GetWindowPosition(window->sdl, &left, &top);
  x = globalX - left;
  y = globalY - top;
}

// Two numbers through the recording.
void LogPair(InputKind kind, int& a, int& b) {
  int32_t pair[2] = {a, b};
  if (Replaying()) {
    ReplayEntry(kind, pair, sizeof pair);
  } else if (Recording()) {
    LogEntry(kind, pair, sizeof pair);
  }
  a = pair[0];
  b = pair[1];
}

}  // namespace

void CursorInClient(WindowHandle window, int& x, int& y) {
  // The live pointer is read only outside replay, so a replay returns exactly the recorded
  // position.
  if (!Replaying()) PointerOnScreen(window, x, y);
  LogPair(InputKind::Cursor, x, y);
}

bool SetRelativeMouse(bool on) {
  if (Replaying()) return Replayed(InputKind::RelativeMode, true);
  const bool set = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
  // Reading the relative state once discards movement gathered before the switch, so the first
  // ReadRelativeMouse reports only motion since enabling.
  if (set && on) SDL_GetRelativeMouseState(nullptr, nullptr);  // movement from now on
  return Logged(InputKind::RelativeMode, set);
}

void ReadRelativeMouse(int& dx, int& dy) {
  dx = dy = 0;
  if (!Replaying() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    // Events are pumped first so SDL's relative motion total includes input that arrived since the
    // last read.
    SDL_PumpEvents();
    SDL_GetRelativeMouseState(&dx, &dy);
  }
  LogPair(InputKind::RelativeMouse, dx, dy);
}

namespace {

bool StartJoysticks() {
  // Without this SDL drops joystick updates whenever no window of ours has
  // the keyboard focus, which is always so under the offscreen driver.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  // The result is ignored; OpenAttachedJoysticks later checks SDL_WasInit(SDL_INIT_HAPTIC) before
  // opening any haptic device.
  SDL_InitSubSystem(SDL_INIT_HAPTIC);  // failing only means no force feedback
  return true;
}

int OpenAttachedJoysticks(int limit);
bool ReadOpenJoystick(int index, JoystickReading& reading);

}  // namespace

// A replay knows the joysticks only from the recording: none is opened.
bool InitJoysticks() {
  if (Replaying()) return Replayed(InputKind::JoystickStart, false);
  return Logged(InputKind::JoystickStart, StartJoysticks());
}

int OpenJoysticks(int limit) {
  // A replay returns the recorded count, but no slot is filled. Joystick(index) therefore stays
  // null and reads come only from the recording.
  if (Replaying()) return Replayed<int32_t>(InputKind::JoystickCount, 0);
  return Logged<int32_t>(InputKind::JoystickCount, OpenAttachedJoysticks(limit));
}

std::string JoystickName(int index) {
  if (Replaying()) return ReplayText(InputKind::JoystickName);
  const OpenJoystick* j = Joystick(index);
  const std::string name = j != nullptr ? j->name : std::string();
  if (Recording()) LogText(InputKind::JoystickName, name);
  return name;
}

bool ReadJoystick(int index, JoystickReading& reading) {
  // The recording holds whether the read worked, then the reading.
  uint8_t entry[1 + sizeof(JoystickReading)] = {};
  if (Replaying()) {
    ReplayEntry(InputKind::Joystick, entry, sizeof entry);
    // On a recorded failure the caller's reading is left untouched, matching a live failed read.
    if (entry[0] != 0) std::memcpy(&reading, entry + 1, sizeof reading);
    return entry[0] != 0;
  }
  const bool ok = ReadOpenJoystick(index, reading);
  if (Recording()) {
    entry[0] = ok ? 1 : 0;
    if (ok) std::memcpy(entry + 1, &reading, sizeof reading);
    LogEntry(InputKind::Joystick, entry, sizeof entry);
  }
  return ok;
}

namespace {

int OpenAttachedJoysticks(int limit) {
  // Earlier devices are closed first, so the returned count covers only this call.
  CloseJoysticks();
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return 0;
  // A zero or negative limit opens nothing.
  limit = limit < kMaxJoysticks ? limit : kMaxJoysticks;
  const int attached = SDL_NumJoysticks();
  for (int device = 0; device < attached && joystickCount < limit; ++device) {
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    // A device that fails to open does not take a slot. Slot numbers can therefore differ from SDL
    // device indices.
    if (joystick == nullptr) continue;
    OpenJoystick& j = joysticks[static_cast<size_t>(joystickCount++)];
    j.joystick = joystick;
    const char* name = SDL_JoystickName(joystick);
    j.name = name != nullptr ? std::string(name).substr(0, kJoystickNameBytes) : std::string();
    if (SDL_WasInit(SDL_INIT_HAPTIC) != 0 && SDL_JoystickIsHaptic(joystick) == SDL_TRUE) {
      j.haptic = SDL_HapticOpenFromJoystick(joystick);
      // Only constant-force haptics are kept, because RumbleJoystick builds SDL_HAPTIC_CONSTANT
      // effects. Other devices fall back to SDL_JoystickRumble.
      if (j.haptic != nullptr && (SDL_HapticQuery(j.haptic) & SDL_HAPTIC_CONSTANT) == 0) {
        SDL_HapticClose(j.haptic);
        j.haptic = nullptr;
      }
    }
  }
  return joystickCount;
}

}  // namespace

void CloseJoysticks() {
  for (int i = 0; i < joystickCount; ++i) {
    OpenJoystick& j = joysticks[static_cast<size_t>(i)];
    if (j.haptic != nullptr) SDL_HapticClose(j.haptic);
    if (j.joystick != nullptr) SDL_JoystickClose(j.joystick);
    // Resetting the slot returns effect to -1, so a later device in this slot never destroys a
    // stale effect id.
    j = OpenJoystick{};
  }
  joystickCount = 0;
}

namespace {

bool ReadOpenJoystick(int index, JoystickReading& reading) {
  OpenJoystick* j = Joystick(index);
  if (j == nullptr) return false;
  // Joystick state is refreshed here rather than relying on an event loop having run.
  SDL_JoystickUpdate();
  if (SDL_JoystickGetAttached(j->joystick) != SDL_TRUE) return false;
  const int axes = SDL_JoystickNumAxes(j->joystick), hats = SDL_JoystickNumHats(j->joystick),
            buttons = SDL_JoystickNumButtons(j->joystick);
  // Readings have fixed room for 8 axes, 4 hats and 32 buttons. A pad with 6 axes gets axes 6 and
  // 7 as 0, missing hats read as centred, and a pressed button reads as 128.
  for (int a = 0; a < 8; ++a) reading.axes[a] = a < axes ? SDL_JoystickGetAxis(j->joystick, a) : 0;
  for (int h = 0; h < 4; ++h) reading.hats[h] = h < hats ? HatAngle(SDL_JoystickGetHat(j->joystick, h)) : 0xFFFFFFFFu;
  for (int b = 0; b < 32; ++b) reading.buttons[b] = b < buttons && SDL_JoystickGetButton(j->joystick, b) != 0 ? 128 : 0;
  return true;
}

}  // namespace

void RumbleJoystick(int index, const ConstantForce& force, uint16_t motors) {
  OpenJoystick* j = Joystick(index);
  if (j == nullptr) return;
  if (j->haptic != nullptr) {
    // Any running effect is stopped before its effect id is destroyed.
    SDL_HapticStopAll(j->haptic);
    // Each rumble replaces the last: devices hold few effects.
    if (j->effect >= 0) SDL_HapticDestroyEffect(j->haptic, j->effect);
    // Reset before creation, so a failed SDL_HapticNewEffect leaves -1 and the next call skips
    // destroying it.
    j->effect = -1;
    // A zero length only stops the device, after the old effect is gone.
    if (force.lengthMs == 0) return;
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.constant.direction.dir[0] = force.directionX;
    effect.constant.direction.dir[1] = force.directionY;
    effect.constant.length = force.lengthMs;
    effect.constant.level = static_cast<Sint16>(force.level);
    // Gain is set to full only when supported, so the effect's level alone sets the strength.
    if ((SDL_HapticQuery(j->haptic) & SDL_HAPTIC_GAIN) != 0) SDL_HapticSetGain(j->haptic, 100);
    j->effect = SDL_HapticNewEffect(j->haptic, &effect);
    // The effect runs once.
    if (j->effect >= 0) SDL_HapticRunEffect(j->haptic, j->effect, 1);
    return;
  }
  // Joysticks without constant-force haptics use SDL's simple rumble, with the same motors value
  // for both motors.
  if (SDL_JoystickHasRumble(j->joystick) == SDL_TRUE) {
    // A length of 0 stops the motors.
    SDL_JoystickRumble(j->joystick, force.lengthMs != 0 ? motors : 0, force.lengthMs != 0 ? motors : 0,
                       force.lengthMs);
  }
}

}  // namespace vnt::platform
