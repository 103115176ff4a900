// Start-up and shutdown of the engine and its sibling singletons.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

namespace vnt {

// Show command values of the process start.
constexpr Int kShowHidden = 0;
constexpr Int kShowDefault = 10;

// Creates the window, the GL context and every singleton, in a fixed order.
// Returns 0; when the window or context cannot be made it stops early and
// leaves the Engine without a ready GL context (glReady 0).
Int InitEngine(Int showCommand, const DynString& title);
// The directory of the executable, with forward slashes and no final slash.
DynString ExecutableDirectory();

}  // namespace vnt

// Releases everything InitEngine made; safe to call more than once.
void ShutdownEngine();
