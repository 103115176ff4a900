// The 2D viewport and projection, and the 2D state every frame starts from.
#pragma once

#include "base/types.h"

namespace vnt {

class OpenGLZezazaza;

// Viewport and projection for 2D drawing plus the default 2D state. Width or
// height below 1 means the whole screen.
void Setup2DProjection(OpenGLZezazaza& engine, Int x, Int y, Int width, Int height);
// Opaque drawing: no blending, alpha test on, full opacity, white.
void ApplyOpaqueAlphaState(OpenGLZezazaza& engine);
// Clears the colour buffer to a colour 0x00BBGGRR.
void ClearToColor(OpenGLZezazaza& engine, Int colour);

}  // namespace vnt
