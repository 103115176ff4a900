// The frame loop without a window: pacing against a clock the test controls,
// the window procedure's table, the frame-rate commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/frame_loop.h"
#include "base/project_settings.h"
#include "base/timer.h"
#include "gfx2d/engine.h"

namespace {

using vnt::platform::Message;

// A clock that moves only when read (a quarter millisecond per reading) or
// slept on; it records every sleep, and every sleep to a time (as run time).
struct TestClock {
  static inline uint64_t micros = 0;
  static inline uint64_t origin = 0;
  static inline std::vector<int> sleeps;
  static inline std::vector<Num> sleepsUntil;
  static uint64_t Read() {
    micros += 250;
    return micros;
  }
  static void Sleep(int ms) {
    sleeps.push_back(ms);
    micros += static_cast<uint64_t>(ms) * 1000;
  }
  static void SleepUntil(uint64_t counter) {
    sleepsUntil.push_back(static_cast<Num>(counter - origin) / 1000.0);
    micros = std::max(micros, counter);
  }
  static Num Now() { return GetRunTime(); }
  // Moves the clock so that GetRunTime() next reads about `ms`.
  static void Set(Num ms) {
    const Num now = GetRunTime();
    micros += static_cast<uint64_t>((ms - now) * 1000.0) - 250;
  }
};

class FramePacing : public ::testing::Test {
 protected:
  void SetUp() override {
    TestClock::micros = 1000000;
    TestClock::origin = 1000250;  // the first reading
    TestClock::sleeps.clear();
    TestClock::sleepsUntil.clear();
    vnt::SetClock(vnt::Clock{TestClock::Read, 1000000, TestClock::Sleep, TestClock::SleepUntil});
    GetRunTime();  // the origin
    engine_ = new vnt::OpenGLZezazaza();
    engine_->frameInterval = 1000.0 / 60.0;
  }
  void TearDown() override {
    delete engine_;
    vnt::SetClock(vnt::RealClock());
  }
  vnt::OpenGLZezazaza* engine_ = nullptr;
};

TEST_F(FramePacing, DeadlineAdvance) {
  const Num interval = 1000.0 / 60.0;
  struct Case {
    const char* what;
    Num frameEnd;  // when the frame's work ends, relative to the deadline
    Num expected;  // the next deadline, relative to the old one
  };
  for (const Case& c : {
           Case{"on time", -0.5, interval},
           Case{"a 40 ms frame: two intervals on", 40.0 - interval, 2 * interval},
           Case{"a 60 ms frame: now plus one interval", 60.0 - interval, -1},
       }) {
    const Num deadline = 1000.0;
    engine_->frameDeadline = deadline;
    TestClock::Set(deadline + c.frameEnd);
    vnt::SwapAndPace(*engine_, nullptr);
    const Num t = deadline + c.frameEnd;
    const Num expected = c.expected >= 0 ? deadline + c.expected : t + interval;
    EXPECT_NEAR(engine_->frameDeadline, expected, 0.3) << c.what;
    EXPECT_TRUE(TestClock::sleeps.empty() && TestClock::sleepsUntil.empty()) << c.what << ": a late frame does not sleep";
  }
}

// The wait ends a millisecond before the deadline: asleep until 0.5 ms before
// that (one sleep to a time, whatever remains), then on the clock; with less
// than 1.5 ms left it only watches the clock, with 1 ms or less it ends at once.
TEST_F(FramePacing, SleepsToShortlyBeforeTheFrameEndsThenWatchesTheClock) {
  struct Case {
    Num remaining;
    bool sleeps;
  };
  for (const Case& c : {Case{20.0, true}, Case{10.0, true}, Case{7.5, true}, Case{6.9, true}, Case{1.8, true},
                        Case{1.4, false}, Case{1.0, false}, Case{0.2, false}}) {
    TestClock::sleeps.clear();
    TestClock::sleepsUntil.clear();
    engine_->frameDeadline = 5000.0;
    TestClock::Set(5000.0 - c.remaining);
    vnt::SwapAndPace(*engine_, nullptr);
    const Num now = GetRunTime();
    EXPECT_TRUE(TestClock::sleeps.empty()) << c.remaining << " ms before the deadline: no sleep by a duration";
    if (c.sleeps) {
      ASSERT_EQ(TestClock::sleepsUntil.size(), 1u) << c.remaining << " ms before the deadline";
      EXPECT_NEAR(TestClock::sleepsUntil[0], 5000.0 - 1.5, 1e-6) << c.remaining << " ms before the deadline";
    } else {
      EXPECT_TRUE(TestClock::sleepsUntil.empty()) << c.remaining << " ms before the deadline";
    }
    EXPECT_GE(now, 5000.0 - 1.0) << c.remaining << " ms before: the wait lasts until a millisecond before the deadline";
    EXPECT_LT(now, std::max(5000.0 - c.remaining, 5000.0 - 1.0) + 0.6) << c.remaining << " ms before: and no longer";
    EXPECT_NEAR(engine_->frameDeadline, 5000.0 + 1000.0 / 60.0, 1e-9);
  }
}

TEST_F(FramePacing, TimersAndFrameRate) {
  vnt::engine = engine_;
  LimitFrameRate(60);
  EXPECT_DOUBLE_EQ(engine_->frameInterval, 1000.0 / 60.0);
  LimitFrameRate(0);
  EXPECT_DOUBLE_EQ(engine_->frameInterval, 2.0);
  LimitFrameRate(-1);
  EXPECT_DOUBLE_EQ(engine_->frameInterval, 2.0);
  LimitFrameRate(30.9);  // truncated to 30
  EXPECT_DOUBLE_EQ(engine_->frameInterval, 1000.0 / 30.0);
  vnt::engine = nullptr;

  vnt::lastFrameStart = vnt::prevFrameStart = 500.0;
  EXPECT_DOUBLE_EQ(GetLastFrameDuration(), 1.0) << "before the first frame";
  vnt::lastFrameStart = 520.0;
  EXPECT_DOUBLE_EQ(GetLastFrameDuration(), 20.0);

  vnt::programStartTime = GetRunTime();
  TestClock::Sleep(250);
  EXPECT_NEAR(GetProgramTime(), 250.0, 1.0);
  SleepMs(12.9);
  EXPECT_EQ(TestClock::sleeps.back(), 12) << "truncated toward zero";
}

TEST(RunTime, CountsFromTheFirstReading) {
  vnt::SetClock(vnt::RealClock());
  EXPECT_LT(GetRunTime(), 1.0) << "the first reading is the origin";
  SleepMs(20);
  const Num later = GetRunTime();
  EXPECT_GE(later, 19.0);
  EXPECT_LT(later, 1000.0);
}

class WindowProcTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectSettings.debugMode = 0;
    vnt::autoPause = true;
    vnt::paused = false;
  }
  static intptr_t Send(uint32_t message, uintptr_t wParam) { return vnt::WindowProc(nullptr, message, wParam, 0); }
};

TEST_F(WindowProcTable, ActivationPausesAndResumes) {
  using namespace vnt::platform;
  struct Case {
    uintptr_t wParam;
    Int debugMode;
    bool autoPause;
    bool pausedBefore;
    bool pausedAfter;
  };
  for (const Case& c : {
           Case{WA_INACTIVE, 0, true, false, true},
           Case{WA_INACTIVE | (1u << 16), 0, true, false, true},  // the high word (minimised) is ignored
           Case{WA_INACTIVE, 1, true, false, false},              // debug builds never pause
           Case{WA_INACTIVE, 0, false, false, false},             // auto-pause off
           Case{WA_ACTIVE, 0, true, true, false},
           Case{WA_CLICKACTIVE, 0, true, true, false},
           Case{WA_ACTIVE, 1, true, true, true},
           Case{3, 0, true, true, true},  // another low word: nothing
       }) {
    ProjectSettings.debugMode = c.debugMode;
    vnt::autoPause = c.autoPause;
    vnt::paused = c.pausedBefore;
    EXPECT_EQ(Send(WM_ACTIVATE, c.wParam), 0);
    EXPECT_EQ(vnt::paused, c.pausedAfter) << "wParam " << c.wParam << " debug " << c.debugMode << " auto-pause "
                                          << c.autoPause;
  }
}

TEST_F(WindowProcTable, SystemCommandsAndBackground) {
  using namespace vnt::platform;
  EXPECT_EQ(Send(WM_ERASEBKGND, 0), 1);
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MONITORPOWER | 2), 0) << "compared after masking with 0xFFF0";
  EXPECT_EQ(Send(WM_PAINT, 0), 0);
}

TEST(WindowProcDeathTest, CloseEndsTheProgram) {
  using namespace vnt::platform;
  EXPECT_EXIT(vnt::WindowProc(nullptr, WM_CLOSE, 0, 0), testing::ExitedWithCode(0), "errorCode=0");
  EXPECT_EXIT(vnt::WindowProc(nullptr, WM_SYSCOMMAND, SC_CLOSE | 5, 0), testing::ExitedWithCode(0), "errorCode=0");
}

TEST(SetCommands, AutoPauseAndEscapeEnds) {
  SetAutoPause(0);
  EXPECT_FALSE(vnt::autoPause);
  SetAutoPause(7);
  EXPECT_TRUE(vnt::autoPause);
  SetEscapeEnds(0.0);
  EXPECT_FALSE(vnt::escapeEnds);
  SetEscapeEnds(0.5);
  EXPECT_TRUE(vnt::escapeEnds);
}

}  // namespace
