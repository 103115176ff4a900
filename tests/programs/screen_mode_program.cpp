// A compiled program that starts in the mode given by its environment
// (VANTREL_TEST_SIZE=WxH, VANTREL_TEST_FULLSCREEN=0/1), reports its window,
// then switches with SetScreenMode as asked by VANTREL_TEST_SWITCH=WxHxF and
// reports again. It then presents frames until it is ended from outside.
#include <cstdio>
#include <cstdlib>

#include "vantrel.h"

namespace {

void Report(const char* when) {
  const auto rect = vnt::platform::GetWindowClientRect(vnt::engine->window);
  std::printf("%s window=%d,%d,%dx%d fullscreen=%d\n", when, rect.x, rect.y, rect.width, rect.height,
              vnt::engine->fullscreenActive ? 1 : 0);
  std::fflush(stdout);
}

}  // namespace

void ApplyProjectSettings() {
  vnt::WriteDefaultProjectSettings();
  int w = 0, h = 0;
  if (const char* size = std::getenv("VANTREL_TEST_SIZE"); size && std::sscanf(size, "%dx%d", &w, &h) == 2) {
    ProjectSettings.screenWidth = w;
    ProjectSettings.screenHeight = h;
  }
  if (const char* fullscreen = std::getenv("VANTREL_TEST_FULLSCREEN")) ProjectSettings.fullscreen = std::atoi(fullscreen);
}

void ProgramMain() {
  PresentFrame();
  Report("start");
  int w = 0, h = 0, f = 0;
  if (const char* next = std::getenv("VANTREL_TEST_SWITCH"); next && std::sscanf(next, "%dx%dx%d", &w, &h, &f) == 3) {
    SetScreenMode(w, h, f);
    Report("switched");
  }
  for (;;) PresentFrame();
}
