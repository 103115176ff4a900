// Path finding on a grid: walls and costly ground on a 32 x 24 map, the
// cheapest route from the top-left corner to the goal. Click to set the goal.
// Keys: the left mouse button sets the goal, Escape ends.
#include "vantrel.h"

void ProgramMain() {
  DynArray<Num> map;
  map.Dim(32, 24);
  SeedRandom(7);
  for (Int y = 0; y < 24; ++y)
    for (Int x = 0; x < 32; ++x) map.At(x, y) = Random(10) < 1 ? 0 : 1 + Random(4);
  map.At(0, 0) = 1;
  Int goalX = 30, goalY = 21;
  DynArray<Int> path;
  for (;;) {
    Int mx = 0, my = 0, b1 = 0, b2 = 0;
    GetMouseState(mx, my, b1, b2);
    if (b1 != 0 && mx / 20 < 32 && my / 20 < 24) {
      goalX = mx / 20;
      goalY = my / 20;
    }
    map.At(goalX, goalY) = MaxNum(map.At(goalX, goalY), 1);
    const Int steps = FindPath(map, path, 0.5, 0, 0, goalX, goalY);
    ClearScreen(0);
    for (Int y = 0; y < 24; ++y)
      for (Int x = 0; x < 32; ++x) {
        const Num c = map.At(x, y);
        DrawRect(x * 20, y * 20, 19, 19, c == 0 ? 0x404040 : 0x002000 + NumToInt(c) * 0x003000);
      }
    for (Int i = 0; i < steps; ++i) DrawRect(path.At(i, 0) * 20 + 6, path.At(i, 1) * 20 + 6, 8, 8, 0x00FFFF);
    DrawRect(goalX * 20 + 3, goalY * 20 + 3, 14, 14, 0x0000FF);
    PrintText(DynString("route of ") + steps + " cells", 4, 484 - 12);
    PresentFrame();
  }
}
