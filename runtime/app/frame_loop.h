// The frame loop: PresentFrame, message pumping, buffer swap and pacing, and
// the window procedure of the main window.
#pragma once

#include <cstdint>

#include "gfx2d/engine.h"
#include "base/program_interface.h"

namespace vnt {

extern bool paused;           // the window is inactive and the program waits
extern bool autoPause;        // pause while the window is inactive
extern Int activateRequest;   // bring the window back at the next frame
extern bool escapeEnds;       // Escape ends the program
extern DynString pauseCaption;  // the caption shown while not paused

// Pumps the window messages; with a hook, the hook runs once before each
// message is dispatched. Returns 1.
Int PumpMessages(OpenGLZezazaza& engine, ProgramFunctionPointer hook);
// Swaps the buffers and waits for the frame deadline. Returns 1.
Int SwapAndPace(OpenGLZezazaza& engine, ProgramFunctionPointer hook);
// The program's "VNT_WIN32_MSG" function, looked up once.
ProgramFunctionPointer MessageHook();
// True when the end keys ask the program to stop (Escape when escapeEnds is
// set, Alt+F4 always).
bool EndKeysPressed();
// Advances the frame deadline N after a frame that ended at time t.
Num NextFrameDeadline(Num deadline, Num interval, Num now);

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The message the "VNT_WIN32_MSG" hook is called for (zero outside a hook call).
extern platform::Message hookMessage;

}  // namespace vnt

// Inside the "VNT_WIN32_MSG" hook: the message about to be handled, with its
// Win32 number (WM_CLOSE 0x10, WM_ACTIVATE 6, WM_KEYDOWN 0x100, ...) and its
// two parameters.
Int HookMessageId();
Int HookMessageWParam();
Int HookMessageLParam();

// Ends the frame: input, end keys, messages, swap, pacing, fresh 2D state.
void PresentFrame();
void LimitFrameRate(Num framesPerSecond);
void SetAutoPause(Int on);
void SetEscapeEnds(Num on);
