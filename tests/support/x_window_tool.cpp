// x_window_tool close WINDOW: asks a window to close, as a window manager's
//                             close button does (WM_DELETE_WINDOW).
// x_window_tool unfocus:      takes the keyboard focus away from every window.
// x_window_tool count WINDOW X0 Y0 X1 Y1 yellow|lit:
//                             counts the window's pixels in the rectangle that
//                             are yellow (red and green alike, no blue) or lit
//                             (any channel above 16).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x_window_tool close WINDOW | unfocus | count WINDOW X0 Y0 X1 Y1 yellow|lit\n");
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
  } else if (std::strcmp(argv[1], "count") == 0 && argc == 8) {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), x1 = std::atoi(argv[5]), y1 = std::atoi(argv[6]);
    const bool yellow = std::strcmp(argv[7], "yellow") == 0;
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(x1 - x0 + 1),
                              static_cast<unsigned>(y1 - y0 + 1), AllPlanes, ZPixmap);
    if (image == nullptr) {
      std::fprintf(stderr, "x_window_tool: cannot read the window\n");
      result = 1;
    } else {
      long count = 0;
      for (int y = 0; y <= y1 - y0; ++y) {
        for (int x = 0; x <= x1 - x0; ++x) {
          const unsigned long pixel = XGetPixel(image, x, y);
          const int r = static_cast<int>((pixel & image->red_mask) >> 16);
          const int g = static_cast<int>((pixel & image->green_mask) >> 8);
          const int b = static_cast<int>(pixel & image->blue_mask);
          if (yellow ? (r > 20 && std::abs(r - g) <= 8 && b <= 8) : (r > 16 || g > 16 || b > 16)) ++count;
        }
      }
      std::printf("%ld\n", count);
      XDestroyImage(image);
    }
  } else {
    std::fprintf(stderr, "x_window_tool: unknown command %s\n", argv[1]);
    result = 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return result;
}
