// The demo program, as the compiler emits it: rotating translucent spokes and
// a scrolling line graph, until the window is closed or Escape or Alt+F4 is
// pressed.
#include "demo_steps.h"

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
  DemoState s;
  DemoSetUp(s);
  for (;;) {
    DemoDrawSpokes(s);
    DemoDrawGraph(s);
    PresentFrame();
    DemoScroll(s);
    DemoNewPoint(s);
  }
}
