// Stencil shadows of the shading light: while the pass is open, objects draw
// their shadow volumes into the stencil buffer only (front faces count up,
// back faces down); closing the pass darkens every pixel whose count is not
// zero and clears the stencil buffer.
#include <cstring>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/render_targets.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"

namespace vnt {

namespace {

const float* PositionOf(const ShadowVolumeInput& input, size_t vertex) {
  return reinterpret_cast<const float*>(static_cast<const uint8_t*>(input.positions) + vertex * input.stride);
}

void ExtrudedVertex(const float v[3], const float light[3]) {
  glVertex4f(v[0] - light[0], v[1] - light[1], v[2] - light[2], 0.0f);
}

void DrawVolumePass(const ShadowVolumeInput& input, const float light[3], bool caps) {
  glBegin(GL_QUADS);
  for (size_t t = 0; t < input.triangleCount; ++t) {
    if (input.facesLight[t] == 0) continue;
    for (size_t k = 0; k < 3; ++k) {
      if (input.silhouetteEdges[(3 * t + k) * input.silhouetteStride] == 0) continue;
      const float* i = PositionOf(input, 3 * t + k);
      const float* j = PositionOf(input, 3 * t + (k + 1) % 3);
      glVertex3fv(j);
      glVertex3fv(i);
      ExtrudedVertex(i, light);
      ExtrudedVertex(j, light);
    }
  }
  glEnd();
  if (!caps) return;
  // The caps lie exactly on the caster's own lit faces: counted with LEQUAL
  // they would darken those faces; with LESS they count only in front of
  // another surface.
  glDepthFunc(GL_LESS);
  glBegin(GL_TRIANGLES);
  for (size_t t = 0; t < input.triangleCount; ++t) {
    const bool lit = input.facesLight[t] != 0;
    for (size_t k = 0; k < 3; ++k) {
      const float* v = PositionOf(input, 3 * t + k);
      if (lit) {
        glVertex3fv(v);
      } else {
        ExtrudedVertex(v, light);
      }
    }
  }
  glEnd();
  glDepthFunc(GL_LEQUAL);
}

// Halves the brightness of every pixel of the surface whose stencil count is
// not zero: a black quad at half opacity over the whole surface.
void DarkenStencilledPixels(OpenGLZezazaza& engine) {
  Int surfaceWidth = 0, surfaceHeight = 0;
  SurfaceSize(engine, surfaceWidth, surfaceHeight);
  glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT);
  glViewport(0, 0, surfaceWidth, surfaceHeight);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  BindSprites(engine, -1, -1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
  glBegin(GL_QUADS);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(1.0f, -1.0f);
  glVertex2f(1.0f, 1.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

}  // namespace

void SetShadowPass(Zezazaza3D& scene, bool on) {
  if (scene.shadowPassOpen == on || engine == nullptr || engine->glReady == 0) return;
  FlushDrawing(*engine);
  scene.shadowPassOpen = on;
  if (on) {
    glShadeModel(GL_FLAT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    return;
  }
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  DarkenStencilledPixels(*engine);
  ApplyOpaqueAlphaState(*engine);
  glShadeModel(GL_SMOOTH);
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glStencilMask(~0u);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  ReapplyCulling(scene);
}

void DrawShadowVolume(Zezazaza3D& /*scene*/, const ShadowVolumeInput& input, const float light[3], bool caps) {
  if (engine == nullptr || engine->glReady == 0 || input.triangleCount == 0 || input.positions == nullptr ||
      input.facesLight == nullptr || input.silhouetteEdges == nullptr) {
    return;
  }
  FlushDrawing(*engine);
  glDisable(GL_CULL_FACE);
  BindSprites(*engine, -1, -1);
  glDisable(GL_LIGHTING);
  glDepthFunc(GL_LEQUAL);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glEnable(GL_CULL_FACE);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glCullFace(GL_BACK);
  DrawVolumePass(input, light, caps);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  glCullFace(GL_FRONT);
  DrawVolumePass(input, light, caps);
  glDepthFunc(GL_LESS);
}

}  // namespace vnt
