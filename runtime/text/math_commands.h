// The language's number commands: trigonometry in degrees, remainders,
// minimum and maximum, random numbers and the rectangle test.
#pragma once

#include "base/types.h"

Num SinDeg(Num degrees);
Num CosDeg(Num degrees);
Num TanDeg(Num degrees);
Num ATanDeg(Num y, Num x);
Num ACosDeg(Num x);
Num SqrtNum(Num x);
Num PowNum(Num x, Num y);
Num ModNum(Num x, Num y);
Int ModInt(Int x, Int y);
Num AbsNum(Num x);
Int AbsInt(Int x);
Num MinNum(Num a, Num b);
Num MaxNum(Num a, Num b);
Int MinInt(Int a, Int b);
Int MaxInt(Int a, Int b);
// 0 for n < 1, otherwise 0..n.
Int Random(Int n);
void SeedRandom(Int seed);
// 1 when the rectangles share at least one pixel.
Int BoxOverlap(Int x1, Int y1, Int w1, Int h1, Int x2, Int y2, Int w2, Int h2);
