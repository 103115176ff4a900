// Runs for tests and recordings, set from the environment at start-up:
// VANTREL_FRAMES=N ends the program cleanly after its Nth PresentFrame,
// VANTREL_SCREENSHOT=file saves that last frame first, VANTREL_FIXED_FRAME_MS
// makes every frame last exactly that long on the program's clocks (and the
// frame wait never sleeps), VANTREL_SEED seeds the random generator.
// VANTREL_RECORD=file records everything the program observes from outside
// (input, window activation and close requests, clock and date readings, the
// random seed) frame by frame; VANTREL_REPLAY=file feeds a recording back
// instead of the devices and the clock, and ends the program cleanly where
// the recording ends (platform/input_log.h has the format).
#pragma once

#include "base/types.h"

namespace vnt {

// Reads the settings; installs the fixed clock when one is asked for.
void StartRecordedRun();
// The random seed asked for (or the replayed recording's); false when none is.
bool RecordedSeed(Int& seed);
// The seed the run uses, for a recording's header.
void NoteSeedInUse(Int seed);
// True while the fixed clock runs: the frame wait does not sleep.
bool FixedFrameClock();
// Called by PresentFrame with the finished frame still in the back buffer:
// advances the fixed clock, writes or takes up the recorded frame, and after
// the last frame (or the recording's) saves it and ends the program.
void FramePresenting();
// Closes a recording (at shutdown).
void StopRecordedRun();

}  // namespace vnt
