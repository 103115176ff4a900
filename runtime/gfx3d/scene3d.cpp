/*
 * Holds the 3D scene object and the matrix arithmetic it uses. The arithmetic covers column-major
 * multiply, axis-angle rotation, Gauss-Jordan inverse and world-to-object points. Each transform
 * slot stores its parent's matrix plus its own multiplied matrices, translation, rotations and
 * scale, and ComputeSlotMatrix composes them only when the cached result is marked stale.
 * ExtractFrustum reads the six clip planes from GL's current matrices, which SphereInFrustum then
 * tests. ReadyScene and ReadySceneForObjects gate every operation on an existing scene and a ready
 * GL context.
 */
#include "gfx3d/scene3d.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "base/gl.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"

namespace vnt {

Zezazaza3D* scene3d = nullptr;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

bool IsZero3(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }
bool IsOne3(const float v[3]) { return v[0] == 1.0f && v[1] == 1.0f && v[2] == 1.0f; }

// m = m x T(t): only the fourth column changes.
void MultiplyTranslation(Matrix4& m, const float t[3]) {
  // Column 3 gains column 0 times tx, column 1 times ty and column 2 times tz. Example: identity
  // with t (2, 3, 4) gets fourth column (2, 3, 4, 1).
  for (int r = 0; r < 4; ++r) m.m[12 + r] += m.m[r] * t[0] + m.m[4 + r] * t[1] + m.m[8 + r] * t[2];
}

// m = m x S(s): the first three columns are scaled.
void MultiplyScale(Matrix4& m, const float s[3]) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) m.m[4 * c + r] *= s[c];
}

// m = m x R where R turns about one coordinate axis: columns `a` and `b` mix
// as (a, b) -> (a cos + b sin, b cos - a sin).
void MultiplyAxisRotation(Matrix4& m, int a, int b, float cosine, float sine) {
  for (int r = 0; r < 4; ++r) {
    const float ca = m.m[4 * a + r], cb = m.m[4 * b + r];
    m.m[4 * a + r] = ca * cosine + cb * sine;
    m.m[4 * b + r] = cb * cosine - ca * sine;
  }
}

// The one non-zero axis component of a rotation (0, 1 or 2), or -1 when the
// axis has several or none.
int SingleAxis(const SlotRotation& r) {
  // Only one non-zero component qualifies for the fast path; (0, 2, 0) counts as the y axis with
  // its length ignored, since only its sign matters below.
  const int nonZero = (r.x != 0.0f) + (r.y != 0.0f) + (r.z != 0.0f);
  if (nonZero != 1) return -1;
  return r.x != 0.0f ? 0 : r.y != 0.0f ? 1 : 2;
}

void MultiplyRotation(Matrix4& m, const SlotRotation& r) {
  const int axis = SingleAxis(r);
  if (axis < 0) {
    // A rotation mixes only the first three columns; the fourth stays.
    const Matrix4 rotation = RotationMatrix(r.angle, r.x, r.y, r.z);
    // The copy is needed because each new entry reads the old columns that the loop overwrites.
    const Matrix4 before = m;
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 4; ++row) {
        m.m[4 * c + row] = before.m[row] * rotation.m[4 * c] + before.m[4 + row] * rotation.m[4 * c + 1] +
                           before.m[8 + row] * rotation.m[4 * c + 2];
      }
    return;
  }
  const float component = axis == 0 ? r.x : axis == 1 ? r.y : r.z;
  float radians = r.angle * kDegreesToRadians;
  // A negative component is the opposite axis, so the angle turns the other way.
  if (component < 0.0f) radians = -radians;
  const float c = std::cos(radians), s = std::sin(radians);
  // About x the y and z columns mix; about y, z and x; about z, x and y.
  static constexpr int kFirst[3] = {1, 2, 0}, kSecond[3] = {2, 0, 1};
  // The mixing matches RotationMatrix for a unit axis. About x, column y becomes y cos + z sin and
  // column z becomes z cos - y sin.
  MultiplyAxisRotation(m, kFirst[axis], kSecond[axis], c, s);
}


}  // namespace

Matrix4 IdentityMatrix() {
  Matrix4 m{};
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
  return m;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      // Entry (r, c) is row r of `a` dotted with column c of `b`; row r of a column-major matrix
      // is at indices r, 4 + r, 8 + r, 12 + r.
      out.m[4 * c + r] = a.m[r] * b.m[4 * c] + a.m[4 + r] * b.m[4 * c + 1] + a.m[8 + r] * b.m[4 * c + 2] +
                         a.m[12 + r] * b.m[4 * c + 3];
    }
  return out;
}

Matrix4 RotationMatrix(float angle, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length < 0.0001f) return IdentityMatrix();
  x /= length;
  y /= length;
  z /= length;
  const float radians = angle * kDegreesToRadians;
  const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  Matrix4 m = IdentityMatrix();
  m.m[0] = x * x * t + c;
  m.m[1] = y * x * t + z * s;
  m.m[2] = x * z * t - y * s;
  m.m[4] = x * y * t - z * s;
  m.m[5] = y * y * t + c;
  m.m[6] = y * z * t + x * s;
  m.m[8] = x * z * t + y * s;
  m.m[9] = y * z * t - x * s;
  m.m[10] = z * z * t + c;
  return m;
}

bool InvertMatrix(const double m[16], double out[16]) {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The column-major input is copied into row-major a[r][c] beside an identity, and the right
      // half ends as the inverse.
      a[r][c] = m[4 * c + r];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    // Partial pivoting: the largest magnitude in the column is used as the pivot. Only an exact
    // zero pivot reports a singular matrix.
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (a[pivot][c] == 0.0) return false;
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double scale = 1.0 / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == c || a[r][c] == 0.0) continue;
      const double factor = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= factor * a[c][k];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[4 * c + r] = a[r][c + 4];
  return true;
}

bool PointToObjectSpace(const Matrix4& slot, const float world[3], float object[3]) {
  double m[16], inverse[16];
  // Computed in double to limit rounding in the inverse.
  for (int i = 0; i < 16; ++i) m[i] = slot.m[i];
  if (!InvertMatrix(m, inverse)) return false;
  // The point is taken with w = 1 and the fourth row is dropped, so a projective last row is not
  // divided out.
  for (int r = 0; r < 3; ++r) {
    object[r] = static_cast<float>(inverse[r] * world[0] + inverse[4 + r] * world[1] + inverse[8 + r] * world[2] +
                                   inverse[12 + r]);
  }
  return true;
}

namespace {
// A change of the 2D viewport ends the current scene's shadow pass.
void EndShadowPassOfScene() {
  if (scene3d != nullptr) scene3d->EndShadowPass();
}
}  // namespace

Zezazaza3D::Zezazaza3D(OpenGLZezazaza* engine) : engine(engine), objects(kObjectCount) {
  viewMatrix = IdentityMatrix();
  ResetTransformStack(*this);
  // The hook reaches the scene through the global scene3d, so it acts only once that points at a
  // scene.
  viewportChanging = EndShadowPassOfScene;
}


void Zezazaza3D::EndShadowPass() {
  if (shadowPassOpen) SetShadowPass(*this, false);
}

void StartTransformSlot(TransformSlot& slot, const Matrix4& parent) {
  slot.matrixCount = 0;
  slot.rotationCount = 0;
  slot.scale[0] = slot.scale[1] = slot.scale[2] = 1.0f;
  slot.translation[0] = slot.translation[1] = slot.translation[2] = 0.0f;
  slot.start = parent;
  slot.composed = parent;
  // The cache is valid because a fresh slot's composition is just the parent's matrix.
  slot.cacheValid = true;
}

Zezazaza3D* ReadyScene() {
  if (scene3d == nullptr || engine == nullptr || engine->glReady == 0) return nullptr;
  FlushDrawing(*engine);
  return scene3d;
}

Zezazaza3D* ReadySceneForObjects() {
  if (scene3d == nullptr || engine == nullptr || engine->glReady == 0) return nullptr;
  // Only the 2D batch is flushed, not the full FlushDrawing of ReadyScene, so GL state left by the
  // object drawer survives.
  engine->batch.Flush(engine->currentAlpha);
  return scene3d;
}

void ResetTransformStack(Zezazaza3D& scene) {
  scene.currentSlot = 0;
  StartTransformSlot(scene.slots[0], IdentityMatrix());
}

const Matrix4& ComputeSlotMatrix(Zezazaza3D& scene) {
  TransformSlot& slot = scene.slots[scene.currentSlot];
  if (slot.cacheValid) return slot.composed;
  Matrix4 m = slot.start;
  for (int i = 0; i < slot.matrixCount; ++i) m = Multiply(m, slot.matrices[i]);
  if (!IsZero3(slot.translation)) MultiplyTranslation(m, slot.translation);
  // Rotations are multiplied last-added first, so on a vertex the scale acts first, then
  // rotations[0] through the last, then the translation, multiplied matrices and start.
  for (int i = slot.rotationCount - 1; i >= 0; --i) MultiplyRotation(m, slot.rotations[i]);
  if (!IsOne3(slot.scale)) MultiplyScale(m, slot.scale);
  slot.composed = m;
  slot.cacheValid = true;
  return slot.composed;
}

void ApplySlotMatrix(Zezazaza3D& scene) {
  const Matrix4& m = ComputeSlotMatrix(scene);
  glMatrixMode(GL_MODELVIEW);
  // The matrix is multiplied onto the modelview, not loaded, so the camera already there is kept.
  glMultMatrixf(m.m);
}

void ExtractFrustum(Zezazaza3D& scene) {
  Matrix4 projection, modelview;
  glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
  // The planes are in the space the current modelview maps from, so their meaning depends on what
  // the modelview holds when this is called.
  const Matrix4 clip = Multiply(projection, modelview);
  auto row = [&clip](int i, int k) { return clip.m[4 * k + i]; };
  // right, left, bottom, top, far, near: r3 -/+ r0, r3 +/- r1, r3 -/+ r2.
  static constexpr int kRow[6] = {0, 0, 1, 1, 2, 2};
  static constexpr float kSign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
  for (int p = 0; p < 6; ++p) {
    float* plane = scene.frustum[p];
    // Each plane is row 3 plus or minus one row of the clip matrix. Example: the near plane (p 5)
    // is row 3 plus row 2.
    for (int k = 0; k < 4; ++k) plane[k] = row(3, k) + kSign[p] * row(kRow[p], k);
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    // A degenerate camera can give a plane without direction: it stays as it is.
    if (length > 0.0f) {
      // Normalising makes the plane value a signed distance, which SphereInFrustum compares with
      // the radius.
      for (float& k : scene.frustum[p]) k /= length;
    }
  }
}

bool SphereInFrustum(const Zezazaza3D& scene, float x, float y, float z, float radius) {
  for (const auto& plane : scene.frustum) {
    // A sphere is rejected only when it lies wholly behind one plane, so a sphere outside near a
    // frustum corner can still pass.
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < -radius) return false;
  }
  return true;
}

}  // namespace vnt
