// Sprites and animation frames: a bouncing ball drawn from a sheet of four
// frames, some turned and zoomed copies, and a translucent one.
// Keys: Escape ends.
#include "vantrel.h"

void ProgramMain() {
  LoadSpriteFrames("sheet.png", 1, 32, 32);
  Int frame = 0;
  for (;;) {
    ClearScreen(0x402010);
    const Num t = GetProgramTime() / 1000.0;
    const Num height = 300 - 250 * AbsNum(SinDeg(t * 180));  // degrees
    DrawSpriteFrame(1, frame / 6 % 4, 304, NumToInt(height));
    for (Int i = 0; i < 8; ++i) RotoZoomSpriteFrame(1, i % 4, 60 + i * 70, 420, t * 90 + i * 45, 0.5 + i * 0.15);
    SetAlphaMode(-0.4);
    DrawSpriteFrame(1, 0, 500, 80);
    SetAlphaMode(0);
    PrintText("sprites and frames", 8, 8);
    PresentFrame();
    ++frame;
  }
}
