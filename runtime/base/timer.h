// Millisecond timers of the frame loop.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vnt {

// Queries the high-resolution counter's frequency.
void InitTimer();

// Where the frame loop's time comes from and how it waits. The real clock is
// the platform's counter and sleep; tests and benchmarks may put a clock of
// their own in its place (and put the real one back with RealClock()).
struct Clock {
  uint64_t (*counter)();
  uint64_t frequency;
  void (*sleep)(int milliseconds);
  void (*sleepUntil)(uint64_t counter);  // until counter() reads at least this
};
Clock RealClock();
// Installs a clock and restarts run time from its first reading.
void SetClock(const Clock& clock);
// Sleeps through the current clock.
void WaitMilliseconds(int milliseconds);
// Sleeps through the current clock until GetRunTime() reads about `runTime`.
void WaitUntilRunTime(Num runTime);
// The run time as the clock has it, for the frame wait alone: never recorded
// or replayed (the frame wait's readings vary from run to run), unlike
// GetRunTime, which every reading the program can observe goes through.
Num PacingRunTime();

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
