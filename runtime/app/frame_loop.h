// The frame loop: PresentFrame, buffer swap and pacing, and the window
// procedure of the main window.
#pragma once

#include <cstdint>

#include "base/message_pump.h"
#include "base/program_interface.h"
#include "gfx2d/engine.h"

namespace vnt {

extern bool paused;           // the window is inactive and the program waits
extern bool autoPause;        // pause while the window is inactive
extern Int activateRequest;   // bring the window back at the next frame
extern bool escapeEnds;       // Escape ends the program
extern DynString pauseCaption;  // the caption shown while not paused

// Swaps the buffers and waits for the frame deadline. Returns 1.
Int SwapAndPace(OpenGLZezazaza& engine, ProgramFunctionPointer hook);
// True when the end keys ask the program to stop (Escape when escapeEnds is
// set, Alt+F4 always).
bool EndKeysPressed();
// Advances the frame deadline N after a frame that ended at time t.
Num NextFrameDeadline(Num deadline, Num interval, Num now);

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace vnt

// Ends the frame: input, end keys, messages, swap, pacing, fresh 2D state.
void PresentFrame();
// At most this many frames per second (0 or less: up to 500).
void LimitFrameRate(Num framesPerSecond);
// Whether the program waits while its window is in the background (on by default).
void SetAutoPause(Int on);
// Whether Escape ends the program (on by default; Alt+F4 always does).
void SetEscapeEnds(Num on);
