/*
 * Reads the test and recording settings from the environment once, at start-up, into file-local
 * state that the per-frame hook reads afterwards. StartRecordedRun takes the frame limit, the
 * screenshot file and the seed. It then starts a replay or a recording, and may install a fixed
 * clock. FramePresenting runs at each presented frame: it advances that clock, moves the input log
 * forward, and ends the program after the last frame. A replay that cannot go on stops the process
 * with exit code 1.
 */
#include "app/recorded_run.h"

#include <cstdlib>
#include <string>

#include <cstdio>

#include "base/program_end.h"
#include "base/project_settings.h"
#include "base/timer.h"
#include "gfx2d/image_saving.h"
#include "platform/input_log.h"
#include "platform/platform.h"

namespace vnt {

namespace {

// Frames are counted against framesLimit. framesPresented only advances while a limit is set,
// because of the short-circuit in FramePresenting.
long framesLimit = 0;  // 0: no limit
long framesPresented = 0;
std::string screenshot;
bool fixedClock = false;
// fixedMicros is what FixedCounter returns. With the clock's frequency of 1000000 it counts
// microseconds, and each presented frame adds fixedStepMicros to it.
uint64_t fixedStepMicros = 0;
uint64_t fixedMicros = 0;
bool seedGiven = false;
Int seed = 0;
std::string replayFile;

// A replay that cannot go on: one line, and the process ends with code 1
// (after the engine's shutdown once the program has started).
[[noreturn]] void ReplayFails(const std::string& reason, bool started) {
  std::fprintf(stderr, "Replay of %s: %s\n", replayFile.c_str(), reason.c_str());
  std::fflush(stderr);
  platform::StopInputLog();
  if (started) ShutDownRuntime();
  std::exit(1);
}

// A non-empty VANTREL_REPLAY wins. When both variables are set, only the replay runs and nothing
// is recorded. An empty value counts as unset.
void StartRecordingOrReplay() {
  const char* replay = std::getenv("VANTREL_REPLAY");
  const char* record = std::getenv("VANTREL_RECORD");
  if (replay != nullptr && replay[0] != '\0') {
    replayFile = replay;
    platform::RecordingHeader header;
    std::string error;
    if (!platform::StartReplay(replayFile, header, error)) ReplayFails(error, false);
    if (header.width != ProjectSettings.screenWidth || header.height != ProjectSettings.screenHeight) {
      ReplayFails("recorded on a screen of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                  ", this program's is " + std::to_string(ProjectSettings.screenWidth) + " x " +
                  std::to_string(ProjectSettings.screenHeight),
                  false);
    }
    seedGiven = true;  // the recorded run's seed
    seed = header.seed;
    return;
  }
  if (record != nullptr && record[0] != '\0') {
    platform::RecordingHeader header;
    // The header takes only the screen size here; the seed reaches the log later, through
    // NoteSeedInUse.
    header.width = ProjectSettings.screenWidth;
    header.height = ProjectSettings.screenHeight;
    std::string error;
    if (!platform::StartRecording(record, header, error)) {
      // The program runs on unrecorded.
      std::fprintf(stderr, "Recording to %s failed: %s\n", record, error.c_str());
      std::fflush(stderr);
    }
  }
}

uint64_t FixedCounter() { return fixedMicros; }
void NoSleep(int) {}
void NoSleepUntil(uint64_t) {}

}  // namespace

void StartRecordedRun() {
  framesPresented = 0;
  // A value with no leading digits parses as 0, and a negative one is clamped to 0; both mean no
  // limit.
  if (const char* frames = std::getenv("VANTREL_FRAMES")) framesLimit = std::max(0L, std::strtol(frames, nullptr, 10));
  if (const char* file = std::getenv("VANTREL_SCREENSHOT")) screenshot = file;
  if (const char* given = std::getenv("VANTREL_SEED")) {
    seedGiven = true;
    seed = static_cast<Int>(std::strtol(given, nullptr, 10));
  }
  // This runs after VANTREL_SEED is read, so a replay's recorded seed replaces any seed given
  // there.
  StartRecordingOrReplay();
  const char* step = std::getenv("VANTREL_FIXED_FRAME_MS");
  const double ms = step != nullptr ? std::strtod(step, nullptr) : 0.0;
  if (ms > 0.0) {
    fixedClock = true;
    // The step is rounded to whole microseconds. For example, 16.6667 ms gives 16666.7 + 0.5,
    // which truncates to 16667.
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

void NoteSeedInUse(Int value) { platform::RecordSeed(value); }

void FramePresenting() {
  if (fixedClock) fixedMicros += fixedStepMicros;
  std::string error;
  const platform::FrameAdvance advance = platform::AdvanceLoggedFrame(error);
  if (advance == platform::FrameAdvance::Truncated) ReplayFails(error, true);
  // The end of a recording ends the run whatever the limit is. With VANTREL_FRAMES=3, the third
  // call is the last.
  const bool lastFrame = advance == platform::FrameAdvance::End || (framesLimit > 0 && ++framesPresented >= framesLimit);
  if (!lastFrame) return;
  // The log stops first, then the frame still in the back buffer is saved. Error code 0 makes the
  // end a success.
  platform::StopInputLogAtFrame();
  if (!screenshot.empty()) SaveScreen(screenshot.c_str());
  SetErrorCode(0);
  EndProgram();
}

void StopRecordedRun() { platform::StopInputLog(); }

}  // namespace vnt
