// Reading what a window shows from the X server, for screenshots: the GL
// front buffer of a window is not readable after a swap on every driver, but
// the X server always has the window's pixels.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstring>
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

// A shared-memory image the server writes the window's pixels into, so they
// do not travel over the connection. It is kept for the next screenshot of
// the same size (making and mapping a segment costs more than the copy).
struct SharedImage {
  Display* display = nullptr;
  int width = 0, height = 0, depth = 0;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

SharedImage shared;

void ReleaseShared() {
  if (shared.image == nullptr) return;
  XShmDetach(shared.display, &shared.segment);
  XSync(shared.display, False);
  shmdt(shared.segment.shmaddr);
  shared.image->data = nullptr;  // not XDestroyImage's to free
  XDestroyImage(shared.image);
  shared = SharedImage{};
}

// The shared image for this display and size, made when needed; null where
// shared memory cannot be used (a remote display, no segments left).
XImage* SharedImageFor(Display* display, const XWindowAttributes& attributes, int width, int height) {
  if (shared.image != nullptr && shared.display == display && shared.width == width && shared.height == height &&
      shared.depth == attributes.depth) {
    return shared.image;
  }
  ReleaseShared();
  if (XShmQueryExtension(display) == False) return nullptr;
  // The image keeps a pointer to its segment record: the record must be the
  // long-lived one.
  XShmSegmentInfo& segment = shared.segment;
  segment = XShmSegmentInfo{};
  XImage* image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                  nullptr, &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return nullptr;
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
  void* address = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (address == reinterpret_cast<void*>(-1)) {
    if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    segment = XShmSegmentInfo{};
    return nullptr;
  }
  segment.shmaddr = image->data = static_cast<char*>(address);
  segment.readOnly = False;
  const bool attached = XShmAttach(display, &segment) != False;
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);  // removed once both sides let go
  if (!attached || xErrorSeen) {
    if (attached) XShmDetach(display, &segment);
    XSync(display, False);
    shmdt(address);
    image->data = nullptr;
    XDestroyImage(image);
    segment = XShmSegmentInfo{};
    xErrorSeen = false;
    return nullptr;
  }
  shared.display = display;
  shared.width = width;
  shared.height = height;
  shared.depth = attributes.depth;
  shared.image = image;
  return image;
}

void ConvertToRgba(const XImage* image, int width, int height, uint8_t* rgba) {
  const bool bgrx = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                    image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
  const int redShift = ShiftOf(image->red_mask), greenShift = ShiftOf(image->green_mask),
            blueShift = ShiftOf(image->blue_mask);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
    uint8_t* out = rgba + static_cast<size_t>(y) * width * 4;
    if (bgrx) {
      // The usual 24-bit visual: 0xXXRRGGBB words become red, green, blue, 255.
      for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        const uint32_t out32 = ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16) | 0xFF000000u;
        std::memcpy(out + x * 4, &out32, 4);
      }
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(const_cast<XImage*>(image), x, y);
      out[x * 4] = static_cast<uint8_t>((pixel & image->red_mask) >> redShift);
      out[x * 4 + 1] = static_cast<uint8_t>((pixel & image->green_mask) >> greenShift);
      out[x * 4 + 2] = static_cast<uint8_t>((pixel & image->blue_mask) >> blueShift);
      out[x * 4 + 3] = 255;
    }
  }
}

}  // namespace

bool MovePointerBy(WindowHandle window, int dx, int dy) {
  if (window == nullptr || window->sdl == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window->sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  // No destination window: the server moves the pointer relative to where it is.
  XWarpPointer(info.info.x11.display, None, None, 0, 0, 0, 0, dx, dy);
  XFlush(info.info.x11.display);
  return true;
}

bool PointerInWindow(WindowHandle window, int& x, int& y) {
  if (window == nullptr || window->sdl == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window->sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  ::Window root, child;
  int rootX, rootY, windowX, windowY;
  unsigned mask;
  if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &windowX, &windowY,
                    &mask) == False) {
    return false;  // the pointer is on another screen
  }
  x = windowX;
  y = windowY;
  return true;
}

bool ReadWindowPixels(WindowHandle window, int width, int height, uint8_t* rgba) {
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
  bool ownImage = false;
  if (XGetWindowAttributes(display, xWindow, &attributes) != 0 && attributes.map_state == IsViewable &&
      attributes.width >= width && attributes.height >= height) {
    image = SharedImageFor(display, attributes, width, height);
    if (image != nullptr && XShmGetImage(display, xWindow, image, 0, 0, AllPlanes) == False) image = nullptr;
    if (image == nullptr) {
      image = XGetImage(display, xWindow, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                        AllPlanes, ZPixmap);
      ownImage = image != nullptr;
    }
  }
  XSync(display, False);
  const bool ok = image != nullptr && !xErrorSeen;
  if (ok) ConvertToRgba(image, width, height, rgba);
  if (ownImage) XDestroyImage(image);
  XSetErrorHandler(previous);
  return ok;
}

}  // namespace vnt::platform
