// Saving the screen or a sprite as a BMP, PNG or JPEG file, chosen by the
// file name's ending (see ImageFormatFor). Names may be "mem://" memory
// files: BMP and PNG are written into the block when the whole file fits.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// What the window shows (while a render target is current too). 1 on
// success; 0 with error code 3 when the file cannot be written.
Int SaveScreen(const DynString& name);
// Sprite n's image at its image size; 1, or 0 with error code 3 (also for an
// empty slot or a number outside 0..65503).
Int SaveSprite(const DynString& name, Int n);
