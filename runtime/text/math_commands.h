// The language's number commands: trigonometry in degrees, remainders,
// minimum and maximum, random numbers and the rectangle test.
#pragma once

#include "base/types.h"

// The sine of an angle in degrees.
Num SinDeg(Num degrees);
// The cosine of an angle in degrees.
Num CosDeg(Num degrees);
// The tangent of an angle in degrees.
Num TanDeg(Num degrees);
// The angle in degrees (-180 to 180) of the direction (x, y).
Num ATanDeg(Num y, Num x);
// The angle in degrees (0 to 180) whose cosine is x, x clamped to -1..1.
Num ACosDeg(Num x);
// The square root.
Num SqrtNum(Num x);
// x to the power y.
Num PowNum(Num x, Num y);
// The remainder of x / y with the sign of x; 0 for y = 0.
Num ModNum(Num x, Num y);
// The remainder of x / y with the sign of x; 0 for y = 0.
Int ModInt(Int x, Int y);
// The absolute value.
Num AbsNum(Num x);
// The absolute value.
Int AbsInt(Int x);
// The smaller of two numbers.
Num MinNum(Num a, Num b);
// The larger of two numbers.
Num MaxNum(Num a, Num b);
// The smaller of two whole numbers.
Int MinInt(Int a, Int b);
// The larger of two whole numbers.
Int MaxInt(Int a, Int b);
// 0 for n < 1, otherwise 0..n.
Int Random(Int n);
// Starts the random numbers afresh from a seed: the same seed, the same numbers.
void SeedRandom(Int seed);
// 1 when the rectangles share at least one pixel.
Int BoxOverlap(Int x1, Int y1, Int w1, Int h1, Int x2, Int y2, Int w2, Int h2);
