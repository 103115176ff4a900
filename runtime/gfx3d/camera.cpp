// Entering 3D mode, the look-at camera and the conversions between world and
// window coordinates.
#include <cmath>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/render_targets.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"
#include "gfx3d/shaders.h"

namespace vnt {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kWideConeAngle = 1.553343f;  // radians: the cone of a very wide view

float Length3(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// v / |v|, or v unchanged when its length is 0.
void NormaliseUnlessZero(float v[3]) {
  const float length = Length3(v);
  if (length == 0.0f) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Loads the look-at matrix of the scene's eye, target and up vector onto the
// GL modelview.
void LookAt(const Zezazaza3D& scene) {
  float z[3] = {scene.eye[0] - scene.target[0], scene.eye[1] - scene.target[1], scene.eye[2] - scene.target[2]};
  NormaliseUnlessZero(z);
  float x[3];
  Cross(scene.up, z, x);
  float y[3];
  // z has unit length and x is perpendicular to it, so z × x has the same length as x, and
  // normalising both below gives an orthonormal basis.
  Cross(z, x, y);  // from x before it is normalised
  NormaliseUnlessZero(x);
  NormaliseUnlessZero(y);
  // In GL's column-major order the axes form the rows, giving the transpose of the camera basis,
  // which turns world directions into eye space.
  const GLfloat rotation[16] = {x[0], y[0], z[0], 0.0f, x[1], y[1], z[1], 0.0f,
                                x[2], y[2], z[2], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMultMatrixf(rotation);
  glTranslatef(-scene.eye[0], -scene.eye[1], -scene.eye[2]);
}

// Look-at, then the view matrix read back, the stack reset and the frustum.
void PlaceCamera(Zezazaza3D& scene) {
  LookAt(scene);
  // The view matrix is read right after the look-at, before the transform stack is reset.
  glGetFloatv(GL_MODELVIEW_MATRIX, scene.viewMatrix.m);
  ResetTransformStack(scene);
  ExtractFrustum(scene);
}

void ClearDepth() {
  // glClear leaves depth unchanged while depth writes are masked off, so the mask is turned on
  // first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// (P x M) as doubles, from the current GL matrices.
void CombinedMatrix(double out[16]) {
  Matrix4 projection, modelview;
  glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0.0;
      // Column-major: out[4c + r] is row r of column c of projection times modelview.
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(projection.m[4 * k + r]) * modelview.m[4 * c + k];
      out[4 * c + r] = sum;
    }
}

void Transform(const double m[16], const double v[4], double out[4]) {
  for (int r = 0; r < 4; ++r) out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

bool Project(Num x, Num y, Num z, Num& sx, Num& sy, Num& sz) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  double combined[16];
  CombinedMatrix(combined);
  const double point[4] = {x, y, z, 1.0};
  double c[4];
  Transform(combined, point, c);
  // A w of 0 means the point lies in the eye's plane; the caller's outputs are then left
  // untouched.
  if (c[3] == 0.0) return false;
  const double nx = c[0] / c[3], ny = c[1] / c[3], nz = c[2] / c[3];
  sx = viewport[0] + viewport[2] * (nx + 1.0) / 2.0;
  // Window y runs down from the top: ny = 1 with a viewport at y 0 gives sy = 0.
  sy = viewport[3] - (viewport[1] + viewport[3] * (ny + 1.0) / 2.0);
  sz = (nz + 1.0) / 2.0;
  return true;
}

bool Unproject(Num sx, Num sy, Num sz, Num& x, Num& y, Num& z) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  Int surfaceWidth = 0, surfaceHeight = 0;
  SurfaceSize(*engine, surfaceWidth, surfaceHeight);
  // Top-based y becomes GL's bottom-based row: on a 600-pixel surface, sy 0 is row 599.
  const double row = surfaceHeight - 1 - sy;
  // Converts window coordinates to normalised device coordinates: sx 400 in an 800-wide viewport
  // at x 0 gives 0.
  const double n[4] = {2.0 * (sx - viewport[0]) / viewport[2] - 1.0, 2.0 * (row - viewport[1]) / viewport[3] - 1.0,
                       2.0 * sz - 1.0, 1.0};
  double combined[16], inverse[16];
  CombinedMatrix(combined);
  if (!InvertMatrix(combined, inverse)) {
    // A singular matrix is replaced by the identity, whose ones sit at indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i) inverse[i] = i % 5 == 0 ? 1.0 : 0.0;
  }
  double p[4];
  Transform(inverse, n, p);
  if (p[3] == 0.0) return false;
  x = p[0] / p[3];
  y = p[1] / p[3];
  z = p[2] / p[3];
  return true;
}

}  // namespace

}  // namespace vnt

using namespace vnt;

// Resets the depth buffer, projection, viewport, fixed-function state and transforms in that
// order, then places the default camera.
void Enter3D(Num nearPlane, Num farPlane, Num fov) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  SetShadowPass(*scene, false);
  ClearDepth();

  const auto nearF = static_cast<float>(nearPlane), farF = static_cast<float>(farPlane);
  const auto fovF = static_cast<float>(fov);
  // The cone gets a 5-degree margin: fov 60 gives tan(65°) ≈ 2.14; from fov 84 up, the fixed wide
  // angle is used.
  scene->cullingConeTangent =
      fovF + 5.0f < 89.0f ? std::tan((fovF + 5.0f) * 0.017453292f) : std::tan(kWideConeAngle);
  scene->nearPlane = nearF;
  scene->farPlane = farF;
  scene->up[0] = 0.0f;
  scene->up[1] = 1.0f;
  scene->up[2] = 0.0f;

  OpenGLZezazaza& e = *engine;
  // The aspect ratio is viewport width over height, taken before any rotation swaps them.
  const float aspect = static_cast<float>(e.viewportWidth) / static_cast<float>(e.viewportHeight);
  Int surfaceWidth = 0, surfaceHeight = 0;
  SurfaceSize(e, surfaceWidth, surfaceHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Only drawing to the window, not to a render target, follows the orientation: the viewport's
  // sides are swapped and the projection is turned -90 degrees about z.
  if (e.orientation != 0 && CurrentTarget(e) == nullptr) {
    glViewport(e.width - e.viewportY - e.viewportHeight - 1, e.height - e.viewportWidth - e.viewportX,
               e.viewportHeight, e.viewportWidth);
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
  } else {
    // GL counts viewport y from the bottom: a 600-pixel surface with a viewport 400 tall at y 50
    // gives 150.
    glViewport(e.viewportX, surfaceHeight - e.viewportHeight - e.viewportY, e.viewportWidth, e.viewportHeight);
  }
  // A zero or negative fov selects an orthographic box: fov -90 with near 0.1 gives h = tan(45°) ×
  // 0.1 × 100 = 10.
  if (fovF <= 0.0f) {
    const float h = std::tan(-fovF / 2.0f * kPi / 180.0f) * nearF * 100.0f;
    glOrtho(-aspect * h, aspect * h, -h, h, nearF, farF);
    // Orthographic views always use the wide culling cone.
    scene->cullingConeTangent = std::tan(kWideConeAngle);
  } else {
    const float h = std::tan(fovF / 2.0f * kPi / 180.0f) * nearF;
    glFrustum(-aspect * h, aspect * h, -h, h, nearF, farF);
  }

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glEnable(GL_ALPHA_TEST);
  // Texels with an alpha of 0.05 or less are discarded.
  glAlphaFunc(GL_GREATER, 0.05f);
  glColor4f(1.0f, 1.0f, 1.0f, e.currentAlpha);
  glDisable(GL_FOG);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  glDisable(GL_POLYGON_OFFSET_POINT);
  glDisable(GL_AUTO_NORMAL);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHTING);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_FOG_HINT, GL_NICEST);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);

  scene->lightMask = 0;
  scene->sphereMapping = false;
  scene->shadingLightOn = false;
  scene->shadingLightMode = 0;
  ResetTransformStack(*scene);
  scene->cullingMode = 0;
  // Culling ends up disabled despite the enable above, matching cullingMode 0.
  glDisable(GL_CULL_FACE);
  scene->textureOffset[0] = scene->textureOffset[1] = 0.0f;
  scene->objectTextures[0] = scene->objectTextures[1] = -1;
  scene->mipmapVariant = 0;
  BindSprites(e, -1, -1);

  // The default camera sits at the origin looking down -z, with y up.
  scene->eye[0] = scene->eye[1] = scene->eye[2] = 0.0f;
  scene->target[0] = scene->target[1] = 0.0f;
  scene->target[2] = -1.0f;
  PlaceCamera(*scene);
  SetTextureUnitUniforms(*scene);
}

void ClearDepthBuffer() {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  SetShadowPass(*scene, false);
  ClearDepth();
}

void SetCameraUp(Num x, Num y, Num z) {
  // The up vector is only stored here; it takes effect at the next SetCamera.
  if (scene3d == nullptr) return;
  scene3d->up[0] = static_cast<float>(x);
  scene3d->up[1] = static_cast<float>(y);
  scene3d->up[2] = static_cast<float>(z);
}

void SetCamera(Num eyeX, Num eyeY, Num eyeZ, Num targetX, Num targetY, Num targetZ) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  scene->eye[0] = static_cast<float>(eyeX);
  scene->eye[1] = static_cast<float>(eyeY);
  scene->eye[2] = static_cast<float>(eyeZ);
  scene->target[0] = static_cast<float>(targetX);
  scene->target[1] = static_cast<float>(targetY);
  scene->target[2] = static_cast<float>(targetZ);
  PlaceCamera(*scene);
}

void ProjectToScreen(Num x, Num y, Num z, Num& sx, Num& sy, Num& sz) {
  if (ReadyScene() == nullptr) return;
  Num px, py, pz;
  // If the projection fails, the outputs keep their values.
  if (!Project(x, y, z, px, py, pz)) return;
  sx = px;
  sy = py;
  sz = pz;
}

void ProjectToScreen(Num x, Num y, Num z, Int& sx, Int& sy, Int& sz) {
  // The outputs are preloaded with the current integers, so a failed projection passes those same
  // values back through NumToInt.
  Num px = sx, py = sy, pz = sz;
  ProjectToScreen(x, y, z, px, py, pz);
  sx = NumToInt(px);
  sy = NumToInt(py);
  sz = NumToInt(pz);
}

void UnprojectFromScreen(Num sx, Num sy, Num sz, Num& x, Num& y, Num& z) {
  if (ReadyScene() == nullptr) return;
  Num px, py, pz;
  if (!Unproject(sx, sy, sz, px, py, pz)) return;
  x = px;
  y = py;
  z = pz;
}

void UnprojectFromScreen(Num sx, Num sy, Num sz, Int& x, Int& y, Int& z) {
  // Preloaded the same way, so a point that cannot be unprojected keeps its old values.
  Num px = x, py = y, pz = z;
  UnprojectFromScreen(sx, sy, sz, px, py, pz);
  x = NumToInt(px);
  y = NumToInt(py);
  z = NumToInt(pz);
}
