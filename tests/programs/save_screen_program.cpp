// A compiled program that draws the same frame again and again and, after a
// few frames, saves the screen as "$TMPDIR/saved.png" and prints "saved 1".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vantrel.h"

void ProgramMain() {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/saved.png";
  for (int frame = 0;; ++frame) {
    DrawRect(0, 0, 320, 240, 0x0000FF);
    DrawRect(320, 240, 320, 240, 0x00FF00);
    DrawLine(0, 479, 639, 0, 0xFFFFFF);
    SetAlphaMode(-0.5);
    DrawRect(200, 150, 240, 180, 0xFF8000);
    SetAlphaMode(0);
    PrintText("saved screen", 10, 300);
    PresentFrame();
    if (frame == 10) {
      std::printf("saved %d\n", SaveScreen(path.c_str()));
      std::fflush(stdout);
    }
  }
}
