#include "app/frame_loop.h"
#include "gfx2d/background_drawing.h"

#include <cstdio>

#include "app/recorded_run.h"
#include "base/gl.h"
#include "base/message_pump.h"
#include "base/program_end.h"
#include "base/project_settings.h"
#include "base/timer.h"
#include "platform/input_log.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/render_targets.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/shaders.h"
#include "input/input_state.h"
#include "sound/sound_state.h"

namespace vnt {

bool paused = false;
bool autoPause = true;
Int activateRequest = 0;
bool escapeEnds = true;
DynString pauseCaption;

namespace {

constexpr const char* kPauseSuffix = " <pause>";
constexpr Num kFrameEndsBeforeDeadlineMs = 1.0;
// How long before the frame's end the sleep ends: more than a wake-up
// usually comes late, little enough to cost next to no processor time.
constexpr Num kSpinMs = 0.5;
constexpr int kPausePollMs = 100;

void BringBackWindow() {
  std::puts("activate");
  platform::ShowWindow(mainWindow, true);
  platform::BringWindowToFront(mainWindow);
  std::puts("ok");
  std::fflush(stdout);
  activateRequest = 0;
}

}  // namespace

Num NextFrameDeadline(Num deadline, Num interval, Num now) {
  if (interval <= 0.0) return deadline;
  if (now <= deadline + interval) return deadline + interval;
  if (now <= deadline + 2.0 * interval) return deadline + 2.0 * interval;
  return now + interval;
}

Int SwapAndPace(OpenGLZezazaza& engine, ProgramFunctionPointer hook) {
  FlushDrawing(engine);
  FinishRenderTarget(engine);
  platform::SwapBuffers(engine.window);
  // Where the swap shows nothing, the frame is completed here, so that a
  // headless frame is drawn like a real one instead of piling up in the queue.
  static const bool swapPresentsNothing = platform::SwapPresentsNothing();
  if (swapPresentsNothing) glFinish();
  engine.lastSwapTime = static_cast<Num>(platform::PerformanceCounter()) * 1000.0 /
                        static_cast<Num>(platform::PerformanceFrequency());
  // The stencil buffer is cleared with the others: one clear of all three
  // costs less than leaving it out (nothing reads it across frames).
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // A renderer that defers its work until a flush would otherwise do this
  // clear inside the next swap, making that swap later by a varying amount;
  // flushed now, it is done while the loop below waits.
  glFlush();
  // The frame ends once no more than a millisecond is left before its
  // deadline. Until shortly before that moment the thread sleeps on the
  // monotonic clock (an absolute wake-up time, so the time spent getting
  // here does not add up); messages are pumped before the sleep and after
  // it, and the last fraction of a millisecond is waited out on the clock,
  // which a wake-up a little late or a long pump cannot push past the moment.
  PumpMessages(hook);
  Num now = PacingRunTime();
  const Num end = engine.frameDeadline - kFrameEndsBeforeDeadlineMs;
  // A run on the fixed clock or a replay: frames follow each other at once.
  const bool waits = !FixedFrameClock() && !platform::Replaying() && now < end;
  // Whether messages are pumped again after a sleep depends on the time; a
  // replay pumps where its recording did.
  const bool sleeps = platform::Logged(platform::InputKind::FrameWait, waits && end - now > kSpinMs);
  if (sleeps && !platform::Replaying()) WaitUntilRunTime(end - kSpinMs);
  if (sleeps) PumpMessages(hook);
  if (waits) {
    while ((now = PacingRunTime()) < end) {
    }
  }
  engine.frameDeadline = NextFrameDeadline(engine.frameDeadline, engine.frameInterval, now);
  return 1;
}

bool EndKeysPressed() {
  bool escape, alt, f4;
  if (inputState != nullptr && inputState->hasKeyboardDevice) {
    escape = KeyDown(platform::DIK_ESCAPE);
    alt = KeyDown(platform::DIK_LMENU);
    f4 = KeyDown(platform::DIK_F4);
  } else {
    escape = platform::IsVirtualKeyDown(platform::VK_ESCAPE);
    alt = platform::IsVirtualKeyDown(platform::VK_MENU);
    f4 = platform::IsVirtualKeyDown(platform::VK_F4);
  }
  return (escapeEnds && escape) || (alt && f4);
}

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  using namespace platform;
  switch (message) {
    case WM_CLOSE:
      EndProgram();
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: EndProgram();
        case SC_SCREENSAVE: case SC_MONITORPOWER: return 0;
        default: return DefaultWindowProc(window, message, wParam, lParam);
      }
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE: {
      const bool pausing = ProjectSettings.debugMode == 0 && autoPause;
      const uintptr_t state = wParam & 0xFFFF;
      if (pausing && state == WA_INACTIVE) {
        SetWindowCaption(window, (pauseCaption + kPauseSuffix).CStr());
        paused = true;
      } else if (pausing && (state == WA_ACTIVE || state == WA_CLICKACTIVE)) {
        SetWindowCaption(window, pauseCaption.CStr());
        paused = false;
      }
      return 0;
    }
    default:
      return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace vnt

void PresentFrame() {
  using namespace vnt;
  if (engine == nullptr) return;
  FramePresenting();
  if (activateRequest != 0) BringBackWindow();

  prevFrameStart = lastFrameStart;
  lastFrameStart = GetRunTime();

  while (paused && activateRequest == 0) {
    RestartMusicIfDue();
    PumpMessages(MessageHook());
    WaitMilliseconds(kPausePollMs);
  }

  PollInput();

  if (EndKeysPressed()) {
    SetErrorCode(0);
    EndProgram();
  }

  if (scene3d != nullptr) scene3d->EndShadowPass();
  RestartMusicIfDue();
  ProgramFunctionPointer hook = MessageHook();
  PumpMessages(hook);
  SwapAndPace(*engine, hook);

  ApplyOpaqueAlphaState(*engine);
  DrawBackground(*engine, 0);
  Setup2DProjection(*engine, 0, 0, 0, 0);
  if (scene3d != nullptr) scene3d->mipmapVariant = 0;
  ShadersOff();
}

void LimitFrameRate(Num framesPerSecond) {
  if (vnt::engine != nullptr) vnt::engine->frameInterval = vnt::FrameIntervalFor(NumToInt(framesPerSecond));
}

void SetAutoPause(Int on) { vnt::autoPause = on != 0; }

void SetEscapeEnds(Num on) { vnt::escapeEnds = on != 0.0; }
