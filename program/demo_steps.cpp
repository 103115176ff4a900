/*
 * Runs a demo whose state lives in one DemoState: DemoSetUp fills it once, then each frame draws
 * the spokes and the graph, presents, shifts the graph one point left and sets a new last point.
 * The x positions stay fixed at i * 4, so only heights and colours travel through the array.
 */
#include "demo_steps.h"

void DemoSetUp(DemoState& s) {
  GetScreenSize(s.sw, s.sh);
  LimitFrameRate(-1);
  // One point per 4 pixels: a 640-wide screen gives 160 points with x from 0 to 636.
  s.pointCount = s.sw / 4;
  s.points.Dim(s.pointCount);
  s.spokes.Dim(9);
  SeedRandom(NumToInt(GetProgramTime()));
  for (Int i = 0; i <= s.pointCount - 1; ++i) {
    CompiledElement(s.points, i).x = i * 4;
    CompiledElement(s.points, i).y = s.sh / 2;
    CompiledElement(s.points, i).colour = 0x808080;
  }
  s.alpha = -0.1;
  // The nine spokes get alpha arguments -0.1, -0.2 and so on down to -0.9, one step per spoke.
  for (Int j = 0; j <= 8; ++j) {
    CompiledElement(s.spokes, j).radius = static_cast<Num>(Random(MinInt(s.sw, s.sh) / 2) + 8);
    CompiledElement(s.spokes, j).angle = Random(359);
    CompiledElement(s.spokes, j).alphaMode = s.alpha;
    CompiledElement(s.spokes, j).speed = 0;
    // A zero speed is drawn again so every spoke turns; a draw of 60 gives (60 - 50) / 20 = 0.5
    // degrees per frame.
    while (CompiledElement(s.spokes, j).speed == 0) {
      CompiledElement(s.spokes, j).speed = (Random(100) - 50) / 20.0;
    }
    s.alpha = s.alpha - 0.1;
  }
}

void DemoDrawSpokes(DemoState& s) {
  for (Int k = 0; k <= 8; ++k) {
    SetAlphaMode(CompiledElement(s.spokes, k).alphaMode);
    DrawLine(s.sw / 2, s.sh / 2,
             NumToInt(SinDeg(CompiledElement(s.spokes, k).angle) * CompiledElement(s.spokes, k).radius + s.sw / 2),
             NumToInt(CosDeg(CompiledElement(s.spokes, k).angle) * CompiledElement(s.spokes, k).radius + s.sh / 2),
             0xFFFF);
    CompiledElement(s.spokes, k).angle = CompiledElement(s.spokes, k).angle + CompiledElement(s.spokes, k).speed;
    if (CompiledElement(s.spokes, k).angle >= 360) {
      CompiledElement(s.spokes, k).angle = CompiledElement(s.spokes, k).angle - 360;
    }
  }
}

void DemoDrawGraph(DemoState& s) {
  for (Int i = 0; i <= s.pointCount - 2; ++i) {
    SetAlphaMode(0);
    DrawLine(CompiledElement(s.points, i).x, CompiledElement(s.points, i).y, CompiledElement(s.points, i + 1).x,
             CompiledElement(s.points, i + 1).y, CompiledElement(s.points, i).colour);
    // The mirrored copy goes through the centre at (sw - x, sh - y); alpha goes back to 0 before
    // the next opaque line.
    SetAlphaMode(-0.8);
    DrawLine(s.sw - CompiledElement(s.points, i).x, s.sh - CompiledElement(s.points, i).y,
             s.sw - CompiledElement(s.points, i + 1).x, s.sh - CompiledElement(s.points, i + 1).y, 0x808080);
  }
}

void DemoScroll(DemoState& s) {
  // Going from low to high index copies each point from its right neighbour before that neighbour
  // changes; the last point keeps its value for DemoNewPoint to move.
  for (Int i = 1; i <= s.pointCount - 1; ++i) {
    CompiledElement(s.points, i - 1).y = CompiledElement(s.points, i).y;
    CompiledElement(s.points, i - 1).colour = CompiledElement(s.points, i).colour;
  }
}

void DemoNewPoint(DemoState& s) {
  const Int last = s.pointCount - 1;
  // A draw of 5 leaves y unchanged and a draw of 0 lowers it by 20; the result is then held within
  // 0..sh.
  CompiledElement(s.points, last).y = CompiledElement(s.points, last).y + 4 * Random(10) - 20;
  if (CompiledElement(s.points, last).y < 0) CompiledElement(s.points, last).y = 0;
  if (CompiledElement(s.points, last).y > s.sh) CompiledElement(s.points, last).y = s.sh;
  const Int r = Random(255) & 255;
  const Int g = Random(255) & 255;
  const Int b = Random(255) & 255;
  CompiledElement(s.points, last).colour = r + g * 256 + b * 65536;
}
