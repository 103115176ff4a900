#include "gfx2d/render_targets.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"
#include "gfx2d/projection.h"
#include "gfx2d/screen_capture.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"
#include "gfx2d/texture_upload.h"

namespace vnt {

namespace {

constexpr int kSmallestTargetTexture = 2;

bool FramebufferObjectsAvailable() {
  return glExt.glGenFramebuffersEXT != nullptr && glExt.glGenRenderbuffersEXT != nullptr &&
         glExt.glBindRenderbufferEXT != nullptr && glExt.glRenderbufferStorageEXT != nullptr &&
         glExt.glCheckFramebufferStatusEXT != nullptr && glExt.glBindFramebufferEXT != nullptr &&
         glExt.glFramebufferTexture2DEXT != nullptr && glExt.glFramebufferRenderbufferEXT != nullptr &&
         glExt.glDeleteFramebuffersEXT != nullptr && glExt.glDeleteRenderbuffersEXT != nullptr;
}

void DeleteFramebufferObjects(RenderTargetRecord& target) {
  if (target.framebuffer != 0 && glExt.glDeleteFramebuffersEXT != nullptr) {
    glExt.glDeleteFramebuffersEXT(1, &target.framebuffer);
  }
  if (target.depthRenderbuffer != 0 && glExt.glDeleteRenderbuffersEXT != nullptr) {
    glExt.glDeleteRenderbuffersEXT(1, &target.depthRenderbuffer);
  }
  target.framebuffer = target.depthRenderbuffer = target.previousBinding = 0;
  target.width = target.height = target.spare = 0;
}

GLuint CurrentFramebufferBinding() {
  GLint binding = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
  return static_cast<GLuint>(binding);
}

void Attach(const RenderTargetRecord& target, uint32_t texture) {
  glExt.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
  glExt.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     target.depthRenderbuffer);
}

// A framebuffer object of the texture's size with a 24-bit depth buffer.
// Any failure leaves the target without one: it is then emulated.
void MakeFramebufferObject(RenderTargetRecord& target, uint32_t texture, int width, int height) {
  DeleteFramebufferObjects(target);
  if (!FramebufferObjectsAvailable()) return;
  glExt.glGenFramebuffersEXT(1, &target.framebuffer);
  if (target.framebuffer == 0) {
    std::puts("glGenFramebuffersExt failed");
    return;
  }
  glExt.glGenRenderbuffersEXT(1, &target.depthRenderbuffer);
  if (target.depthRenderbuffer == 0) {
    std::puts("glGenRenderbuffersExt failed");
    DeleteFramebufferObjects(target);
    return;
  }
  glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target.depthRenderbuffer);
  glExt.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
  glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  // Completeness is checked with the texture attached, as it will be drawn.
  const GLuint previous = CurrentFramebufferBinding();
  glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  Attach(target, texture);
  const GLenum status = glExt.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
    std::puts("glCheckFramebufferStatusExt failed");
    DeleteFramebufferObjects(target);
    return;
  }
  target.width = width;
  target.height = height;
}

int TargetTextureSize(int size, int limit) {
  int texture = kSmallestTargetTexture;
  while (texture < size && texture < limit) texture *= 2;
  return texture;
}

}  // namespace

void FinishRenderTarget(OpenGLZezazaza& engine) {
  FlushDrawing(engine);
  RenderTargetRecord* target = CurrentTarget(engine);
  engine.currentRenderTarget = -1;
  if (target == nullptr) return;
  if (target->width != 0 && target->framebuffer != 0) {
    glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->previousBinding);
    Setup2DProjection(engine, 0, 0, 0, 0);
    return;
  }
  // Emulated: what was drawn over the screen area goes into the sprite, and
  // the area gets back what the screen held there, drawn as it was saved.
  // The saved image covers exactly the area that was drawn over; drawn with
  // blending and the alpha test off it replaces every pixel of it, so the
  // screen around it (up to the sprite's texture size) is never touched.
  const SpriteRecord& sprite = engine.spriteTable[target->sprite];
  GrabSprite(target->sprite, 0, 0, sprite.width, sprite.height);
  Setup2DProjection(engine, 0, 0, 0, 0);
  engine.batch.RecordBlend(BlendMode::Off, false);  // every saved pixel back, whatever its alpha
  const float alpha = engine.currentAlpha;
  engine.currentAlpha = 1.0f;
  DrawSprite(kTargetScratchSprite, 0, 0);
  FlushDrawing(engine);
  engine.currentAlpha = alpha;
  Setup2DProjection(engine, 0, 0, 0, 0);
}

void ReleaseRenderTargets(OpenGLZezazaza& engine) {
  for (RenderTargetRecord& target : engine.renderTargets) {
    if (engine.glReady != 0) DeleteFramebufferObjects(target);
    target = RenderTargetRecord{};
  }
}

}  // namespace vnt

void CreateScreen(Int target, Int sprite, Int width, Int height) {
  using namespace vnt;
  if (engine == nullptr || engine->glReady == 0 || target < 0 || target >= kRenderTargetCount || sprite < 0 ||
      sprite >= kSpriteCount || width < 1 || height < 1) {
    return;
  }
  OpenGLZezazaza& e = *engine;
  const RenderTargetRecord* current = CurrentTarget(e);
  if (current != nullptr && (e.currentRenderTarget == target || current->sprite == sprite)) {
    FinishRenderTarget(e);
    Setup2DProjection(e, 0, 0, 0, 0);
  }
  FlushDrawing(e);
  const int limit = MaxTextureSize();
  width = std::min(width, limit);
  height = std::min(height, limit);
  const int textureWidth = TargetTextureSize(width, limit), textureHeight = TargetTextureSize(height, limit);

  DeleteSpriteSlot(e, sprite);
  SpriteRecord& record = e.spriteTable[sprite];
  record.texture = NewBlankTexture(textureWidth, textureHeight);
  SetImageSize(record, width, height, textureWidth, textureHeight);
  e.boundSprite = sprite;

  RenderTargetRecord& entry = e.renderTargets[target];
  MakeFramebufferObject(entry, record.texture, textureWidth, textureHeight);
  entry.sprite = sprite;
  entry.made = true;
}

void UseScreen(Int target) {
  using namespace vnt;
  if (engine == nullptr || engine->glReady == 0) return;
  OpenGLZezazaza& e = *engine;
  FinishRenderTarget(e);
  if (target < 0 || target >= kRenderTargetCount || !e.renderTargets[target].made) {
    // Back to the screen, or a target never made: nothing is bound.
    Setup2DProjection(e, 0, 0, 0, 0);
    return;
  }
  RenderTargetRecord& entry = e.renderTargets[target];
  const SpriteRecord& sprite = e.spriteTable[entry.sprite];
  const Int width = sprite.width, height = sprite.height;
  if (e.alphaMaps != nullptr && e.alphaMaps[entry.sprite] != nullptr) {
    // Its pixels are about to change.
    delete[] e.alphaMaps[entry.sprite]->alpha;
    delete e.alphaMaps[entry.sprite];
    e.alphaMaps[entry.sprite] = nullptr;
  }
  if (entry.width != 0 && entry.framebuffer != 0) {
    entry.previousBinding = CurrentFramebufferBinding();
    glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, entry.framebuffer);
    Attach(entry, sprite.texture);
    e.currentRenderTarget = target;
    Setup2DProjection(e, 0, 0, width, height);
    glViewport(0, 0, width, height);
    return;
  }
  // Emulated on the back buffer: the screen area is kept aside, cleared to
  // the colour key, and the sprite's image drawn there to draw on.
  e.currentRenderTarget = target;
  Setup2DProjection(e, 0, 0, width, height);
  GrabSprite(kTargetScratchSprite, 0, 0, width, height);
  DrawRect(0, 0, width, height, static_cast<Int>(e.colorKey & 0xFFFFFF));
  DrawSprite(entry.sprite, 0, 0);
}
