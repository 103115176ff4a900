#include "gfx2d/draw_batch.h"

#include "base/gl.h"
#include "gfx2d/left_gl_state.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

namespace {

constexpr float kPrimitiveShift = 0.375f;
// A run is drawn when it reaches this many vertices, so the array stays small.
constexpr size_t kMaxRunVertices = 1 << 16;

void SetCapability(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

void ApplyBlend(BlendMode mode) {
  SetCapability(GL_BLEND, mode != BlendMode::Off);
  if (mode == BlendMode::Translucent) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (mode == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

GLenum PrimitiveMode(BatchPrimitive primitive) {
  switch (primitive) {
    case BatchPrimitive::Lines: return GL_LINES;
    case BatchPrimitive::Points: return GL_POINTS;
    case BatchPrimitive::Triangles: break;
  }
  return GL_TRIANGLES;
}

// Everything but the blend state.
bool SameApartFromBlend(const RunState& a, const RunState& b) {
  RunState c = a;
  c.blend = b.blend;
  c.alphaTest = b.alphaTest;
  return c == b;
}

bool Translucent(const RunState& run) { return run.blend == BlendMode::Translucent && !run.alphaTest; }

}  // namespace

// Blending on with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) gives source * 1 + pixel
// * 0 for a fragment of alpha 1, and leaves the pixel (colour and alpha) as it
// was for alpha 0: what the opaque state gives by writing the fragment or by
// dropping it in the alpha test.
bool DrawBatch::Joins(const RunState& run, bool sameWhenBlended) {
  if (run == run_) {
    runSameWhenBlended_ = runSameWhenBlended_ && sameWhenBlended;
    return true;
  }
  if (!SameApartFromBlend(run, run_)) return false;
  if (sameWhenBlended && Translucent(run_)) return true;  // drawn blended with the run
  if (runSameWhenBlended_ && Translucent(run)) {
    run_ = run;  // the run so far is drawn blended from here on
    runSameWhenBlended_ = false;
    return true;
  }
  return false;
}

BatchVertex* DrawBatch::Append(const RunState& run, size_t count, bool sameWhenBlended) {
  if (!vertices_.empty() && (vertices_.size() + count > kMaxRunVertices || !Joins(run, sameWhenBlended))) {
    DrawRun();
  }
  if (vertices_.empty()) {
    run_ = run;
    runSameWhenBlended_ = sameWhenBlended;
  }
  const size_t at = vertices_.size();
  vertices_.resize(at + count);
  return &vertices_[at];
}

void DrawBatch::RecordBlend(BlendMode mode, bool alphaTest) {
  blend_ = mode;
  alphaTest_ = alphaTest;
  settled_ = false;
}

void DrawBatch::StateSetDirectly(BlendMode mode, bool alphaTest) {
  blend_ = mode;
  alphaTest_ = alphaTest;
  settled_ = true;
  projectionKnown_ = false;
  glKnown_ = false;
}

void DrawBatch::Apply(const RunState& run) {
  SettleLeftGlState();  // the 3D object drawer's arrays and buffers, if it left them set
  if (!glKnown_) {
    // Other code may have changed anything since the last flush.
    ForgetTextureState();
    ApplyBlend(run.blend);
    SetCapability(GL_ALPHA_TEST, run.alphaTest);
  } else {
    if (run.blend != applied_.blend) ApplyBlend(run.blend);
    if (run.alphaTest != applied_.alphaTest) SetCapability(GL_ALPHA_TEST, run.alphaTest);
  }
  BindTextureUnit0(run.textured, run.texture);
  if (run.textured) {
    SetBoundTextureWrap(run.wrap);
    SetBoundTextureFilter(run.filter);
  }
  if (!arraysOn_) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    arraysOn_ = true;
  }
  if (run.textured != texCoordsOn_) {
    if (run.textured) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    texCoordsOn_ = run.textured;
  }
  applied_ = run;
  glKnown_ = true;
}

void DrawBatch::DrawRun() {
  if (vertices_.empty()) return;
  Apply(run_);
  const BatchVertex* v = vertices_.data();
  glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &v->x);
  glColorPointer(4, GL_FLOAT, sizeof(BatchVertex), &v->r);
  if (run_.textured) glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &v->u);
  if (run_.shifted || run_.clipSpace) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    if (run_.clipSpace) glLoadIdentity();
    if (run_.shifted) glTranslatef(kPrimitiveShift, kPrimitiveShift, 0);
  }
  glDrawArrays(PrimitiveMode(run_.primitive), 0, static_cast<GLsizei>(vertices_.size()));
  if (run_.shifted || run_.clipSpace) {
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  vertices_.clear();
  settled_ = false;
}

void DrawBatch::Flush(float alpha) {
  DrawRun();
  if (settled_) return;
  if (arraysOn_) {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    arraysOn_ = texCoordsOn_ = false;
  }
  ApplyBlend(blend_);
  SetCapability(GL_ALPHA_TEST, alphaTest_);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);  // the colour array left the current colour undefined
  settled_ = true;
  projectionKnown_ = false;
  glKnown_ = false;
}

void DrawBatch::ProjectTurned(float cx, float cy, float cosine, float sine, const float (&local)[4][2],
                              float (&clip)[4][2]) {
  if (!projectionKnown_) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection_);
    projectionKnown_ = true;
  }
  // The model-view matrix of a translation to the centre followed by a turn
  // about (0, 0, -1), column by column, times the projection: each element
  // summed in order, one rounding per operation.
  // Only the rows of x and y are needed: z stays 0 and w 1.
  const float model[16] = {cosine, -sine, 0, 0, sine, cosine, 0, 0, 0, 0, 1, 0, cx, cy, 0, 1};
  float mvp[16] = {};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 2; ++row) {
      const float* p = projection_;
      const float* m = &model[column * 4];
      float sum = p[row] * m[0];
      sum = sum + p[4 + row] * m[1];
      sum = sum + p[8 + row] * m[2];
      sum = sum + p[12 + row] * m[3];
      mvp[column * 4 + row] = sum;
    }
  }
  // Each corner through the rows of that matrix, term by term.
  for (int i = 0; i < 4; ++i) {
    for (int row = 0; row < 2; ++row) {
      float t = local[i][0] * mvp[row];
      t = t + local[i][1] * mvp[4 + row];
      t = t + 0.0f * mvp[8 + row];
      clip[i][row] = t + mvp[12 + row];
    }
  }
}

}  // namespace vnt
