// Sounds and music: a short tune loops in the background; Space plays a
// beep panned by the mouse's x position, with up to four at once.
// Keys: Space beeps, M stops or restarts the music, Escape ends.
#include "vantrel.h"

void ProgramMain() {
  LoadSound("beep.wav", 1, 4);
  PlayMusic("tune.ogg", 1);
  Int musicOn = 1, wasSpace = 0, wasM = 0, beeps = 0;
  for (;;) {
    ClearScreen(0x103010);
    Int x = 0, y = 0, b1 = 0, b2 = 0;
    GetMouseState(x, y, b1, b2);
    const Num pan = x / 320.0 - 1.0;
    const Int space = KeyDown(57), m = KeyDown(50);
    if (space != 0 && wasSpace == 0 && PlaySound(1, pan, 1) >= 0) ++beeps;
    if (m != 0 && wasM == 0) {
      musicOn = 1 - musicOn;
      if (musicOn != 0) {
        PlayMusic("tune.ogg", 1);
      } else {
        StopMusic();
      }
    }
    wasSpace = space;
    wasM = m;
    PrintText(DynString("Space: beep (pan ") + NumToInt(pan * 100) + "%)   M: music " + (musicOn != 0 ? "on" : "off"), 16, 16);
    PrintText(DynString("beeps: ") + beeps, 16, 32);
    DrawRect(x - 1, 200, 3, 80, 0x00FF00);
    PresentFrame();
  }
}
