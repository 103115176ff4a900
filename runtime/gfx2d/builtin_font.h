// The font that exists before any font file is loaded.
#pragma once

#include "gfx2d/pixel_image.h"

namespace vnt {

// 128 x 64 RGBA: 16 x 8 cells of 8 x 8 pixels, codes 32..127 drawn as 5 x 6
// white glyphs with a dark outline.
const PixelImage& BuiltInFontImage();

}  // namespace vnt
