// Counting how many draw calls fit in one 60 Hz frame (16.7 ms, PresentFrame
// included) in the whole-program benchmarks.
#pragma once

#include <functional>

#include "vantrel.h"

namespace vnt::bench {

constexpr Num kFrameBudgetMs = 1000.0 / 60.0;

// The mean time of 20 frames that each run `setUp` (when given) and then
// `draw(0)` ... `draw(count - 1)`.
Num MeanFrameMs(int count, const std::function<void(int)>& draw, const std::function<void()>& setUp = {});

// The most calls of `draw` per frame within the budget: doubling from
// `start`, then halving the step down to `finest`.
int MostPerFrame(const std::function<void(int)>& draw, int start = 64, int finest = 16,
                 const std::function<void()>& setUp = {});

}  // namespace vnt::bench
