// A render target as a mini-map: the world is drawn once into a sprite,
// which then shows in a corner, scaled down, with the player's position.
// Keys: the cursor keys move the player, Escape ends.
#include "vantrel.h"

void DrawWorld(Int px, Int py) {
  ClearScreen(0x204020);
  for (Int i = 0; i < 12; ++i) DrawRect(40 + (i * 97) % 560, 40 + (i * 61) % 400, 30, 30, 0x808080 + i * 8);
  DrawRect(px - 6, py - 6, 12, 12, 0x00FFFF);
}

void ProgramMain() {
  CreateScreen(0, 10, 640, 480);
  Int px = 320, py = 240;
  for (;;) {
    if (KeyDown(203) != 0) px -= 4;
    if (KeyDown(205) != 0) px += 4;
    if (KeyDown(200) != 0) py -= 4;
    if (KeyDown(208) != 0) py += 4;
    UseScreen(0);
    DrawWorld(px, py);
    UseScreen(-1);
    DrawWorld(px, py);
    DrawRect(470, 10, 164, 124, 0xFFFFFF);
    DrawSpriteStretched(10, 472, 12, 160, 120);
    PrintText("mini-map", 472, 136);
    PresentFrame();
  }
}
