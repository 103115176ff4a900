// Off-screen render targets: up to 32 sprites that drawing can be sent to.
#pragma once

#include <cstdint>

namespace vnt {

class OpenGLZezazaza;

constexpr int kRenderTargetCount = 32;

struct RenderTargetRecord {
  uint32_t framebuffer;        // 0 = none
  uint32_t depthRenderbuffer;  // 0 = none
  uint32_t previousBinding;    // framebuffer bound before this one
  int32_t width;               // 0: emulated on the back buffer
  int32_t height;
  int32_t spare;
  int32_t sprite;  // sprite that receives the drawing
};

// Ends drawing into the current target and returns to the screen.
void FinishRenderTarget(OpenGLZezazaza& engine);
// Deletes the framebuffer objects of every target and clears the table.
void ReleaseRenderTargets(OpenGLZezazaza& engine);

}  // namespace vnt
