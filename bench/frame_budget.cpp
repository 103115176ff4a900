/*
 * Finds how many draw calls fit in a 60 Hz frame by timing runs of 20 frames at trial counts,
 * first doubling the count and then adding halving steps.
 */
#include "frame_budget.h"

namespace vnt::bench {

// The untimed PresentFrame before the clock starts keeps earlier drawing out of the 20 timed
// frames.
Num MeanFrameMs(int count, const std::function<void(int)>& draw, const std::function<void()>& setUp) {
  PresentFrame();
  const Num start = GetRunTime();
  const int frames = 20;
  for (int f = 0; f < frames; ++f) {
    if (setUp) setUp();
    for (int i = 0; i < count; ++i) draw(i);
    PresentFrame();
  }
  return (GetRunTime() - start) / frames;
}

int MostPerFrame(const std::function<void(int)>& draw, int start, int finest, const std::function<void()>& setUp) {
  int count = start;
  while (MeanFrameMs(count * 2, draw, setUp) <= kFrameBudgetMs && count < (1 << 22)) count *= 2;
  // Example: start 64, finest 16; if 1024 is over budget, count is 512, then 256, 128, 64, 32 and
  // 16 are each added only while the sum stays within budget.
  for (int step = count / 2; step >= finest; step /= 2) {
    if (MeanFrameMs(count + step, draw, setUp) <= kFrameBudgetMs) count += step;
  }
  return count;
}

}  // namespace vnt::bench
