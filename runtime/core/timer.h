// Millisecond timers of the frame loop.
#pragma once

#include "core/types.h"

namespace vnt {

// Queries the high-resolution counter's frequency.
void InitTimer();

extern Num lastFrameStart;    // GetRunTime() at the start of the current PresentFrame
extern Num prevFrameStart;    // the previous lastFrameStart
extern Num programStartTime;  // GetRunTime() at the end of start-up

}  // namespace vnt

// Milliseconds since the first timer query.
Num GetRunTime();
// Milliseconds since the end of start-up.
Num GetProgramTime();
// Duration of the last frame in ms; 1.0 before the first one.
Num GetLastFrameDuration();
// Sleeps the given milliseconds (truncated toward zero).
void SleepMs(Num milliseconds);
