// The demo's steps, as the compiler emits them for its subroutines: nine
// translucent yellow spokes turning about the centre of the screen and a
// coloured line graph scrolling from right to left, drawn a second time
// mirrored through the centre in translucent grey.
#pragma once

#include "vantrel.h"

struct WavePoint {
  Int x;
  Int y;
  Int colour;
};

struct Spoke {
  Num radius;
  Num angle;      // degrees
  Num speed;      // degrees per frame
  Num alphaMode;  // the argument for SetAlphaMode
};

struct DemoState {
  Int sw = 0;
  Int sh = 0;
  Int pointCount = 0;
  DynArray<WavePoint> points;
  DynArray<Spoke> spokes;
  Num alpha = 0;
};

void DemoSetUp(DemoState& s);
void DemoDrawSpokes(DemoState& s);
void DemoDrawGraph(DemoState& s);
void DemoScroll(DemoState& s);
void DemoNewPoint(DemoState& s);
