// Windows, display modes and OpenGL contexts over SDL2.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl_window_internal.h"

namespace vnt::platform {
namespace {

// A driver list handed to SDL as the video driver hint. SDL tries the names in order.
constexpr const char* kDisplayDrivers = "x11,wayland,kmsdrm";
// 64 MiB, passed to mallopt in InitVideo.
constexpr int kKeepFreedBytes = 64 << 20;

// Owns every Window made by CreateWindow until DestroyWindow removes and deletes it.
std::vector<Window*> liveWindows;
// Set when SDL_InitSubSystem fails and cleared on success. VideoError falls back to SDL_GetError
// when it is empty.
std::string videoError;  // why the video system could not be opened
// Chosen by ChangeDisplayMode and applied by EnterFullscreen. It is valid only while
// hasRequestedMode is true, which RestoreDisplayMode and each new ChangeDisplayMode call clear
// first.
SDL_DisplayMode requestedMode{};
bool hasRequestedMode = false;

// SDL GL attributes affect windows and contexts created afterwards, so this runs before every
// SDL_CreateWindow here. Colour is fixed at 8 bits per channel, and samples of 0 or less disables
// multisampling.
void ApplyPixelFormat(const PixelFormat& format) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, format.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.samples > 0 ? format.samples : 0);
}

int DisplayOf(WindowHandle window) {
  // A null handle and an SDL error, which gives a negative index, both resolve to display 0.
  const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window->sdl) : 0;
  return index < 0 ? 0 : index;
}

}  // namespace

// Linear search that maps an SDL window ID to our handle. It returns null for IDs of windows not
// created through CreateWindow.
WindowHandle FindWindowById(Uint32 id) {
  for (Window* w : liveWindows) {
    if (SDL_GetWindowID(w->sdl) == id) return w;
  }
  return nullptr;
}

WindowHandle FirstWindow() { return liveWindows.empty() ? nullptr : liveWindows.front(); }

bool InitVideo() {
  // Once video is up, nothing below runs again, including the mallopt call and the driver hint.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // Mesa's software rasteriser allocates and frees large vertex buffers for
  // every immediate-mode draw; with glibc's default trimming each one comes
  // back from the kernel as fresh pages. Keeping freed memory doubles the
  // frame rate of line-heavy programs on such drivers.
  mallopt(M_TRIM_THRESHOLD, kKeepFreedBytes);
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Without an explicit choice SDL would fall back to its headless drivers
  // when no display can be opened, and the program would run unseen. Only
  // real displays are tried then; SDL_VIDEODRIVER still picks any driver.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER is treated as unset.
  if (requested == nullptr || requested[0] == '\0') {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kDisplayDrivers, SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* display = SDL_getenv("DISPLAY");
    videoError = std::string("no display could be opened (DISPLAY=") + (display != nullptr ? display : "") +
                 "): " + SDL_GetError();
    return false;
  }
  videoError.clear();
  // SDL unloads the GL library when its last GL window goes away, which would
  // take the one context (and every texture) with it. Holding one load of our
  // own keeps the context alive across window re-creation.
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    // Video is shut down again, so the next call retries the whole setup. videoError stays empty,
    // so VideoError then reports SDL's message.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

std::string VideoError() { return videoError.empty() ? std::string(SDL_GetError()) : videoError; }

WindowHandle CreateWindow(const char* caption, int x, int y, int width, int height, const PixelFormat& format,
                          WindowProcedure procedure) {
  if (!InitVideo()) return nullptr;
  ApplyPixelFormat(format);
  // Sizes are clamped to at least 1 pixel, and the window starts hidden until ShowWindow.
  SDL_Window* sdl = SDL_CreateWindow(caption, x, y, std::max(width, 1), std::max(height, 1),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (sdl == nullptr) return nullptr;
  auto* window = new Window{sdl, procedure};
  liveWindows.push_back(window);
  return window;
}

void DestroyWindow(WindowHandle window) {
  if (window == nullptr) return;
  // The handle leaves liveWindows first, so FindWindowById cannot return it while it is being torn
  // down.
  liveWindows.erase(std::remove(liveWindows.begin(), liveWindows.end(), window), liveWindows.end());
  DiscardMessagesOf(window);
  SDL_DestroyWindow(window->sdl);
  delete window;
}

void SetWindowCaption(WindowHandle window, const char* caption) {
  if (window != nullptr) SDL_SetWindowTitle(window->sdl, caption);
}

std::string GetWindowCaption(WindowHandle window) {
  return window != nullptr ? std::string(SDL_GetWindowTitle(window->sdl)) : std::string();
}

void ShowWindow(WindowHandle window, bool show) {
  if (window == nullptr) return;
  if (show) {
    SDL_ShowWindow(window->sdl);
  } else {
    SDL_HideWindow(window->sdl);
  }
}

bool IsWindowVisible(WindowHandle window) {
  return window != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

void SetWindowPlacement(WindowHandle window, int x, int y, int width, int height) {
  if (window == nullptr) return;
  SDL_SetWindowSize(window->sdl, std::max(width, 1), std::max(height, 1));
  SDL_SetWindowPosition(window->sdl, x, y);
}

Rect GetWindowClientRect(WindowHandle window) {
  Rect r;
  if (window == nullptr) return r;
  // Position and size come straight from SDL. A null handle yields a default Rect.
  SDL_GetWindowPosition(window->sdl, &r.x, &r.y);
  SDL_GetWindowSize(window->sdl, &r.width, &r.height);
  return r;
}

void SetWindowTopmost(WindowHandle window, bool topmost) {
  if (window != nullptr) SDL_SetWindowAlwaysOnTop(window->sdl, topmost ? SDL_TRUE : SDL_FALSE);
}

void BringWindowToFront(WindowHandle window) {
  if (window != nullptr) SDL_RaiseWindow(window->sdl);
}

Rect GetWorkArea(WindowHandle window) {
  Rect r;
  SDL_Rect bounds;
  // Usable bounds are tried first and full display bounds second. If both fail, the default Rect
  // is returned.
  if (SDL_GetDisplayUsableBounds(DisplayOf(window), &bounds) == 0 ||
      SDL_GetDisplayBounds(DisplayOf(window), &bounds) == 0) {
    r = Rect{bounds.x, bounds.y, bounds.w, bounds.h};
  }
  return r;
}

int GetDesktopColorBits() {
  SDL_DisplayMode mode;
  // 32 is assumed when video cannot start, the mode query fails, or the format reports 0 bits.
  if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  const int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
  return bits > 0 ? bits : 32;
}

// No mode is switched here; the first matching mode of display 0 is only recorded. colorBits 0
// accepts any depth, so 1920x1080 matches its first listed mode.
bool ChangeDisplayMode(int width, int height, int colorBits) {
  hasRequestedMode = false;
  if (!InitVideo()) return false;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w != width || mode.h != height) continue;
    if (colorBits != 0 && static_cast<int>(SDL_BITSPERPIXEL(mode.format)) != colorBits) continue;
    requestedMode = mode;
    hasRequestedMode = true;
    return true;
  }
  return false;
}

bool EnterFullscreen(WindowHandle window) {
  // Fails unless ChangeDisplayMode succeeded since the last clear.
  if (window == nullptr || !hasRequestedMode) return false;
  if (SDL_SetWindowDisplayMode(window->sdl, &requestedMode) != 0) return false;
  return SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) == 0;
}

void RestoreDisplayMode(WindowHandle window) {
  hasRequestedMode = false;
  if (window != nullptr) SDL_SetWindowFullscreen(window->sdl, 0);
}

GLContext CreateGLContext(WindowHandle window) {
  if (window == nullptr) return nullptr;
  return SDL_GL_CreateContext(window->sdl);
}

bool MakeCurrent(WindowHandle window, GLContext context) {
  if (window == nullptr || context == nullptr) return false;
  return SDL_GL_MakeCurrent(window->sdl, static_cast<SDL_GLContext>(context)) == 0;
}

void ReleaseCurrent(WindowHandle window) {
  if (window != nullptr) SDL_GL_MakeCurrent(window->sdl, nullptr);
}

void DeleteGLContext(GLContext context) {
  if (context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void* GetGLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SwapBuffers(WindowHandle window) {
  if (window != nullptr) SDL_GL_SwapWindow(window->sdl);
}

bool SwapPresentsNothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

bool PixelFormatAvailable(const PixelFormat& format) {
  if (!InitVideo()) return false;
  ApplyPixelFormat(format);
  // A hidden 16x16 window exists only to test whether a context can be created with the format.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  // A context on the probe proves the format is usable; the current context
  // of the calling thread is restored afterwards.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(probe);
  bool usable = context != nullptr;
  if (usable) {
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    // Fewer samples than requested counts as unusable: asking for 4 and getting 2 gives false.
    usable = format.samples == 0 || samples >= format.samples;
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  // The caller's context is restored only if one was current before the probe.
  if (previousContext != nullptr) SDL_GL_MakeCurrent(previousWindow, previousContext);
  return usable;
}

bool AcceleratedVisual() {
  int accelerated = 1;
  // If the query fails, the visual is assumed to be accelerated.
  if (SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &accelerated) != 0) return true;
  return accelerated != 0;
}

}  // namespace vnt::platform

namespace vnt::platform {

void ShowCursor(bool show) {
  // Does nothing before video is initialised.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WarpCursor(WindowHandle window, int x, int y) {
  if (window != nullptr && IsWindowVisible(window)) SDL_WarpMouseInWindow(window->sdl, x, y);
}

void MoveCursorBy(WindowHandle window, int dx, int dy) {
  if (window == nullptr || !IsWindowVisible(window) || (dx == 0 && dy == 0)) return;
  // MovePointerBy is tried first. The warp below runs only when it reports false.
  if (MovePointerBy(window, dx, dy)) return;
  int x = 0, y = 0;
  // Goes through CursorInClient, so the position read here is also recorded or replayed. A cursor
  // at (10,20) moved by (5,-3) is warped to (15,17).
  CursorInClient(window, x, y);
  SDL_WarpMouseInWindow(window->sdl, x + dx, y + dy);
}

}  // namespace vnt::platform
