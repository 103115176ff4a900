// The one window and its OpenGL context: creation, placement, fullscreen,
// teardown, and the default 2D projection.
#pragma once

#include <string>

#include "gfx2d/engine.h"
#include "gfx2d/projection.h"

namespace vnt {

// Caption and log line of the software-renderer warning.
constexpr const char* kSoftwareRendererLogLine = "*** OpenGL Software Emulation - update driver!";
constexpr const char* kSoftwareRendererCaption = "No OpenGL Hardware Drivers";
constexpr const char* kDriverMessageFile = "opengldriver.txt";
constexpr int kDriverMessageMaxBytes = 2047;
extern const char* const kSoftwareRendererText;

// Milliseconds between frames for a frame rate: 1000 / fps, or 2.0 when the
// rate is not above 0.
Num FrameIntervalFor(Int framesPerSecond);

// The window procedure that the windows made here get: the runtime's own,
// installed by start-up; the platform's default until then.
extern platform::WindowProcedure mainWindowProcedure;

// Creates the (hidden) window and makes the Engine's GL context current on
// it, re-using an existing context. Returns false when no window or context
// can be made.
bool CreateGLWindow(OpenGLZezazaza& engine, Int width, Int height, Int colorBits, Int framesPerSecond,
                    Int multisample);
void DestroyGLWindow(OpenGLZezazaza& engine);
// Shows the window centred in the work area of its display (windowed mode).
Int PlaceWindow(OpenGLZezazaza& engine);
// Changes the display mode and moves the context to a new fullscreen window.
bool SwitchToFullscreen(OpenGLZezazaza& engine);
Int HideWindow(OpenGLZezazaza& engine);
void SetDisplayMode(OpenGLZezazaza& engine, Int width, Int height, Int colorBits, Int fullscreen);
// The largest sample count up to `samples`, halving, for which a multisampled
// window can be made; 0 for none.
Int ChooseMultisampleFormat(Int samples);

// True when the renderer string names one of the software rasterisers.
bool IsSoftwareRendererName(const char* renderer);
// Text for the software-renderer message box: the driver message file's
// first 2047 bytes when it has any, else the built-in text. Text that is not
// valid UTF-8 is read as Windows-1252.
std::string SoftwareRendererMessage(const std::string& directory);

}  // namespace vnt

// Changes the screen size and switches between windowed and fullscreen.
void SetScreenMode(Int width, Int height, Int fullscreen);
