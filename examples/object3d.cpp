// A lit, textured cube loaded from an object file, turning in fog.
// Keys: Escape ends.
#include "vantrel.h"

void ProgramMain() {
  LoadSprite("crate.png", 1);
  SetNormalMode(1);  // flat faces: the file carries no normals, the drawer makes them
  LoadObject("cube.ddd", 1);
  for (;;) {
    ClearScreen(0x806040);
    const Num t = GetProgramTime() / 1000.0;
    Enter3D(1, 60, 60);
    SetCamera(0, 3, 10, 0, 0, 0);
    SetFog(0x806040, 0, 4, 16);
    SetLight(0, 0xFFFFFF, 0, 0, 0, -0.5, -1, -1, 180);
    SetObjectTextures(1, -1);
    for (Int i = -1; i <= 1; ++i) {
      SetTranslation(i * 3, 0, -i * 4);
      AddRotation(t * 40 + i * 30, 0, 1, 0);
      AddRotation(20, 1, 0, 0);
      DrawObject(1, 0);
    }
    SetViewport(0, 0, 0, 0);
    PrintText("a cube object with light and fog", 8, 8);
    PresentFrame();
  }
}
