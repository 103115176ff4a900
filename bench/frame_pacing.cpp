// Frame pacing, measured as a compiled program. An empty frame at
// LimitFrameRate(60) through PresentFrame, beside a bare SDL2 loop on the same
// window and GL context: the same clears, the swap, one pass over the event
// queue, then an absolute-deadline sleep on the monotonic clock to 1.5 ms
// before the deadline and a spin to it. The two take turns in blocks of 120
// frames (five blocks each), so a slow moment of the machine weighs on both.
// For each: the interval between swaps (presented, what a viewer sees) and
// between returns of the frame call (returned, what the program sees), mean
// and standard deviation, and the processor time of the whole process per
// frame (renderer threads included). Then the frame rate at LimitFrameRate(0)
// against the 500 per second cap of the 2 ms minimum interval.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "platform/sdl_window_internal.h"
#include "vantrel.h"

namespace {

constexpr int kBlockFrames = 120;
constexpr int kBlocks = 5;
constexpr double kInterval = 1000.0 / 60.0;

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double ProcessCpu() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Record {
  std::vector<double> presented, returned;
  double cpu = 0;
  int frames = 0;
};

// The runtime's loop: PresentFrame with nothing drawn.
// A block's first frames re-enter the rhythm after the other loop's turn.
constexpr int kSettleFrames = 3;

void RuntimeBlock(Record& r) {
  for (int i = 0; i < kSettleFrames; ++i) PresentFrame();
  double previousReturn = Monotonic();
  double previousSwap = vnt::engine->lastSwapTime;
  const double cpu = ProcessCpu();
  for (int i = 0; i < kBlockFrames; ++i) {
    PresentFrame();
    const double now = Monotonic();
    r.returned.push_back(now - previousReturn);
    r.presented.push_back(vnt::engine->lastSwapTime - previousSwap);
    previousReturn = now;
    previousSwap = vnt::engine->lastSwapTime;
  }
  r.cpu += ProcessCpu() - cpu;
  r.frames += kBlockFrames;
}

// A well-written bare loop: clear, swap, events, absolute sleep, spin.
void BareBlock(Record& r) {
  SDL_Window* window = vnt::engine->window->sdl;
  const bool finish = vnt::platform::SwapPresentsNothing();
  double deadline = Monotonic() + kInterval;
  auto frame = [&](double& swapTime) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (finish) glFinish();  // as the runtime does where the swap shows nothing
    swapTime = Monotonic();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    const double wake = deadline - 1.5;
    if (Monotonic() < wake) {
      timespec ts{};
      ts.tv_sec = static_cast<time_t>(wake / 1000.0);
      ts.tv_nsec = static_cast<long>((wake - static_cast<double>(ts.tv_sec) * 1000.0) * 1e6);
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
      }
    }
    while (Monotonic() < deadline) {
    }
    deadline += kInterval;
  };
  double swapTime = 0;
  for (int i = 0; i < kSettleFrames; ++i) frame(swapTime);
  double previousReturn = Monotonic(), previousSwap = swapTime;
  const double cpu = ProcessCpu();
  for (int i = 0; i < kBlockFrames; ++i) {
    frame(swapTime);
    const double now = Monotonic();
    r.returned.push_back(now - previousReturn);
    r.presented.push_back(swapTime - previousSwap);
    previousReturn = now;
    previousSwap = swapTime;
  }
  r.cpu += ProcessCpu() - cpu;
  r.frames += kBlockFrames;
}

struct Stats {
  double mean, deviation, median, p99, max;
};

Stats Summarise(std::vector<double> intervals) {
  double sum = 0;
  for (double d : intervals) sum += d;
  const double mean = sum / static_cast<double>(intervals.size());
  double squares = 0;
  for (double d : intervals) squares += (d - mean) * (d - mean);
  std::sort(intervals.begin(), intervals.end());
  const size_t n = intervals.size();
  return {mean, std::sqrt(squares / static_cast<double>(n)), intervals[n / 2], intervals[n - n / 100 - 1],
          intervals.back()};
}

void Report(const char* what, const Record& r) {
  for (const auto& [clock, intervals] : {std::pair{"presented", &r.presented}, std::pair{"returned", &r.returned}}) {
    const Stats s = Summarise(*intervals);
    std::printf("  %-8s %-9s mean %.4f ms (target %.4f), standard deviation %.4f ms, median %.4f, 99%% %.4f, max %.4f\n",
                what, clock, s.mean, kInterval, s.deviation, s.median, s.p99, s.max);
  }
  std::printf("  %-8s processor %.3f ms per frame over %d frames\n", what, r.cpu / r.frames, r.frames);
}

}  // namespace

void ProgramMain() {
  LimitFrameRate(60);
  for (int i = 0; i < 30; ++i) PresentFrame();  // settle

  Record runtime, bare;
  for (int block = 0; block < kBlocks; ++block) {
    RuntimeBlock(runtime);
    BareBlock(bare);
  }
  std::printf("An empty frame at 60 Hz, the runtime beside a bare SDL2 loop:\n");
  Report("runtime", runtime);
  Report("bare", bare);
  const Stats rp = Summarise(runtime.presented), bp = Summarise(bare.presented);
  const Stats rr = Summarise(runtime.returned), br = Summarise(bare.returned);
  std::printf("  processor runtime/bare %.2f (goal <= 1.10); presented deviation runtime/bare %.2f (goal <= 1.25); "
              "returned deviation %.4f ms (goal <= %.4f); mean off by %.4f ms (goal <= 0.05)\n",
              (runtime.cpu / runtime.frames) / (bare.cpu / bare.frames), rp.deviation / bp.deviation, rr.deviation,
              std::max(0.06, br.deviation), std::fabs(rr.mean - kInterval));

  LimitFrameRate(0);
  for (int i = 0; i < 50; ++i) PresentFrame();
  const Num start = GetRunTime();
  int count = 0;
  while (GetRunTime() - start < 3000.0) {
    PresentFrame();
    ++count;
  }
  const Num seconds = (GetRunTime() - start) / 1000.0;
  std::printf("LimitFrameRate(0): %.1f frames per second (cap 500)\n", count / seconds);
  std::fflush(stdout);
  EndProgram();
}
