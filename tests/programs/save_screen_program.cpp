// A compiled program that draws the same frame again and again and, once the
// file "$TMPDIR/go" exists (the test makes it when the window is visible),
// saves the screen as "$TMPDIR/saved.png" and prints "saved 1".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vantrel.h"

void ProgramMain() {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/saved.png";
  const std::string go = std::string(dir != nullptr ? dir : "/tmp") + "/go";
  bool saved = false;
  for (;;) {
    DrawRect(0, 0, 320, 240, 0x0000FF);
    DrawRect(320, 240, 320, 240, 0x00FF00);
    DrawLine(0, 479, 639, 0, 0xFFFFFF);
    SetAlphaMode(-0.5);
    DrawRect(200, 150, 240, 180, 0xFF8000);
    SetAlphaMode(0);
    PrintText("saved screen", 10, 300);
    PresentFrame();
    if (!saved && FileExists(go.c_str()) != 0) {
      saved = true;
      std::printf("saved %d\n", SaveScreen(path.c_str()));
      std::fflush(stdout);
    }
  }
}
