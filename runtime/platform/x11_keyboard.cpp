// The keys held on the X server. SDL tells of the modifiers still held when
// the focus comes back, but not of other keys: a key held down while the
// focus was away and still held on the return would read as up, and its
// release, which SDL drops for a key it thinks is up, would never come.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/sdl_window_internal.h"

namespace vnt::platform {

namespace {

// The scancode of a keysym of the keyboard's first level; unknown for keys
// the runtime does not number.
SDL_Scancode ScancodeOfKeysym(KeySym keysym) {
  if (keysym >= 0x20 && keysym <= 0x7E) return SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(keysym));
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (keysym - XK_F1));
  switch (keysym) {
    case XK_Escape: return SDL_SCANCODE_ESCAPE;
    case XK_Return: return SDL_SCANCODE_RETURN;
    case XK_BackSpace: return SDL_SCANCODE_BACKSPACE;
    case XK_Tab: return SDL_SCANCODE_TAB;
    case XK_Left: return SDL_SCANCODE_LEFT;
    case XK_Right: return SDL_SCANCODE_RIGHT;
    case XK_Up: return SDL_SCANCODE_UP;
    case XK_Down: return SDL_SCANCODE_DOWN;
    case XK_Home: return SDL_SCANCODE_HOME;
    case XK_End: return SDL_SCANCODE_END;
    case XK_Prior: return SDL_SCANCODE_PAGEUP;
    case XK_Next: return SDL_SCANCODE_PAGEDOWN;
    case XK_Insert: return SDL_SCANCODE_INSERT;
    case XK_Delete: return SDL_SCANCODE_DELETE;
    case XK_Pause: return SDL_SCANCODE_PAUSE;
    case XK_Shift_L: return SDL_SCANCODE_LSHIFT;
    case XK_Shift_R: return SDL_SCANCODE_RSHIFT;
    case XK_Control_L: return SDL_SCANCODE_LCTRL;
    case XK_Control_R: return SDL_SCANCODE_RCTRL;
    case XK_Alt_L: return SDL_SCANCODE_LALT;
    case XK_Alt_R: return SDL_SCANCODE_RALT;
    case XK_KP_Enter: return SDL_SCANCODE_KP_ENTER;
    case XK_KP_Add: return SDL_SCANCODE_KP_PLUS;
    case XK_KP_Subtract: return SDL_SCANCODE_KP_MINUS;
    case XK_KP_Multiply: return SDL_SCANCODE_KP_MULTIPLY;
    case XK_KP_Divide: return SDL_SCANCODE_KP_DIVIDE;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

bool ScancodesHeldOnServer(WindowHandle window, std::vector<SDL_Scancode>& held) {
  held.clear();
  if (window == nullptr || window->sdl == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window->sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (int keycode = 8; keycode < 256; ++keycode) {
    if ((keys[keycode / 8] & (1 << (keycode % 8))) == 0) continue;
    const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
    const SDL_Scancode scancode = ScancodeOfKeysym(keysym);
    if (scancode != SDL_SCANCODE_UNKNOWN) held.push_back(scancode);
  }
  return true;
}

}  // namespace vnt::platform
