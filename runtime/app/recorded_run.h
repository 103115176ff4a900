// Runs for tests and recordings, set from the environment at start-up:
// VANTREL_FRAMES=N ends the program cleanly after its Nth PresentFrame,
// VANTREL_SCREENSHOT=file saves that last frame first, VANTREL_FIXED_FRAME_MS
// makes every frame last exactly that long on the program's clocks (and the
// frame wait never sleeps), VANTREL_SEED seeds the random generator.
#pragma once

#include "base/types.h"

namespace vnt {

// Reads the settings; installs the fixed clock when one is asked for.
void StartRecordedRun();
// The random seed asked for; false when none is.
bool RecordedSeed(Int& seed);
// True while the fixed clock runs: the frame wait does not sleep.
bool FixedFrameClock();
// Called by PresentFrame with the finished frame still in the back buffer:
// advances the fixed clock, and after the last frame saves it and ends the program.
void FramePresenting();

}  // namespace vnt
