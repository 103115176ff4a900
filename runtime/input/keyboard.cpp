// The keyboard: snapshots by DirectInput key number, and typed characters.
#include "input/input_commands.h"
#include "input/input_state.h"
#include "text/text_encoding.h"

namespace vnt {

namespace {

constexpr int kBackspace = 14;
constexpr int kEnter = 28;
constexpr int kKeypadEnter = 156;
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;

bool ShiftDown() { return KeyDown(kLeftShift) || KeyDown(kRightShift); }

}  // namespace

void UpdateKeyboard(bool startOfFrame) {
  if (inputState == nullptr || !inputState->hasKeyboardDevice) return;
  // The keyboard is read as a device: its key messages are not handled as
  // well. Taking them brings in the pending events first, a focus change
  // among them: the releases the system sends as the focus leaves must not
  // reach the snapshot, which keeps its keys until the focus returns.
  InputState& s = *inputState;
  platform::DiscardKeyMessages();
  const uint32_t focusReturns = platform::FocusReturns(s.window);
  // Away, the snapshot keeps its keys; the focus comes back only through a
  // focus-return, which the count shows.
  if (!platform::WindowActive(s.window)) return;
  uint8_t now[256];
  platform::ReadKeyboardState(now);
  if (focusReturns != s.focusReturnsSeen) {
    // Back from another window: the keys down now, nothing from before.
    s.focusReturnsSeen = focusReturns;
    for (int k = 0; k < 256; ++k) {
      s.keys[k] = now[k];
      s.downSinceSnapshot[k] = 0;
      s.heldThroughAbsence[k] = (now[k] & 0x80) != 0;
    }
    return;
  }
  for (int k = 0; k < 256; ++k) {
    if (startOfFrame) {
      s.keys[k] = now[k] | s.downSinceSnapshot[k];
      s.downSinceSnapshot[k] = 0;
    } else {
      // A later update adds to the frame's snapshot: a key tapped between
      // two frames stays down for the whole frame, for every reader.
      s.keys[k] |= now[k];
      s.downSinceSnapshot[k] |= now[k];
    }
    // A key held through the absence types again once the snapshot has it up.
    if ((s.keys[k] & 0x80) == 0) s.heldThroughAbsence[k] = false;
  }
}

bool KeyDown(int directInputKey) {
  return inputState != nullptr && directInputKey >= 0 && directInputKey < 256 &&
         (inputState->keys[directInputKey] & 0x80) != 0;
}

uint8_t KeyToCharacter(int directInputKey) {
  switch (directInputKey) {
    case 29: case 42: case 54: case 56: case 58: case 69: case 221: return 0;  // Ctrl, Shift, Alt, locks, Apps
    case kBackspace: return 8;
    case kEnter: case kKeypadEnter: return 10;
    default: break;
  }
  const uint8_t c = FirstCharacterAsWindows1252(platform::TypedTextOfKey(directInputKey));
  return c >= 1 && c <= 31 && c != 8 && c != 10 ? 0 : c;
}

}  // namespace vnt

Int KeyDown(Int code) {
  vnt::UpdateKeyboard(false);
  return vnt::KeyDown(code) ? 1 : 0;
}

DynString InKey() {
  using namespace vnt;
  if (inputState == nullptr) return DynString();
  UpdateKeyboard(false);
  uint8_t c = 0;
  for (int code = 0; code < 255 && c == 0; ++code) {
    // Keys that type nothing (Shift) are passed over, and so are keys held
    // since before the focus returned: they typed while the window had it.
    if (vnt::KeyDown(code) && !inputState->heldThroughAbsence[code]) c = KeyToCharacter(code);
  }
  if (c == 0) {
    inputState->inKeyMemory = 0;
    return DynString();
  }
  const uint8_t lower = c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
  if (lower == inputState->inKeyMemory) return DynString();  // once per press
  inputState->inKeyMemory = lower;
  const char out[2] = {static_cast<char>(lower >= 'a' && lower <= 'z' && ShiftDown() ? lower - 'a' + 'A' : lower),
                       '\0'};
  return DynString(out);
}
