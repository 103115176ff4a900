/*
 * Creates the single window and makes the Engine's GL context current on it, and places, hides,
 * tears down or switches that window to fullscreen. CreateGLWindow keeps an existing context and
 * makes a fresh one only when it cannot be made current on the new window. When multisampling is
 * asked for, it rebuilds both the window and the context. SwitchToFullscreen changes the display
 * mode, then runs CreateGLWindow again with the Engine's current settings, so the context moves to
 * the new window; if that fails, the old window is put back. DestroyGLWindow empties the sprite
 * slots and background sets before the window goes.
 */
#include "gfx2d/gl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error_log.h"
#include "base/gl.h"
#include "base/gl_extensions.h"
#include "base/timer.h"
#include "gfx2d/left_gl_state.h"
#include "gfx2d/render_targets.h"
#include "gfx2d/sprite_table.h"
#include "text/text_encoding.h"

namespace vnt {

platform::WindowProcedure mainWindowProcedure = platform::DefaultWindowProc;

// Shown when the driver message file is missing or empty.
const char* const kSoftwareRendererText =
    "Please update your GFX adapter's driver\nso it can render OpenGL by HARDWARE\n\n\n"
    "Bitte aktualisieren Sie Ihren\nGrafkkartentreiber, damit er OpenGL\nper HARDWARE unterst\xC3\xBCtzt!";

namespace {

constexpr const char* kWindowCaption = "Vantrel";
// Pause after the desktop mode is restored and before the work area is read for centring.
constexpr int kFullscreenRestoreWaitMs = 500;

// Set once the warning has been shown; later calls return at once, so it appears at most once per
// process.
bool softwareWarned = false;
// Read from GL on the first check and kept; it becomes the empty string when GL returns null.
const char* rendererName = nullptr;

platform::PixelFormat FormatFor(Int colorBits, int samples) {
  platform::PixelFormat format;
  format.colorBits = colorBits;
  format.samples = samples;
  return format;
}

// Stays silent only when the visual is accelerated and the renderer name is not a software one.
// Otherwise it logs a line and shows the message box.
void WarnIfSoftwareRenderer() {
  if (softwareWarned) return;
  if (rendererName == nullptr) {
    const GLubyte* name = glGetString(GL_RENDERER);
    rendererName = name != nullptr ? reinterpret_cast<const char*>(name) : "";
  }
  if (platform::AcceleratedVisual() && !IsSoftwareRendererName(rendererName)) return;
  softwareWarned = true;
  AppendErrorLog(kSoftwareRendererLogLine);
  const std::string text = SoftwareRendererMessage(platform::CurrentDirectory());
  platform::ShowMessageBox(kSoftwareRendererCaption, text.c_str(), platform::MessageBoxIcon::Exclamation);
}

// Creates a new context for the Engine's window and makes it current.
bool MakeFreshContext(OpenGLZezazaza& engine, int samples) {
  platform::DeleteGLContext(engine.glContext);
  ForgetLeftGlState();  // a context made afresh has GL's initial state
  engine.glContext = platform::CreateGLContext(engine.window);
  engine.contextSamples = samples;
  return platform::MakeCurrent(engine.window, engine.glContext);
}

}  // namespace

// For example, 60 fps gives 16.67 ms and 25 fps gives 40 ms. A rate of 0 or below gives 2.0 ms.
Num FrameIntervalFor(Int framesPerSecond) {
  return framesPerSecond > 0 ? 1000.0 / framesPerSecond : 2.0;
}

// A substring match, so a longer renderer string that contains "llvmpipe" still counts as
// software. Null counts as not software.
bool IsSoftwareRendererName(const char* renderer) {
  if (renderer == nullptr) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
    if (std::strstr(renderer, name) != nullptr) return true;
  }
  return false;
}

std::string SoftwareRendererMessage(const std::string& directory) {
  // Zero-filled with one byte to spare, so that even 2047 bytes read stay NUL-terminated. The text
  // ends at the first NUL byte in the file.
  std::vector<char> buffer(kDriverMessageMaxBytes + 1, '\0');
  const std::string path = directory + "/" + kDriverMessageFile;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    const size_t n = std::fread(buffer.data(), 1, kDriverMessageMaxBytes, file);
    (void)n;
    std::fclose(file);
  }
  // A missing, unreadable or empty file leaves the first byte at zero.
  if (buffer[0] == '\0') return kSoftwareRendererText;
  return TextToUtf8(std::string(buffer.data()));
}

bool CreateGLWindow(OpenGLZezazaza& engine, Int width, Int height, Int colorBits, Int framesPerSecond,
                    Int multisample) {
  engine.frameInterval = FrameIntervalFor(framesPerSecond);
  if (!platform::InitVideo()) return false;
  engine.multisampleCount = multisample;
  // The context moves over as it is: what a drawer left set is put back first.
  if (engine.glContext != nullptr && engine.glReady != 0) SettleLeftGlState();

  // A window made for an existing context gets the context's pixel format,
  // so the context (and every texture in it) moves over unchanged.
  const Int bits = colorBits != 0 ? colorBits : platform::GetDesktopColorBits();
  // With no context yet, the first window gets no multisampling.
  const int samples = engine.glContext != nullptr ? engine.contextSamples : 0;
  engine.window = platform::CreateWindow(kWindowCaption, 0, 0, width, height, FormatFor(bits, samples), mainWindowProcedure);
  if (engine.window == nullptr) return false;

  const platform::Rect rect = platform::GetWindowClientRect(engine.window);
  // A width or height of 0 takes the size of the client area the platform gave the window.
  if (width == 0) width = std::abs(rect.width);
  if (height == 0) height = std::abs(rect.height);
  engine.width = width;
  engine.height = height;
  engine.colorBits = bits;
  engine.fullscreenActive = false;

  if (engine.glContext == nullptr) {
    ForgetLeftGlState();  // a new context has GL's initial state
    engine.glContext = platform::CreateGLContext(engine.window);
    engine.contextSamples = samples;
  }
  // If the kept context will not become current, it is replaced; MakeFreshContext deletes the old
  // one first.
  if (!platform::MakeCurrent(engine.window, engine.glContext) && !MakeFreshContext(engine, samples)) return false;

  engine.multisampleCount = 0;
  if (multisample > 0) {
    // The window and context are rebuilt only when a supported count was found; otherwise the
    // plain window stays.
    const Int chosen = ChooseMultisampleFormat(multisample);
    if (chosen > 0) {
      DestroyGLWindow(engine);
      engine.window =
          platform::CreateWindow(kWindowCaption, 0, 0, width, height, FormatFor(bits, chosen), mainWindowProcedure);
      if (engine.window == nullptr || !MakeFreshContext(engine, chosen)) return false;
    }
  }

  WarnIfSoftwareRenderer();

  // Size and bits are stored again because DestroyGLWindow, on the multisample path, zeroed width
  // and height.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  engine.width = width;
  engine.height = height;
  engine.colorBits = bits;
  engine.fullscreenActive = false;
  engine.frameDeadline = GetRunTime();

  // Extensions are loaded only after the final context is current.
  LoadGLExtensions(CurrentExtensionString(), platform::GetGLProcAddress);

  // The window stays hidden; PlaceWindow or SwitchToFullscreen shows it.
  platform::ShowWindow(engine.window, false);
  Setup2DProjection(engine, 0, 0, 0, 0);
  // Set last, so a failure at any earlier step leaves glReady as it was.
  engine.glReady = 1;
  return true;
}

Int ChooseMultisampleFormat(Int samples) {
  if (!HasWholeWord(CurrentExtensionString(), "GL_ARB_multisample")) return 0;
  // Halves each time: asking for 6 tries 6, then 3, then 1. The colour bits of 0 leave colour
  // depth out of the check.
  for (Int tried = samples; tried > 0; tried >>= 1) {
    if (platform::PixelFormatAvailable(FormatFor(0, tried))) return tried;
  }
  return 0;
}

void DestroyGLWindow(OpenGLZezazaza& engine) {
  // Drawer state is settled while the context is still current, before the sprite textures are
  // deleted.
  if (engine.glReady != 0) SettleLeftGlState();
  for (int slot = 0; slot < kSpriteSlotCount; ++slot) DeleteSpriteSlot(engine, slot);
  for (BackgroundImage& set : engine.backgrounds) set.Clear(engine.glReady != 0);
  if (engine.window != nullptr) {
    // PlaceWindow restores the desktop mode if fullscreen was active, before the window is
    // destroyed.
    PlaceWindow(engine);
    platform::ReleaseCurrent(engine.window);
    platform::DestroyWindow(engine.window);
  }
  engine.window = nullptr;
  engine.width = 0;
  engine.height = 0;
}

Int PlaceWindow(OpenGLZezazaza& engine) {
  if (engine.fullscreenActive) {
    platform::RestoreDisplayMode(engine.window);
    platform::SleepMilliseconds(kFullscreenRestoreWaitMs);
  }
  const platform::Rect work = platform::GetWorkArea(engine.window);
  // Centred: an 800 x 600 window in a 1920 x 1080 work area goes to (560, 240).
  const int x = (work.width - engine.width) / 2;
  const int y = (work.height - engine.height) / 2;
  platform::SetWindowTopmost(engine.window, false);
  platform::SetWindowPlacement(engine.window, x, y, engine.width, engine.height);
  platform::ShowWindow(engine.window, true);
  platform::BringWindowToFront(engine.window);
  Setup2DProjection(engine, 0, 0, 0, 0);
  engine.fullscreenActive = false;
  return 1;
}

bool SwitchToFullscreen(OpenGLZezazaza& engine) {
  const Int desktopBits = platform::GetDesktopColorBits();
  // The Engine's bits are asked for only when they differ from the desktop's; the second try asks
  // for the mode without bits.
  const Int requestBits = engine.colorBits != 0 && engine.colorBits != desktopBits ? engine.colorBits : 0;
  if (!platform::ChangeDisplayMode(engine.width, engine.height, requestBits) &&
      !platform::ChangeDisplayMode(engine.width, engine.height, 0)) {
    platform::Beep();
    AppendErrorLog("No Fullscreen Mode available");
    PlaceWindow(engine);
    return false;
  }

  platform::WindowHandle oldWindow = engine.window;
  const std::string caption = platform::GetWindowCaption(oldWindow).substr(0, 512);
  // The frame rate is recovered from the interval, for example 16.67 ms gives 60. An interval of 0
  // gives 5.
  const Int framesPerSecond =
      engine.frameInterval > 0.0 ? static_cast<Int>(std::lround(1000.0 / engine.frameInterval)) : 5;
  // CreateGLWindow keeps the context's pixel format, so the textures move over.
  if (!CreateGLWindow(engine, engine.width, engine.height, engine.colorBits, framesPerSecond,
                      engine.multisampleCount)) {
    // The old window still holds the context: go back to it.
    if (engine.window != nullptr && engine.window != oldWindow) platform::DestroyWindow(engine.window);
    engine.window = oldWindow;
    platform::MakeCurrent(engine.window, engine.glContext);
    return false;
  }

  platform::SetWindowCaption(engine.window, caption.c_str());
  // The old window is destroyed only after the context is current on the new one.
  platform::DestroyWindow(oldWindow);
  Setup2DProjection(engine, 0, 0, 0, 0);
  platform::SetWindowPlacement(engine.window, 0, 0, engine.width, engine.height);
  platform::ShowWindow(engine.window, true);
  // If entering fullscreen fails, it falls back to a centred window and reports false.
  if (!platform::EnterFullscreen(engine.window)) {
    platform::Beep();
    AppendErrorLog("No Fullscreen Mode available");
    PlaceWindow(engine);
    return false;
  }
  platform::SetWindowTopmost(engine.window, true);
  platform::BringWindowToFront(engine.window);
  engine.fullscreenActive = true;
  return true;
}

Int HideWindow(OpenGLZezazaza& engine) {
  if (engine.fullscreenActive) platform::RestoreDisplayMode(engine.window);
  platform::ShowWindow(engine.window, false);
  engine.fullscreenActive = false;
  return 1;
}

void SetDisplayMode(OpenGLZezazaza& engine, Int width, Int height, Int colorBits, Int fullscreen) {
  // Zero arguments keep the current size and bits; a current render target is finished before the
  // window changes.
  FinishRenderTarget(engine);
  if (width != 0) engine.width = width;
  if (height != 0) engine.height = height;
  if (colorBits != 0) engine.colorBits = colorBits;
  if (fullscreen != 0) {
    SwitchToFullscreen(engine);
  } else {
    PlaceWindow(engine);
  }
}

}  // namespace vnt
