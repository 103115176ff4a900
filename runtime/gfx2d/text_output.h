// Text from bitmap fonts: every byte one glyph cell of the font's 16-column
// grid, drawn left to right with fixed spacing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/dyn_string.h"
#include "base/types.h"
#include "gfx2d/text_vertices.h"

namespace vnt {

class OpenGLZezazaza;

// The one text routine (PrintText, 3D text, the line editor): draws `text`
// with font `font` (0..31), the first cell's top-left at (ceil(x), ceil(y)),
// at depth z, in the current alpha mode and colour, with the font's own
// nearest filtering. Nothing for an empty text; an empty font slot draws
// nothing visible.
void DrawText(OpenGLZezazaza& engine, Int font, const DynString& text, Num x, Num y, Num z);

}  // namespace vnt

// Draws the text with the current font, top-left corner of the first cell at (x, y).
void PrintText(const DynString& text, Num x, Num y);
