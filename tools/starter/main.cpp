// A starter game: a square that the arrow keys move, a line turning about the
// centre of the screen, and a line of text. Escape ends it.
#include "vantrel.h"

void ProgramMain() {
  Int w = 0, h = 0;
  GetScreenSize(w, h);
  Int x = w / 2 - 20, y = h / 2 - 20;
  Num angle = 0;
  for (;;) {
    ClearScreen(0x402010);
    // DirectInput key numbers: 203 left, 205 right, 200 up, 208 down.
    if (KeyDown(203) != 0) x = MaxInt(x - 4, 0);
    if (KeyDown(205) != 0) x = MinInt(x + 4, w - 40);
    if (KeyDown(200) != 0) y = MaxInt(y - 4, 0);
    if (KeyDown(208) != 0) y = MinInt(y + 4, h - 40);

    SetAlphaMode(-0.6);
    DrawLine(w / 2, h / 2, w / 2 + NumToInt(SinDeg(angle) * 200), h / 2 + NumToInt(CosDeg(angle) * 200), 0x00FFFF);
    SetAlphaMode(0);
    DrawRect(x, y, 40, 40, 0x00A0FF);
    PrintText("Arrow keys move the square. Escape ends.", 16, 16);
    angle = angle + 2;
    PresentFrame();
  }
}
