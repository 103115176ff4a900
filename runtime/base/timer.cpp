#include "base/timer.h"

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

void WaitMilliseconds(int milliseconds) { activeClock.sleep(milliseconds); }

void WaitUntilRunTime(Num runTime) {
  if (!counterUsable) {
    WaitMilliseconds(NumToInt(runTime - GetRunTime()));
    return;
  }
  const Num counter = (runTime + runTimeOrigin) * counterFrequency / 1000.0;
  if (counter > 0.0) activeClock.sleepUntil(static_cast<uint64_t>(counter));
}

void InitTimer() {
  const auto frequency = static_cast<int64_t>(activeClock.frequency);
  counterUsable = frequency > 0;
  counterFrequency = static_cast<Num>(frequency);
}

}  // namespace vnt

Num GetRunTime() {
  using namespace vnt;
  Num now;
  if (counterUsable) {
    now = static_cast<Num>(static_cast<int64_t>(activeClock.counter() * 1000ull)) / counterFrequency;
  } else {
    now = static_cast<Num>(platform::TickCount());
  }
  if (runTimeOrigin == 0.0) runTimeOrigin = now;
  return now - runTimeOrigin;
}

Num GetProgramTime() { return GetRunTime() - vnt::programStartTime; }

Num GetLastFrameDuration() {
  const Num duration = vnt::lastFrameStart - vnt::prevFrameStart;
  return duration > 0.0 ? duration : 1.0;
}

void SleepMs(Num milliseconds) { vnt::WaitMilliseconds(NumToInt(milliseconds)); }
