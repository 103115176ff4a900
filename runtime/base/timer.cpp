/*
 * Keeps millisecond run time from an exchangeable clock and paces frames by sleeping through it.
 * PacingRunTime reads the clock's counter or, when the clock reports no frequency or InitTimer has
 * not run, the platform tick count; GetRunTime passes that reading through the input log. Waiting
 * is skipped entirely during a replay.
 */
#include "base/timer.h"

#include "platform/input_log.h"
#include "platform/platform.h"

namespace vnt {

Num lastFrameStart = 0.0;
Num prevFrameStart = 0.0;
Num programStartTime = 0.0;

namespace {

bool counterUsable = false;
Num counterFrequency = 0.0;
Num runTimeOrigin = 0.0;
Clock activeClock = RealClock();

}  // namespace

Clock RealClock() {
  return Clock{platform::PerformanceCounter, platform::PerformanceFrequency(), platform::SleepMilliseconds,
               platform::SleepUntilCounter};
}

void SetClock(const Clock& newClock) {
  activeClock = newClock;
  runTimeOrigin = 0.0;
  InitTimer();
}

Num PacingRunTime() {
  Num now;
  if (counterUsable) {
    // Counts times 1000 over the frequency give ms: 25,000,000 counts at 10,000,000 per second
    // read 2500.
    now = static_cast<Num>(static_cast<int64_t>(activeClock.counter() * 1000ull)) / counterFrequency;
  } else {
    now = static_cast<Num>(platform::TickCount());
  }
  // The first reading becomes the origin, so run time starts near 0.
  if (runTimeOrigin == 0.0) runTimeOrigin = now;
  return now - runTimeOrigin;
}

// A replay runs its frames one after the other: its clock is the recording's.
void WaitMilliseconds(int milliseconds) {
  if (!platform::Replaying()) activeClock.sleep(milliseconds);
}

void WaitUntilRunTime(Num runTime) {
  if (platform::Replaying()) return;
  if (!counterUsable) {
    WaitMilliseconds(NumToInt(runTime - PacingRunTime()));
    return;
  }
  // Back to counter units: with origin 2500 and frequency 10,000,000, a target of 16 waits until
  // 25,160,000.
  const Num counter = (runTime + runTimeOrigin) * counterFrequency / 1000.0;
  if (counter > 0.0) activeClock.sleepUntil(static_cast<uint64_t>(counter));
}

void InitTimer() {
  const auto frequency = static_cast<int64_t>(activeClock.frequency);
  counterUsable = frequency > 0;
  counterFrequency = static_cast<Num>(frequency);
}

}  // namespace vnt

// Every reading the program can observe goes through the recorded run's log:
// recorded while recording, the recorded one while replaying.
Num GetRunTime() { return vnt::platform::Logged(vnt::platform::InputKind::Clock, vnt::PacingRunTime()); }

Num GetProgramTime() { return GetRunTime() - vnt::programStartTime; }

Num GetLastFrameDuration() {
  const Num duration = vnt::lastFrameStart - vnt::prevFrameStart;
  // A non-positive gap, as when both starts are still 0, reads 1.0.
  return duration > 0.0 ? duration : 1.0;
}

void SleepMs(Num milliseconds) { vnt::WaitMilliseconds(NumToInt(milliseconds)); }
