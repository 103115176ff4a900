// The demo's frame rate: its own steps, drawn and presented for 10 seconds
// (VANTREL_BENCH_SECONDS), against the 500 frames per second cap that the
// 2 ms minimum interval of LimitFrameRate(-1) sets. With
// VANTREL_BENCH_PRESENT_ONLY=1 only the frames are presented (no drawing),
// which shows what the buffer swap alone costs. With VANTREL_BENCH_UNCAPPED=1
// the frame interval is set below the cap (to 1 microsecond, straight in the
// Engine), so the figure shows what the frames themselves cost.
#include <cstdio>
#include <cstdlib>

#include "core/engine.h"
#include "demo_steps.h"

void ProgramMain() {
  const char* seconds = std::getenv("VANTREL_BENCH_SECONDS");
  const Num duration = (seconds != nullptr ? std::atof(seconds) : 10.0) * 1000.0;
  const bool presentOnly = std::getenv("VANTREL_BENCH_PRESENT_ONLY") != nullptr;
  DemoState s;
  DemoSetUp(s);
  const bool uncapped = std::getenv("VANTREL_BENCH_UNCAPPED") != nullptr;
  if (uncapped) vnt::engine->frameInterval = 0.001;
  for (int i = 0; i < 20; ++i) PresentFrame();  // settle
  const Num start = GetRunTime();
  long frames = 0;
  while (GetRunTime() - start < duration) {
    if (!presentOnly) {
      DemoDrawSpokes(s);
      DemoDrawGraph(s);
    }
    PresentFrame();
    DemoScroll(s);
    DemoNewPoint(s);
    ++frames;
  }
  const Num elapsed = (GetRunTime() - start) / 1000.0;
  std::printf("%s: %ld frames in %.2f s = %.1f frames per second (%s)\n", presentOnly ? "frames only" : "demo", frames,
              elapsed, frames / elapsed, uncapped ? "uncapped" : "cap 500");
  std::fflush(stdout);
  EndProgram();
}
