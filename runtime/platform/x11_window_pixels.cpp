// Reading what a window shows from the X server, for screenshots: the GL
// front buffer of a window is not readable after a swap on every driver, but
// the X server always has the window's pixels.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "platform/sdl_window_internal.h"

namespace vnt::platform {

namespace {

bool xErrorSeen = false;

int RecordXError(Display*, XErrorEvent*) {
  xErrorSeen = true;
  return 0;
}

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

bool ReadWindowPixels(WindowHandle window, int width, int height, std::vector<uint8_t>& rgba) {
  if (window == nullptr || window->sdl == nullptr || width <= 0 || height <= 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window->sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const ::Window xWindow = info.info.x11.window;

  // Errors (a window not viewable, or partly off the screen) are recorded
  // here instead of going to the default handler, which ends the process.
  XSync(display, False);
  xErrorSeen = false;
  XErrorHandler previous = XSetErrorHandler(RecordXError);
  XWindowAttributes attributes;
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, xWindow, &attributes) != 0 && attributes.map_state == IsViewable &&
      attributes.width >= width && attributes.height >= height) {
    image = XGetImage(display, xWindow, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                      ZPixmap);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  if (image == nullptr || xErrorSeen) {
    if (image != nullptr) XDestroyImage(image);
    return false;
  }

  rgba.resize(static_cast<size_t>(width) * height * 4);
  const int redShift = ShiftOf(image->red_mask), greenShift = ShiftOf(image->green_mask),
            blueShift = ShiftOf(image->blue_mask);
  const bool direct32 = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
    uint8_t* out = rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      unsigned long pixel;
      if (direct32) {
        pixel = static_cast<unsigned long>(row[x * 4]) | static_cast<unsigned long>(row[x * 4 + 1]) << 8 |
                static_cast<unsigned long>(row[x * 4 + 2]) << 16 | static_cast<unsigned long>(row[x * 4 + 3]) << 24;
      } else {
        pixel = XGetPixel(image, x, y);
      }
      out[x * 4] = static_cast<uint8_t>((pixel & image->red_mask) >> redShift);
      out[x * 4 + 1] = static_cast<uint8_t>((pixel & image->green_mask) >> greenShift);
      out[x * 4 + 2] = static_cast<uint8_t>((pixel & image->blue_mask) >> blueShift);
      out[x * 4 + 3] = 255;
    }
  }
  XDestroyImage(image);
  return true;
}

}  // namespace vnt::platform
