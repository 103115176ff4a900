// Off-screen render targets: up to 32 sprites that drawing can be sent to,
// through a framebuffer object or, where there is none, emulated on the back
// buffer (the screen area under the target is saved, drawn over, grabbed into
// the sprite and restored).
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vnt {

class OpenGLZezazaza;

constexpr int kRenderTargetCount = 32;
// The last sprite number: the emulation keeps the screen area under a target here.
constexpr Int kTargetScratchSprite = 65503;

struct RenderTargetRecord {
  uint32_t framebuffer;        // 0 = none
  uint32_t depthRenderbuffer;  // 0 = none
  uint32_t previousBinding;    // framebuffer bound before this one
  int32_t width;               // texture size; 0: emulated on the back buffer
  int32_t height;
  int32_t spare;
  int32_t sprite;  // sprite that receives the drawing
  bool made;       // CreateScreen has set this target up
};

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
