// The message queue: SDL events become messages with Win32 numbers, which the
// runtime pumps and dispatches to its window procedure. The keyboard table
// behind IsVirtualKeyDown is fed from the same events.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "platform/input_log.h"
#include "platform/sdl_window_internal.h"

namespace vnt::platform {
namespace {

std::deque<Message> queue;
// Keys by virtual-key code and by DirectInput number: down now, and down at
// any moment since the last query. A key counts for the frame in which it was
// held, even when it was pressed and released between two reads; so a
// combination like Alt+F4 is seen even if its keys never overlap a read.
std::array<bool, 256> keyDown{};
std::array<bool, 256> keyDownSinceQuery{};
std::array<bool, 256> scanDown{};
std::array<bool, 256> scanDownSinceRead{};

// Keys found held on the X server when the focus came back, by DirectInput
// number, with their scancode and virtual key: SDL does not track them, so
// the server is asked until each is let go (or SDL reports the key again).
std::array<bool, 256> heldOnServer{};
std::array<SDL_Scancode, 256> heldScancode{};
std::array<int, 256> heldVirtualKey{};
int heldOnServerCount = 0;
WindowHandle heldOnServerWindow = nullptr;

// The text each key typed at its last press (SDL sends it right after the key).
std::array<std::string, 256> keyText{};
int lastPressedKey = 0;
// Mouse buttons (kMouse* bits) down now and pressed since the last restart,
// and the wheel clicks not yet taken.
int buttonsDown = 0;
int buttonsPressed = 0;
int wheelClicks = 0;

bool TakeKeyState(std::array<bool, 256>& now, std::array<bool, 256>& sinceLast, int key) {
  const bool down = now[key] || sinceLast[key];
  sinceLast[key] = now[key];
  return down;
}

// DirectInput key numbers (keyboard scan code set 1, extended keys + 0x80).
int DirectInputKeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    return letters[code - SDL_SCANCODE_A];
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return 2 + (code - SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return 59 + (code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return 1;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN: return 28;
    case SDL_SCANCODE_LCTRL: return 29;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_LALT: return DIK_LMENU;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_CAPSLOCK: return 58;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 69;
    case SDL_SCANCODE_SCROLLLOCK: return 70;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_F11: return 87;
    case SDL_SCANCODE_F12: return 88;
    case SDL_SCANCODE_KP_ENTER: return 0x9C;
    case SDL_SCANCODE_RCTRL: return 0x9D;
    case SDL_SCANCODE_KP_DIVIDE: return 0xB5;
    case SDL_SCANCODE_PRINTSCREEN: return 0xB7;
    case SDL_SCANCODE_RALT: return 0xB8;
    case SDL_SCANCODE_PAUSE: return 0xC5;
    case SDL_SCANCODE_HOME: return 0xC7;
    case SDL_SCANCODE_UP: return 0xC8;
    case SDL_SCANCODE_PAGEUP: return 0xC9;
    case SDL_SCANCODE_LEFT: return 0xCB;
    case SDL_SCANCODE_RIGHT: return 0xCD;
    case SDL_SCANCODE_END: return 0xCF;
    case SDL_SCANCODE_DOWN: return 0xD0;
    case SDL_SCANCODE_PAGEDOWN: return 0xD1;
    case SDL_SCANCODE_INSERT: return 0xD2;
    case SDL_SCANCODE_DELETE: return 0xD3;
    case SDL_SCANCODE_LGUI: return 0xDB;
    case SDL_SCANCODE_RGUI: return 0xDC;
    case SDL_SCANCODE_APPLICATION: return 0xDD;
    default: return 0;
  }
}

int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_SPACE: return 0x20;
    case SDLK_TAB: return 0x09;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_DELETE: return 0x2E;
    case SDLK_INSERT: return 0x2D;
    case SDLK_HOME: return 0x24;
    case SDLK_END: return 0x23;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    default: return 0;
  }
}

void Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (window != nullptr) queue.push_back(Message{window, message, wParam, lParam});
}

// At a change of focus the keys' since-the-last-read records start again
// from what is down now. SDL releases every key before it reports the focus
// lost and presses the keys still held after it reports the focus back, so a
// key let go while the window was away does not read as down on its return.
void ForgetKeysSinceRead() {
  keyDownSinceQuery = keyDown;
  scanDownSinceRead = scanDown;
}

void StopAskingServer(int dik) {
  if (!heldOnServer[dik]) return;
  heldOnServer[dik] = false;
  --heldOnServerCount;
}

// On the focus's return: the keys held on the server that SDL reports as up
// count as down from now, as pressed at this moment.
void AdoptKeysHeldOnServer(WindowHandle window) {
  std::vector<SDL_Scancode> held;
  if (!ScancodesHeldOnServer(window, held)) return;
  for (const SDL_Scancode scancode : held) {
    const int dik = DirectInputKeyOf(scancode);
    if (dik == 0 || scanDown[dik] || heldOnServer[dik]) continue;
    scanDown[dik] = scanDownSinceRead[dik] = true;
    const int vk = VirtualKeyOf(SDL_GetKeyFromScancode(scancode));
    if (vk != 0) keyDown[vk] = keyDownSinceQuery[vk] = true;
    heldOnServer[dik] = true;
    heldScancode[dik] = scancode;
    heldVirtualKey[dik] = vk;
    ++heldOnServerCount;
    heldOnServerWindow = window;
  }
}

// Lets go of the adopted keys that are no longer held on the server.
void ReleaseKeysLetGoOnServer() {
  if (heldOnServerCount == 0) return;
  std::vector<SDL_Scancode> held;
  if (!ScancodesHeldOnServer(heldOnServerWindow, held)) held.clear();
  for (int dik = 0; dik < 256; ++dik) {
    if (!heldOnServer[dik] || std::find(held.begin(), held.end(), heldScancode[dik]) != held.end()) continue;
    scanDown[dik] = false;
    if (heldVirtualKey[dik] != 0) keyDown[heldVirtualKey[dik]] = false;
    StopAskingServer(dik);
  }
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
  WindowHandle window = FindWindowById(e.windowID);
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: Post(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      ForgetKeysSinceRead();
      if (window != nullptr) {
        window->active = true;
        ++window->focusReturns;
        AdoptKeysHeldOnServer(window);
      }
      Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ForgetKeysSinceRead();
      if (window != nullptr) window->active = false;
      Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED: Post(window, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_SHOWN: Post(window, WM_SHOWWINDOW, 1, 0); break;
    case SDL_WINDOWEVENT_HIDDEN: Post(window, WM_SHOWWINDOW, 0, 0); break;
    case SDL_WINDOWEVENT_MOVED: Post(window, WM_MOVE, 0, MakeLParam(e.data1, e.data2)); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Post(window, WM_SIZE, SIZE_RESTORED, MakeLParam(e.data1, e.data2)); break;
    case SDL_WINDOWEVENT_MINIMIZED: Post(window, WM_SIZE, SIZE_MINIMIZED, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED: Post(window, WM_SIZE, SIZE_MAXIMIZED, 0); break;
    default: break;
  }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& e) {
  const int vk = VirtualKeyOf(e.keysym.sym);
  const bool down = e.type == SDL_KEYDOWN;
  if (vk != 0) {
    keyDown[vk] = down;
    if (down) keyDownSinceQuery[vk] = true;
  }
  const int dik = DirectInputKeyOf(e.keysym.scancode);
  if (dik != 0) {
    StopAskingServer(dik);  // SDL tracks the key again
    scanDown[dik] = down;
    if (down) scanDownSinceRead[dik] = true;
  }
  if (down) {
    lastPressedKey = dik;
    if (dik != 0 && e.repeat == 0) keyText[dik].clear();  // a new press: its own text, if any, follows
  }
  // Win32 key lParam: repeat count 1, bit 29 with Alt held, bit 30 when the key
  // was already down, bit 31 on release.
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  intptr_t lParam = 1;
  if (alt) lParam |= intptr_t{1} << 29;
  if (!down || e.repeat) lParam |= intptr_t{1} << 30;
  if (!down) lParam |= intptr_t{1} << 31;
  const uint32_t message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  Post(FindWindowById(e.windowID), message, static_cast<uintptr_t>(vk), lParam);
}

void TranslateButtonEvent(const SDL_MouseButtonEvent& e) {
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  const int bit = e.button == SDL_BUTTON_LEFT ? kMouseLeft : e.button == SDL_BUTTON_RIGHT ? kMouseRight
                  : e.button == SDL_BUTTON_MIDDLE ? kMouseMiddle : 0;
  if (down) {
    buttonsDown |= bit;
    buttonsPressed |= bit;
  } else {
    buttonsDown &= ~bit;
  }
  uint32_t message;
  switch (e.button) {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    default: return;
  }
  Post(FindWindowById(e.windowID), message, 0, MakeLParam(e.x, e.y));
}

void TranslateEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Post(FirstWindow(), WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(e.window); break;
    case SDL_KEYDOWN: case SDL_KEYUP: TranslateKeyEvent(e.key); break;
    case SDL_MOUSEMOTION:
      Post(FindWindowById(e.motion.windowID), WM_MOUSEMOVE, 0, MakeLParam(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: TranslateButtonEvent(e.button); break;
    case SDL_TEXTINPUT:
      if (lastPressedKey != 0) keyText[lastPressedKey] = e.text.text;
      break;
    case SDL_MOUSEWHEEL:
      wheelClicks += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      Post(FindWindowById(e.wheel.windowID), WM_MOUSEWHEEL,
           static_cast<uintptr_t>(static_cast<uint32_t>((e.wheel.y * 120) & 0xFFFF) << 16), 0);
      break;
    default: break;
  }
}

void TranslatePendingEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event e;
  if (Replaying()) {
    // A replay takes its input from the recording: of the real events only
    // a request to close the window counts.
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        NoteReplayCloseRequest();
      }
    }
    return;
  }
  while (SDL_PollEvent(&e) != 0) TranslateEvent(e);
  ReleaseKeysLetGoOnServer();
}

// A window message as a recording holds it: whether there was one, its
// number and its two parameters (the window is always the program's).
constexpr size_t kLoggedMessageBytes = 1 + 4 + 8 + 8;
bool closeMessagePending = false;  // a replay's close request, until removed

void LogMessage(bool has, const Message& m) {
  uint8_t bytes[kLoggedMessageBytes] = {};
  bytes[0] = has ? 1 : 0;
  const uint64_t wParam = m.wParam;
  const int64_t lParam = m.lParam;
  std::memcpy(bytes + 1, &m.message, 4);
  std::memcpy(bytes + 5, &wParam, 8);
  std::memcpy(bytes + 13, &lParam, 8);
  LogEntry(InputKind::Message, bytes, sizeof bytes);
}

bool ReplayMessage(Message& out, bool remove) {
  TranslatePendingEvents();
  if (closeMessagePending || TakeReplayCloseRequest()) {
    closeMessagePending = !remove;
    out = Message{FirstWindow(), WM_CLOSE, 0, 0};
    return out.window != nullptr;
  }
  uint8_t bytes[kLoggedMessageBytes] = {};
  ReplayEntry(InputKind::Message, bytes, sizeof bytes);
  if (bytes[0] == 0) return false;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  out = Message{FirstWindow(), 0, 0, 0};
  std::memcpy(&out.message, bytes + 1, 4);
  std::memcpy(&wParam, bytes + 5, 8);
  std::memcpy(&lParam, bytes + 13, 8);
  out.wParam = static_cast<uintptr_t>(wParam);
  out.lParam = static_cast<intptr_t>(lParam);
  return true;
}

}  // namespace

bool PeekMessage(Message& out, bool remove) {
  if (Replaying()) return ReplayMessage(out, remove);
  TranslatePendingEvents();
  const bool has = !queue.empty();
  if (has) {
    out = queue.front();
    if (remove) queue.pop_front();
  }
  if (Recording()) LogMessage(has, has ? out : Message{});
  return has;
}

intptr_t DispatchMessage(const Message& message) {
  if (message.window == nullptr || message.window->procedure == nullptr) return 0;
  return message.window->procedure(message.window, message.message, message.wParam, message.lParam);
}

intptr_t DefaultWindowProc(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

void PostMessage(const Message& message) { queue.push_back(message); }

void DiscardMessagesOf(WindowHandle window) {
  for (auto it = queue.begin(); it != queue.end();) {
    it = it->window == window ? queue.erase(it) : it + 1;
  }
}

void ReadKeyboardState(uint8_t state[256]) {
  TranslatePendingEvents();
  if (Replaying()) {
    // The recording holds the numbers of the keys that were down.
    std::memset(state, 0, 256);
    for (const char key : ReplayText(InputKind::Keyboard)) state[static_cast<uint8_t>(key)] = 0x80;
    return;
  }
  for (int k = 0; k < 256; ++k) state[k] = TakeKeyState(scanDown, scanDownSinceRead, k) ? 0x80 : 0;
  if (Recording()) {
    std::string down;
    for (int k = 0; k < 256; ++k) {
      if (state[k] != 0) down.push_back(static_cast<char>(k));
    }
    LogText(InputKind::Keyboard, down);
  }
}

std::string TypedTextOfKey(int directInputKey) {
  if (directInputKey < 0 || directInputKey > 255) return std::string();
  TranslatePendingEvents();
  if (Replaying()) return ReplayText(InputKind::KeyText);
  if (Recording()) LogText(InputKind::KeyText, keyText[directInputKey]);
  return keyText[directInputKey];
}

void DiscardKeyMessages() {
  TranslatePendingEvents();
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [](const Message& m) { return m.message >= WM_KEYDOWN && m.message <= 0x109; }),
              queue.end());
}

bool WindowActive(WindowHandle window) { return Logged(InputKind::Active, window != nullptr && window->active); }

uint32_t FocusReturns(WindowHandle window) {
  return Logged(InputKind::FocusReturns, window != nullptr ? window->focusReturns : 0u);
}

int MouseButtons(bool restart) {
  TranslatePendingEvents();
  const int buttons = buttonsDown | buttonsPressed;
  if (restart) buttonsPressed = 0;
  return Logged<int32_t>(InputKind::MouseButtons, buttons);
}

int TakeMouseWheel() {
  TranslatePendingEvents();
  const int clicks = wheelClicks;
  wheelClicks = 0;
  return Logged<int32_t>(InputKind::MouseWheel, clicks);
}

bool IsVirtualKeyDown(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return false;
  TranslatePendingEvents();
  return Logged(InputKind::VirtualKey, TakeKeyState(keyDown, keyDownSinceQuery, virtualKey));
}

}  // namespace vnt::platform
