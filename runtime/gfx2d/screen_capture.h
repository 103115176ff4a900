// Copying what has been drawn into sprites and background sets.
#pragma once

#include "base/types.h"

namespace vnt {

class OpenGLZezazaza;

// The whole drawing surface into background set `set` (0..7) as a grid of
// square tiles; set 0 is drawn behind every frame.
void GrabBackgroundSet(OpenGLZezazaza& engine, int set);
// The sprite colour key as the screen shows it (equal to the key on screens
// with 8 bits per channel; measured at pixel (4, 4) below that).
uint32_t KeyAsShown(OpenGLZezazaza& engine);

}  // namespace vnt

// Sprite n (0..65503) becomes a copy of the w x h rectangle with top-left
// (x, y) of the drawing surface; the part outside the surface is transparent.
// 1, or 0 (nothing changed) for a bad number or a size below 1.
Int GrabSprite(Int n, Int x, Int y, Int w, Int h);
// The whole screen becomes the background drawn behind every frame.
void GrabBackground();
