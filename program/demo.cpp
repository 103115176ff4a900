// The demo program, as the compiler emits it: it opens the window and
// presents frames until the window is closed or Escape is pressed.
#include "vantrel.h"

void ApplyProjectSettings() {
  ProjectSettings.screenWidth = 640;
  ProjectSettings.screenHeight = 480;
  ProjectSettings.frameRate = 60;
  ProjectSettings.fullscreen = 0;
  ProjectSettings.multisample = 0;
  ProjectSettings.debugMode = 0;
  ProjectSettings.exclusiveMouse = 0;
  ProjectSettings.windowTitle = "Graphic";
}

extern const ProgramFunction ProgramFunctions[] = {{nullptr, nullptr}};

void ProgramMain() {
  for (;;) {
    PresentFrame();
  }
}
