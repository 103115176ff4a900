// Stencil shadows and cel shading: a built cube casts a shadow on the floor
// on the left; on the right a second cube is cel-shaded with an outline.
// Keys: Escape ends.
#include "vantrel.h"

void Cube(Int n, Int colour) {
  StartObject(n);
  const Num c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  const Int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
  for (Int f = 0; f < 6; ++f) {
    const Int order[6] = {0, 1, 2, 0, 2, 3};
    for (Int k = 0; k < 6; ++k) {
      const Int v = faces[f][order[k]];
      AddVertex(c[v][0], c[v][1], c[v][2], 0, 0, colour);
    }
  }
  FinishObject();
}

void ProgramMain() {
  Cube(1, 0x909090);
  Cube(2, 0x2020E0);
  StartObject(3);  // the floor
  AddVertex(-20, -2, 20, 0, 0, 0xFFFFFF);
  AddVertex(20, -2, 20, 0, 0, 0xFFFFFF);
  AddVertex(20, -2, -20, 0, 0, 0xFFFFFF);
  AddVertex(-20, -2, 20, 0, 0, 0xFFFFFF);
  AddVertex(20, -2, -20, 0, 0, 0xFFFFFF);
  AddVertex(-20, -2, -20, 0, 0, 0xFFFFFF);
  FinishObject();
  for (;;) {
    ClearScreen(0x302010);
    const Num t = GetProgramTime() / 1000.0;
    Enter3D(1, 100, 60);
    SetCamera(0, 5, 12, 0, 0, 0);
    SetLight(0, 0xFFFFFF, 0, 0, 0, 0, -1, -0.3, 180);
    DrawObject(3, 0);
    SetTranslation(-3, 0.5, 0);
    AddRotation(t * 30, 0, 1, 0);
    DrawObject(1, 0);
    SetLight(-3, 0, -3, 8, 2, 0, 0, 0, 1);  // the shadow pass: casters again
    SetTranslation(-3, 0.5, 0);
    AddRotation(t * 30, 0, 1, 0);
    DrawObject(1, 0);
    SetLight(-3, 0, -3, 8, 2, 0, 0, 0, 0);
    SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);
    SetCulling(-1);
    SetLight(-2, 0xFFFFFF, 10, 10, 10, 0, 0, 0, 1);
    SetTranslation(3, 0.5, 0);
    AddRotation(t * 45, 1, 1, 0);
    DrawObject(2, 0);
    SetLight(-2, 0, 0, 0, 0, 0, 0, 0, 0);
    SetCulling(0);
    SetViewport(0, 0, 0, 0);
    PrintText("a stencil shadow and cel shading", 8, 8);
    PresentFrame();
  }
}
