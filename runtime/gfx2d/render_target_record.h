// One of the 32 render targets: the sprite that drawing goes to, and its
// framebuffer object where there is one.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vnt {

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

}  // namespace vnt
