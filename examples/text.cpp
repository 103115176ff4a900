// Text with the built-in font and with a font loaded from an image of 16 x 8
// glyph cells; the line under the cursor counts the frames.
// Keys: Escape ends.
#include "vantrel.h"

void ProgramMain() {
  LoadFont("font.png", 1);
  Int frames = 0;
  for (;;) {
    ClearScreen(0);
    SetFont(0);
    PrintText("The built-in font: 8 x 8 cells.", 16, 16);
    PrintText("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", 16, 32);
    SetFont(1);
    PrintText("A loaded font: 16 x 16 cells.", 16, 80);
    PrintText(DynString("Frames shown: ") + frames, 16, 112);
    PresentFrame();
    ++frames;
  }
}
