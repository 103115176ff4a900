// Where drawing goes: the current render target and the sizes it gives.
#pragma once

#include "base/types.h"
#include "gfx2d/render_target_record.h"

namespace vnt {

class OpenGLZezazaza;

// The current target's record, or null while drawing goes to the screen.
RenderTargetRecord* CurrentTarget(OpenGLZezazaza& engine);
// True while a target with a framebuffer object is current: drawing and
// reads go to that framebuffer.
bool DrawingIntoFramebuffer(OpenGLZezazaza& engine);
// Size of the image drawing goes to: the current target's sprite image,
// else the window.
void TargetSize(OpenGLZezazaza& engine, Int& width, Int& height);
// Size of the framebuffer that drawing and reads use: the target's image
// with a framebuffer object, else the window (an emulated target is an area
// of it). Its rows are counted from the top at this height.
void SurfaceSize(OpenGLZezazaza& engine, Int& width, Int& height);

}  // namespace vnt
