#include "app/recorded_run.h"

#include <cstdlib>
#include <string>

#include "base/program_end.h"
#include "base/timer.h"
#include "gfx2d/image_saving.h"
#include "platform/platform.h"

namespace vnt {

namespace {

long framesLimit = 0;  // 0: no limit
long framesPresented = 0;
std::string screenshot;
bool fixedClock = false;
uint64_t fixedStepMicros = 0;
uint64_t fixedMicros = 0;
bool seedGiven = false;
Int seed = 0;

uint64_t FixedCounter() { return fixedMicros; }
void NoSleep(int) {}
void NoSleepUntil(uint64_t) {}

}  // namespace

void StartRecordedRun() {
  framesPresented = 0;
  if (const char* frames = std::getenv("VANTREL_FRAMES")) framesLimit = std::max(0L, std::strtol(frames, nullptr, 10));
  if (const char* file = std::getenv("VANTREL_SCREENSHOT")) screenshot = file;
  if (const char* given = std::getenv("VANTREL_SEED")) {
    seedGiven = true;
    seed = static_cast<Int>(std::strtol(given, nullptr, 10));
  }
  const char* step = std::getenv("VANTREL_FIXED_FRAME_MS");
  const double ms = step != nullptr ? std::strtod(step, nullptr) : 0.0;
  if (ms > 0.0) {
    fixedClock = true;
    fixedStepMicros = static_cast<uint64_t>(ms * 1000.0 + 0.5);
    fixedMicros = 1000000;  // a run time that starts above zero
    SetClock(Clock{FixedCounter, 1000000, NoSleep, NoSleepUntil});
  }
}

bool RecordedSeed(Int& value) {
  value = seed;
  return seedGiven;
}

bool FixedFrameClock() { return fixedClock; }

void FramePresenting() {
  if (fixedClock) fixedMicros += fixedStepMicros;
  if (framesLimit <= 0 || ++framesPresented < framesLimit) return;
  if (!screenshot.empty()) SaveScreen(screenshot.c_str());
  SetErrorCode(0);
  EndProgram();
}

}  // namespace vnt
