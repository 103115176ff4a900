#include "gfx2d/render_targets.h"

#include "core/engine.h"
#include "core/gl_extensions.h"

namespace vnt {

void FinishRenderTarget(OpenGLZezazaza& engine) {
  FlushDrawing(engine);
  if (engine.currentRenderTarget < 0 || engine.currentRenderTarget >= kRenderTargetCount) return;
  const RenderTargetRecord& target = engine.renderTargets[engine.currentRenderTarget];
  if (target.framebuffer != 0 && glExt.glBindFramebufferEXT != nullptr) {
    glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.previousBinding);
  }
  engine.currentRenderTarget = -1;
}

void ReleaseRenderTargets(OpenGLZezazaza& engine) {
  for (RenderTargetRecord& target : engine.renderTargets) {
    if (engine.glReady != 0) {
      if (target.framebuffer != 0 && glExt.glDeleteFramebuffersEXT != nullptr) {
        glExt.glDeleteFramebuffersEXT(1, &target.framebuffer);
      }
      if (target.depthRenderbuffer != 0 && glExt.glDeleteRenderbuffersEXT != nullptr) {
        glExt.glDeleteRenderbuffersEXT(1, &target.depthRenderbuffer);
      }
    }
    target = RenderTargetRecord{};
  }
}

}  // namespace vnt
