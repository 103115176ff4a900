// Settings compiled into each program and applied before the engine starts.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

struct ProjectSettingsRecord {
  Int screenWidth = 640;    // client width in pixels
  Int screenHeight = 480;   // client height in pixels
  Int frameRate = 60;       // frames per second for pacing; <= 0 means unlimited
  Int fullscreen = 0;       // non-zero: start in fullscreen
  Int multisample = 0;      // requested multisample count, 0 = none
  Int debugMode = 0;        // non-zero: debug build
  Int exclusiveMouse = 0;   // non-zero: exclusive mouse, hidden cursor
  DynString windowTitle;    // the window caption
};

extern ProjectSettingsRecord ProjectSettings;

// Writes the program's settings into ProjectSettings. A compiled program
// defines its own; the runtime's default writes 640 x 480, 60 frames per
// second, windowed, no multisampling, no debug, shared mouse, "Graphic".
void ApplyProjectSettings();

namespace vnt {
// The values the default ApplyProjectSettings writes.
void WriteDefaultProjectSettings();
}  // namespace vnt
