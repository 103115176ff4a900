// The 2D projection and the default 2D GL state.
#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/engine.h"
#include "gfx2d/projection.h"
#include "gfx2d/render_target_state.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

// Flushes first so batched drawing still uses the old blend state, then leaves blending off with
// alpha test on and records that blend state in the batch.
void ApplyOpaqueAlphaState(OpenGLZezazaza& engine) {
  FlushDrawing(engine);
  glEnable(GL_BLEND);
  glDisable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  engine.currentAlpha = 1.0f;
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  engine.batch.StateSetDirectly(BlendMode::Off, true);
}

void Setup2DProjection(OpenGLZezazaza& engine, Int x, Int y, Int width, Int height) {
  FlushDrawing(engine);
  // Rotation applies only to the window, never while a render target index is current.
  const bool rotated = engine.orientation != 0 && engine.currentRenderTarget < 0;
  // While a render target is current its image is the surface; with a
  // framebuffer object its rows are counted from the target's own top.
  Int targetWidth = 0, targetHeight = 0, surfaceWidth = 0, surfaceHeight = 0;
  TargetSize(engine, targetWidth, targetHeight);
  SurfaceSize(engine, surfaceWidth, surfaceHeight);
  const bool target = CurrentTarget(engine) != nullptr;
  // The default size is the current target's sprite, else the window, with width and height
  // swapped when rotated.
  if (width < 1 || height < 1) {
    width = target ? targetWidth : rotated ? engine.height : engine.width;
    height = target ? targetHeight : rotated ? engine.width : engine.height;
  }
  // GL counts viewport rows from the surface's bottom: on a 600-row surface, y 50 and height 200
  // give a viewport starting at row 350.
  const Int rowsFrom = surfaceHeight;
  engine.viewportX = x;
  engine.viewportY = y;
  engine.viewportWidth = width;
  engine.viewportHeight = height;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (!rotated) {
    glViewport(x, rowsFrom - height - y, width, height);
  } else {
    // The rotated case swaps the viewport's width and height and measures both offsets from the
    // far window edges.
    glViewport(engine.width - y - height, engine.height - width - x, height, width);
    // A quarter turn: only [1] = -1, [4] = 1, [10] = 1 and [15] = 1 are set.
    const GLfloat quarterTurn[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glMultMatrixf(quarterTurn);
  }
  // Top-left origin, y growing downwards, one unit per viewport pixel.
  glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glEnable(GL_ALPHA_TEST);
  // Fragments with alpha 0.05 or less are discarded rather than drawn.
  glAlphaFunc(GL_GREATER, 0.05f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_FOG);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_DITHER);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_POLYGON_SMOOTH);
  glDisable(GL_POLYGON_OFFSET_POINT);
  glDisable(GL_AUTO_NORMAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);

  // Ends with no sprite bound and the opaque alpha state, the state each 2D frame starts from.
  engine.smoothing = 1;
  BindSprites(engine, -1, -1);
  ApplyOpaqueAlphaState(engine);
}

void ClearToColor(OpenGLZezazaza& engine, Int colour) {
  // Flushes so queued drawing lands before the clear.
  FlushDrawing(engine);
  // Colour 0x0000FF gives red 1, green 0, blue 0; the clear alpha is always 1.
  glClearColor(static_cast<GLfloat>(colour & 255) / 255.0f, static_cast<GLfloat>((colour >> 8) & 255) / 255.0f,
               static_cast<GLfloat>((colour >> 16) & 255) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace vnt
