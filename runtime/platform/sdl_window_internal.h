// Shared between the SDL window and event files of the platform layer.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vnt::platform {

struct Window {
  SDL_Window* sdl = nullptr;
  WindowProcedure procedure = nullptr;
  bool active = true;  // has the input focus (until a focus-lost event)
  uint32_t focusReturns = 0;  // focus-gained events so far
};

// The runtime window that owns an SDL window id, or null.
WindowHandle FindWindowById(Uint32 id);
// The first live runtime window (receives application-wide messages), or null.
WindowHandle FirstWindow();
// The pointer relative to the window, asked of the X server (SDL's global
// position can lag behind pointer moves it did not see); false without X11.
bool PointerInWindow(WindowHandle window, int& x, int& y);
// Moves the pointer by an offset on the X server; false without X11.
bool MovePointerBy(WindowHandle window, int dx, int dy);
// The keys held down on the X server now (those the runtime numbers), asked
// of the server; false without X11.
bool ScancodesHeldOnServer(WindowHandle window, std::vector<SDL_Scancode>& held);
// Drops queued messages addressed to a window that is going away.
void DiscardMessagesOf(WindowHandle window);

}  // namespace vnt::platform
