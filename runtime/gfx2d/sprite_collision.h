// Pixel-exact collision tests between sprites, or animation frames, drawn
// at given positions: a pixel collides where both are opaque (alpha not 0).
#pragma once

#include "base/types.h"

// 1 when sprite a drawn at (xa, ya) and sprite b at (xb, yb) share an opaque
// pixel; 0 otherwise, and for an empty slot.
Int SpritesCollide(Int a, Int xa, Int ya, Int b, Int xb, Int yb);
// The same for one animation frame of each sprite (a sprite without a frame
// size takes its whole image); frames off the sheet are transparent.
Int FramesCollide(Int a, Int frameA, Int xa, Int ya, Int b, Int frameB, Int xb, Int yb);
