// A compiled program that prints what the input commands read, each frame,
// when it changes: "inkey CODE", "key30 0|1", "mouse X Y B1 B2", "axis DX DY
// WHEEL LEFT RIGHT MIDDLE WHEEL-AGAIN". F5 hides the pointer (ShowMouse(0)),
// F6 shows it, F7 sets the tracked position to (5, 5), F8 ends. With
// EXCLUSIVE=1 in the environment it asks for the exclusive mouse; with
// FRAMES=n it ends after n frames; with ESCAPE=1 Escape ends it; with
// AUTOPAUSE=1 it pauses while the window is inactive. When the focus comes
// back ("activated", from the message hook) the next frame's KeyDown(30) is
// printed as "returned key30 0|1".
#include <cstdio>
#include <cstdlib>

#include "vantrel.h"

void ApplyProjectSettings() {
  vnt::WriteDefaultProjectSettings();
  const char* exclusive = std::getenv("EXCLUSIVE");
  ProjectSettings.exclusiveMouse = exclusive != nullptr && exclusive[0] == '1' ? 1 : 0;
}

namespace {

bool activated = false;
Num MessageHook() {
  if (HookMessageId() == 6 && (HookMessageWParam() & 0xFFFF) != 0) {  // WM_ACTIVATE, active
    activated = true;
    std::printf("activated\n");
    std::fflush(stdout);
  }
  return 0;
}

bool Pressed(Int code, bool& was) {
  const bool down = KeyDown(code) != 0;
  const bool pressed = down && !was;
  was = down;
  return pressed;
}

bool Option(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '1';
}

}  // namespace

extern const ProgramFunction ProgramFunctions[] = {{MessageHook, "VNT_WIN32_MSG"}, {nullptr, nullptr}};

void ProgramMain() {
  SetEscapeEnds(Option("ESCAPE") ? 1 : 0);
  SetAutoPause(Option("AUTOPAUSE") ? 1 : 0);
  Int last30 = 0, lastX = -1, lastY = -1, lastB1 = -1, lastB2 = -1;
  bool f5 = false, f6 = false, f7 = false, f8 = false;
  const char* frames = std::getenv("FRAMES");
  int framesLeft = frames != nullptr ? std::atoi(frames) : -1;
  std::printf("ready\n");
  std::fflush(stdout);
  for (; framesLeft != 0; --framesLeft) {
    const DynString key = InKey();
    if (key.length > 0) std::printf("inkey %d\n", static_cast<unsigned char>(key.data[0]));
    const bool returned = activated;
    activated = false;
    const Int down30 = KeyDown(30);
    if (returned) std::printf("returned key30 %d\n", down30);
    if (down30 != last30) std::printf("key30 %d\n", down30);
    last30 = down30;
    Int axes[6];
    for (Int i = 0; i < 6; ++i) axes[i] = MouseAxis(i);
    const Int wheelAgain = MouseAxis(2);
    if (axes[0] != 0 || axes[1] != 0 || axes[2] != 0 || axes[3] != 0 || axes[4] != 0 || axes[5] != 0) {
      std::printf("axis %d %d %d %d %d %d %d\n", axes[0], axes[1], axes[2], axes[3], axes[4], axes[5], wheelAgain);
    }
    if (Pressed(63, f5)) {
      ShowMouse(0);
      std::printf("hidden\n");
    }
    if (Pressed(64, f6)) {
      ShowMouse(1);
      std::printf("shown\n");
    }
    if (Pressed(65, f7)) {
      SetMousePosition(5, 5);
      std::printf("set\n");
    }
    if (Pressed(66, f8)) break;
    Int x, y, b1, b2;
    GetMouseState(x, y, b1, b2);
    if (x != lastX || y != lastY || b1 != lastB1 || b2 != lastB2) std::printf("mouse %d %d %d %d\n", x, y, b1, b2);
    lastX = x;
    lastY = y;
    lastB1 = b1;
    lastB2 = b2;
    std::fflush(stdout);
    PresentFrame();
  }
  EndProgram();
}
