// Off-screen render targets: up to 32 sprites that drawing can be sent to,
// through a framebuffer object or, where there is none, emulated on the back
// buffer (the screen area under the target is saved, drawn over, grabbed into
// the sprite and restored).
#pragma once

#include <cstdint>

#include "base/types.h"
#include "gfx2d/render_target_record.h"
#include "gfx2d/render_target_state.h"

namespace vnt {

class OpenGLZezazaza;

// Ends drawing into the current target and returns to the screen (an
// emulated target's drawing is grabbed into its sprite and the screen area
// restored), with the 2D projection of the whole screen.
void FinishRenderTarget(OpenGLZezazaza& engine);
// Deletes the framebuffer objects of every target and clears the table.
void ReleaseRenderTargets(OpenGLZezazaza& engine);

}  // namespace vnt

// Makes sprite `sprite` an empty (transparent) w x h image and binds it to
// target 0..31. Numbers outside the ranges, or sizes below 1, do nothing.
void CreateScreen(Int target, Int sprite, Int width, Int height);
// Finishes the current target; then, for a target that CreateScreen made,
// sends drawing into its sprite (target < 0: back to the screen).
void UseScreen(Int target);
