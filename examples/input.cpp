// Keyboard, mouse and joystick read-out: the keys held, the last typed
// character, the mouse position and buttons, and joystick 0's axes.
// Keys: any key shows; Escape ends.
#include "vantrel.h"

void ProgramMain() {
  DynString typed = "";
  for (;;) {
    ClearScreen(0x202020);
    DynString held = "";
    for (Int k = 1; k < 256; ++k)
      if (KeyDown(k) != 0) held = held + k + " ";
    const DynString c = InKey();
    if (c.length > 0) typed = typed + c;
    if (typed.length > 40) typed = DynString(typed, static_cast<Int>(typed.length) - 40, 40);
    Int x = 0, y = 0, b1 = 0, b2 = 0;
    GetMouseState(x, y, b1, b2);
    PrintText(DynString("keys held: ") + held, 16, 16);
    PrintText(DynString("typed: ") + typed, 16, 32);
    PrintText(DynString("mouse ") + x + ", " + y + " buttons " + b1 + " " + b2, 16, 48);
    DrawRect(x - 2, y - 2, 5, 5, b1 != 0 ? 0x0000FF : 0xFFFFFF);
    if (GetJoyCount() > 0) {
      PrintText(DynString("joystick 0: ") + GetJoyName(0), 16, 64);
      DrawRect(320 + NumToInt(GetJoyX(0) * 100), 300 + NumToInt(GetJoyY(0) * 100), 8, 8, 0x00FF00);
    } else {
      PrintText("no joystick", 16, 64);
    }
    PresentFrame();
  }
}
