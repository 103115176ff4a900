// A compiled program for recorded runs, its scenario chosen by $MODE:
// "clock" prints the program time of each frame ("time T") for 30 frames;
// "wait" waits for a key (WaitForKey), then takes a line (InputText), prints
// "key done" and "text <line>", draws the line for 10 frames, saves the
// last of them to $SHOT and ends; "moves"
// draws a trail of the mouse and the keys held, frame after frame, until
// Escape. It prints "ready" once it draws its first frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vantrel.h"

namespace {

void Say(const DynString& line) {
  std::printf("%s\n", line.CStr());
  std::fflush(stdout);
}

}  // namespace

void ProgramMain() {
  const char* mode = std::getenv("MODE");
  const bool clock = mode != nullptr && std::strcmp(mode, "clock") == 0;
  const bool wait = mode != nullptr && std::strcmp(mode, "wait") == 0;
  ClearScreen(0x102030);
  PresentFrame();
  Say("ready");
  if (clock) {
    for (Int frame = 0; frame < 30; ++frame) {
      Say(DynString("time ") + GetProgramTime() + " " + PlatformInfo("TIME"));
      PresentFrame();
    }
    EndProgram();
  }
  if (wait) {
    WaitForKey();
    Say("key done");
    DynString line = "";
    InputText(line, 20, 100);
    Say(DynString("text ") + line);
    const char* shot = std::getenv("SHOT");
    for (Int frame = 0; frame < 10; ++frame) {
      ClearScreen(0x102030);
      PrintText(DynString("typed: ") + line + " at " + NumToInt(GetProgramTime() / 100), 20, 200);
      // The frame as drawn, taken before it is presented (a window and a
      // headless run show the same back buffer).
      if (frame == 9 && shot != nullptr && GrabSprite(1, 0, 0, 640, 480) == 1) SaveSprite(shot, 1);
      PresentFrame();
    }
    EndProgram();
  }
  Int trail = 0;
  for (;;) {
    Int x = 0, y = 0, b1 = 0, b2 = 0;
    GetMouseState(x, y, b1, b2);
    DrawRect(x - 3, y - 3, 7, 7, b1 != 0 ? 0x0000FF : (trail * 40) & 0xFFFFFF);
    for (Int k = 1; k < 256; ++k) {
      if (KeyDown(k) != 0) DrawRect(k * 2, 470, 2, 10, 0x00FF00);
    }
    const DynString c = InKey();
    if (c.length > 0) PrintText(c, 10 + (trail % 60) * 10, 450);
    ++trail;
    PresentFrame();
  }
}
