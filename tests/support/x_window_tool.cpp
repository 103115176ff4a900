// x_window_tool close WINDOW: asks a window to close, as a window manager's
//                             close button does (WM_DELETE_WINDOW).
// x_window_tool unfocus:      takes the keyboard focus away from every window.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x_window_tool close WINDOW | unfocus\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_window_tool: cannot open the display\n");
    return 1;
  }
  int result = 0;
  if (std::strcmp(argv[1], "close") == 0 && argc == 3) {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
  } else if (std::strcmp(argv[1], "unfocus") == 0) {
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
  } else {
    std::fprintf(stderr, "x_window_tool: unknown command %s\n", argv[1]);
    result = 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return result;
}
