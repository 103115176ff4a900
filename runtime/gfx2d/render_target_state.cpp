/*
 * Answers which render target is current and what sizes drawing sees. A target counts only when
 * its index lies in 0..31 and it has been made. TargetSize gives the size that drawing coordinates
 * cover, and SurfaceSize gives the size of what GL actually renders into. The two differ for
 * targets emulated on the back buffer.
 */
#include "gfx2d/render_target_state.h"

#include "gfx2d/engine.h"
#include "gfx2d/sprite_table.h"

namespace vnt {

RenderTargetRecord* CurrentTarget(OpenGLZezazaza& engine) {
  const Int t = engine.currentRenderTarget;
  if (t < 0 || t >= kRenderTargetCount || !engine.renderTargets[t].made) return nullptr;
  return &engine.renderTargets[t];
}

bool DrawingIntoFramebuffer(OpenGLZezazaza& engine) {
  const RenderTargetRecord* target = CurrentTarget(engine);
  // A target emulated on the back buffer (width 0), or one without a framebuffer object, draws
  // onto the window's buffer.
  return target != nullptr && target->width != 0 && target->framebuffer != 0;
}

void TargetSize(OpenGLZezazaza& engine, Int& width, Int& height) {
  const RenderTargetRecord* target = CurrentTarget(engine);
  // An empty sprite slot for the target falls back to the window size as well.
  const SpriteRecord* sprite = target != nullptr ? SpriteSlot(engine, target->sprite) : nullptr;
  width = sprite != nullptr ? sprite->width : engine.width;
  height = sprite != nullptr ? sprite->height : engine.height;
}

void SurfaceSize(OpenGLZezazaza& engine, Int& width, Int& height) {
  // An emulated target still renders into the window, so its surface has the window's size.
  const RenderTargetRecord* target = DrawingIntoFramebuffer(engine) ? CurrentTarget(engine) : nullptr;
  const SpriteRecord* sprite = target != nullptr ? SpriteSlot(engine, target->sprite) : nullptr;
  width = sprite != nullptr ? sprite->width : engine.width;
  height = sprite != nullptr ? sprite->height : engine.height;
}

}  // namespace vnt
