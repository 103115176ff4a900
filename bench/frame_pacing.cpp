// Frame pacing, measured as a compiled program: the interval between presented
// frames (and between returns from PresentFrame) with an empty frame at
// LimitFrameRate(60) over 600 frames (mean and standard deviation), and the
// frame rate at LimitFrameRate(0) against the 500 per second cap of the 2 ms
// minimum interval.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/engine.h"
#include "vantrel.h"

void ProgramMain() {
  const int frames = 600;
  LimitFrameRate(60);
  for (int i = 0; i < 30; ++i) PresentFrame();  // settle

  // Two clocks: when PresentFrame returns, and when the frame was handed to
  // the display (right after the swap), which is what a viewer sees.
  std::vector<Num> returned, presented;
  Num previousReturn = GetRunTime(), previousSwap = vnt::engine->lastSwapTime;
  for (int i = 0; i < frames; ++i) {
    PresentFrame();
    const Num now = GetRunTime();
    returned.push_back(now - previousReturn);
    presented.push_back(vnt::engine->lastSwapTime - previousSwap);
    previousReturn = now;
    previousSwap = vnt::engine->lastSwapTime;
  }
  for (const auto& [what, intervals] : {std::pair{"presented", presented}, std::pair{"returned", returned}}) {
    Num sum = 0;
    for (Num d : intervals) sum += d;
    const Num mean = sum / frames;
    Num squares = 0;
    for (Num d : intervals) squares += (d - mean) * (d - mean);
    const Num deviation = std::sqrt(squares / frames);
    std::vector<Num> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    std::printf("LimitFrameRate(60), %s: %d frames, mean interval %.4f ms (target %.4f), standard deviation %.4f ms\n",
                what, frames, mean, 1000.0 / 60.0, deviation);
    std::printf("  min %.4f, 1%% %.4f, median %.4f, 99%% %.4f, max %.4f ms\n", sorted.front(), sorted[frames / 100],
                sorted[frames / 2], sorted[frames - frames / 100 - 1], sorted.back());
  }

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
