// The 3D scene, rendered for real in a headless context and read back: the
// transform stack against GL's own matrices, projection and unprojection,
// camera placement, lights, fog, frustum tests, the stencil-shadow pass,
// debug drawing and 3D text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "base/gl.h"
#include "base/project_settings.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/text_output.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"
#include "gfx3d/shaders.h"
#include "support/gl_engine_fixture.h"

namespace {

using vnt::Matrix4;
using vnt::scene3d;
using Rgb = std::array<int, 3>;

constexpr float kPi = 3.14159265f;

// Close colours: within `tolerance` per channel.
::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                           << "), expected (" << expected[0] << ", " << expected[1] << ", "
                                           << expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// A thin line or a small point centred on a pixel edge may light either
// neighbour: true when one of the pixels at `xs` x `ys` has the colour.
bool AnyPixelIs(const std::vector<int>& xs, const std::vector<int>& ys, const Rgb& colour,
                const std::function<Rgb(int, int)>& pixel) {
  for (int x : xs)
    for (int y : ys)
      if (pixel(x, y) == colour) return true;
  return false;
}

Matrix4 ReadMatrix(GLenum which) {
  Matrix4 m;
  glGetFloatv(which, m.m);
  return m;
}

// What GL's own matrix calls make of `calls`, applied to the identity.
Matrix4 GlReference(const std::function<void()>& calls) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  calls();
  const Matrix4 m = ReadMatrix(GL_MODELVIEW_MATRIX);
  glPopMatrix();
  return m;
}

::testing::AssertionResult SameMatrix(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > tolerance * (1.0f + std::fabs(b.m[i]))) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// A square facing +z (counter-clockwise from the front) with its normal.
void Square(float cx, float cy, float z, float half) {
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glVertex3f(cx - half, cy - half, z);
  glVertex3f(cx + half, cy - half, z);
  glVertex3f(cx + half, cy + half, z);
  glVertex3f(cx - half, cy + half, z);
  glEnd();
}

// Draws a square where the current transform slot puts it.
void PlacedSquare(float half) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  vnt::ApplySlotMatrix(*scene3d);
  Square(0.0f, 0.0f, 0.0f, half);
  glPopMatrix();
}

class Scene3D : public vnt::test::GLSceneTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    ProjectSettings.debugMode = 0;
    UseShader(-1);
    for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    glDisable(GL_COLOR_MATERIAL);
    static const GLfloat kNoAmbient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kNoAmbient);
  }
  // Lit drawing in plain white: the material's diffuse colour follows glColor.
  static void WhiteMaterial() {
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1.0f, 1.0f, 1.0f);
  }
  static int StencilAt(int x, int y) {
    GLubyte s = 0;
    glReadPixels(x, vnt::engine->height - 1 - y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s);
    return s;
  }
  static Rgb At(int x, int y) { return Pixel(x, y); }
  // True when the whole back buffer is black.
  static bool AllBlack() {
    vnt::FlushDrawing();
    std::vector<GLubyte> p(static_cast<size_t>(vnt::engine->width) * vnt::engine->height * 4, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, vnt::engine->width, vnt::engine->height, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    for (size_t i = 0; i < p.size(); i += 4)
      if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 0) return false;
    return true;
  }
  static bool StencilClear() {
    std::vector<GLubyte> s(static_cast<size_t>(vnt::engine->width) * vnt::engine->height, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, vnt::engine->width, vnt::engine->height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, s.data());
    for (GLubyte v : s)
      if (v != 0) return false;
    return true;
  }
};

// ---------------------------------------------------------------- transforms

TEST_F(Scene3D, TransformStackMatchesGlMatrices) {
  const GLfloat general[16] = {1, 2, 0, 0, -1, 1, 0.5f, 0, 0, 0.25f, 2, 0, 3, -2, 1, 1};
  DynArray<Num> sixteen, fifteen, square;
  sixteen.Dim(16);
  fifteen.Dim(15);
  square.Dim(4, 4);
  for (int i = 0; i < 16; ++i) sixteen.At(i) = general[i];
  for (int i = 0; i < 15; ++i) fifteen.At(i) = general[i];
  struct Case {
    const char* name;
    std::function<void()> commands;
    std::function<void()> gl;
  };
  const std::vector<Case> cases = {
      {"translation, scale and two rotations",
       [] {
         SetTranslation(1, 2, 3);
         SetScale(2, 3, 4);
         AddRotation(30, 1, 0, 0);
         AddRotation(45, 0, 1, 0);
       },
       [] {
         glTranslatef(1, 2, 3);
         glRotatef(45, 0, 1, 0);
         glRotatef(30, 1, 0, 0);
         glScalef(2, 3, 4);
       }},
      {"rotation about z then a general axis",
       [] {
         AddRotation(-20, 0, 0, 5);
         AddRotation(70, 1, 2, 3);
       },
       [] {
         glRotatef(70, 1, 2, 3);
         glRotatef(-20, 0, 0, 5);
       }},
      {"negative single axis", [] { AddRotation(30, 0, -2, 0); }, [] { glRotatef(30, 0, -2, 0); }},
      {"zero axis", [] { AddRotation(90, 0, 0, 0); }, [] {}},
      {"translation after a rotation discards it",
       [] {
         AddRotation(30, 0, 0, 1);
         SetTranslation(5, 0, 0);
       },
       [] { glTranslatef(5, 0, 0); }},
      {"a 17th rotation is ignored",
       [] {
         for (int i = 0; i < 17; ++i) AddRotation(10, 0, 0, 1);
       },
       [] { glRotatef(160, 0, 0, 1); }},
      {"a child starts from its parent",
       [] {
         SetTranslation(1, 0, 0);
         AddRotation(90, 0, 0, 1);
         PushTransform();
         SetTranslation(0, 2, 0);
         SetScale(3, 3, 3);
       },
       [] {
         glTranslatef(1, 0, 0);
         glRotatef(90, 0, 0, 1);
         glTranslatef(0, 2, 0);
         glScalef(3, 3, 3);
       }},
      {"multiplied matrix of 16",
       [&sixteen] {
         SetTranslation(1, 2, 3);
         MultiplyTransform(sixteen);
         AddRotation(20, 1, 0, 0);
       },
       [&general] {
         glMultMatrixf(general);
         glTranslatef(1, 2, 3);
         glRotatef(20, 1, 0, 0);
       }},
      {"15 elements or 4 x 4 are ignored",
       [&fifteen, &square] {
         MultiplyTransform(fifteen);
         MultiplyTransform(square);
       },
       [] {}},
  };
  for (const Case& c : cases) {
    Enter3D(1, 100, 90);
    c.commands();
    EXPECT_TRUE(SameMatrix(vnt::ComputeSlotMatrix(*scene3d), GlReference(c.gl))) << c.name;
  }
}

TEST_F(Scene3D, StackDepthIsBoundedAndPopAtTheBottomResets) {
  Enter3D(1, 100, 90);
  SetTranslation(4, 0, 0);
  for (int i = 0; i < 20; ++i) PushTransform();
  EXPECT_EQ(scene3d->currentSlot, 15);
  EXPECT_TRUE(SameMatrix(vnt::ComputeSlotMatrix(*scene3d), GlReference([] { glTranslatef(4, 0, 0); })))
      << "every level inherits the translation";
  for (int i = 0; i < 15; ++i) PopTransform();
  EXPECT_EQ(scene3d->currentSlot, 0);
  EXPECT_TRUE(SameMatrix(vnt::ComputeSlotMatrix(*scene3d), GlReference([] { glTranslatef(4, 0, 0); })))
      << "popping keeps the slot below";
  PopTransform();
  EXPECT_EQ(scene3d->currentSlot, 0);
  EXPECT_TRUE(SameMatrix(vnt::ComputeSlotMatrix(*scene3d), vnt::IdentityMatrix())) << "pop at 0 resets slot 0";
}

// ---------------------------------------------------------------- projection

TEST_F(Scene3D, ProjectsUnprojectsAndDrawsAtTheProjectedPixel) {
  Enter3D(1, 100, 90);
  Num sx = 0, sy = 0, sz = 0;
  ProjectToScreen(2, 1, -4, sx, sy, sz);
  EXPECT_NEAR(sx, 440.0, 1e-3);
  EXPECT_NEAR(sy, 180.0, 1e-3);
  // Depth of eye distance 4 for near 1, far 100: ((f + n) / (f - n) - 2fn / ((f - n) 4) + 1) / 2.
  const double depth = ((101.0 / 99.0) - 200.0 / (99.0 * 4.0) + 1.0) / 2.0;
  EXPECT_NEAR(sz, depth, 1e-5);

  Num ex = -7, ey = -7, ez = -7;
  ProjectToScreen(3, 3, 0, ex, ey, ez);  // in the eye plane: w = 0
  EXPECT_EQ(ex, -7);
  EXPECT_EQ(ey, -7);
  EXPECT_EQ(ez, -7);

  Num x = 0, y = 0, z = 0;
  UnprojectFromScreen(sx, sy, sz, x, y, z);
  const double rowHeight = 2.0 * 4.0 / 480.0;  // world height of one pixel row at distance 4
  EXPECT_NEAR(x, 2.0, 1e-3);
  EXPECT_NEAR(y, 1.0, rowHeight + 1e-4) << "within one pixel row";
  EXPECT_NEAR(z, -4.0, 1e-3);

  Int ix = 0, iy = 0, iz = 5;
  ProjectToScreen(2, 1, -4, ix, iy, iz);
  EXPECT_NEAR(ix, 440, 1);
  EXPECT_NEAR(iy, 180, 1);
  EXPECT_EQ(iz, 0) << "depth below 1 truncates to 0";

  DrawPoint3D(2, 1, -4, 4, 0x00FF00);
  EXPECT_EQ(Pixel(440, 180), (Rgb{0, 255, 0}));
  EXPECT_EQ(Pixel(400, 180), (Rgb{0, 0, 0}));
}

TEST_F(Scene3D, OrthographicForFovAtMostZeroAndTheRotatedViewport) {
  Enter3D(2, 50, -1);
  const Matrix4 ortho = ReadMatrix(GL_PROJECTION_MATRIX);
  const float h = std::tan(1.0f / 2.0f * kPi / 180.0f) * 2.0f * 100.0f;
  const float aspect = 640.0f / 480.0f;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-aspect * h, aspect * h, -h, h, 2, 50);
  const Matrix4 expected = ReadMatrix(GL_PROJECTION_MATRIX);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  EXPECT_TRUE(SameMatrix(ortho, expected, 1e-4f));
  EXPECT_FLOAT_EQ(scene3d->cullingConeTangent, std::tan(1.553343f));

  vnt::engine->orientation = 1;
  vnt::Setup2DProjection(*vnt::engine, 10, 20, 100, 50);
  Enter3D(1, 100, 60);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 640 - 20 - 50 - 1);
  EXPECT_EQ(viewport[1], 480 - 100 - 10);
  EXPECT_EQ(viewport[2], 50);
  EXPECT_EQ(viewport[3], 100);
  // The projection turns a quarter: x of the view lands on y of the screen.
  const Matrix4 turned = ReadMatrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(turned.m[0], 0.0f, 1e-6f);
  EXPECT_LT(turned.m[1], 0.0f);
  vnt::engine->orientation = 0;
  vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
}

// ---------------------------------------------------------------- camera

// A cube of half size 1 at the origin whose faces have the colours of their
// outward directions, and marker cubes four units out on every axis.
const Rgb kFaceColours[6] = {{255, 0, 0}, {0, 255, 255}, {0, 255, 0}, {255, 0, 255}, {0, 0, 255}, {255, 255, 0}};
// +x, -x, +y, -y, +z, -z

void SolidCube(float cx, float cy, float cz, float half, const Rgb& colour) {
  glColor3ub(static_cast<GLubyte>(colour[0]), static_cast<GLubyte>(colour[1]), static_cast<GLubyte>(colour[2]));
  glPushMatrix();
  glTranslatef(cx, cy, cz);
  glScalef(half, half, half);
  glBegin(GL_QUADS);
  for (int face = 0; face < 6; ++face) {
    const int axis = face / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : kCorners) {
      float p[3];
      p[axis] = face % 2 == 0 ? 1.0f : -1.0f;
      p[u] = c[0];
      p[v] = c[1];
      glVertex3fv(p);
    }
  }
  glEnd();
  glPopMatrix();
}

void Cube(float cx, float cy, float cz, float half) {
  glBegin(GL_QUADS);
  for (int face = 0; face < 6; ++face) {
    const int axis = face / 2;
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    glColor3ub(static_cast<GLubyte>(kFaceColours[face][0]), static_cast<GLubyte>(kFaceColours[face][1]),
               static_cast<GLubyte>(kFaceColours[face][2]));
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : kCorners) {
      float p[3];
      p[axis] = sign * half;
      p[u] = c[0] * half;
      p[v] = c[1] * half;
      glVertex3f(cx + p[0], cy + p[1], cz + p[2]);
    }
  }
  glEnd();
}

TEST_F(Scene3D, CameraPlacementShowsTheExpectedFaces) {
  struct Case {
    const char* name;
    float eye[3];
    float up[3];
    int centreFace;  // the face seen at the screen centre
    int leftMarker;  // the marker cube seen left of the centre, by direction
  };
  const Case cases[] = {
      {"from +z", {0, 0, 10}, {0, 1, 0}, 4, 1},
      {"from +x", {10, 0, 0}, {0, 1, 0}, 0, 4},
      {"from above, up -z", {0, 10, 0}, {0, 0, -1}, 2, 1},
  };
  for (const Case& c : cases) {
    vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
    vnt::ClearToColor(*vnt::engine, 0);
    Enter3D(1, 100, 90);
    SetCameraUp(c.up[0], c.up[1], c.up[2]);
    SetCamera(c.eye[0], c.eye[1], c.eye[2], 0, 0, 0);
    Cube(0, 0, 0, 1);
    // Markers on the two axes across the view, each in its direction's colour.
    const int viewAxis = c.centreFace / 2;
    for (int direction = 0; direction < 6; ++direction) {
      if (direction / 2 == viewAxis) continue;
      float p[3] = {0, 0, 0};
      p[direction / 2] = direction % 2 == 0 ? 4.0f : -4.0f;
      SolidCube(p[0], p[1], p[2], 0.5f, kFaceColours[direction]);
    }
    EXPECT_EQ(Pixel(320, 240), kFaceColours[c.centreFace]) << c.name;
    // Four units left of the axis at distance 9.5: about 320 - 320 * (4 / 9.5) / (4 / 3) = 219.
    EXPECT_EQ(Pixel(219, 240), kFaceColours[c.leftMarker]) << c.name << ": the marker left of the centre";
  }
}

// ---------------------------------------------------------------- lights

TEST_F(Scene3D, DirectionalPointSpotAndHeadLights) {
  Enter3D(1, 100, 90);
  WhiteMaterial();
  // Directional light shining along -z: a square facing it is fully lit, one
  // turned 60 degrees gets cos 60 = half.
  SetLight(0, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 180);
  SetTranslation(-2, 0, -6);
  PlacedSquare(0.5f);
  SetTranslation(2, 0, -6);
  AddRotation(60, 0, 1, 0);
  PlacedSquare(0.5f);
  EXPECT_TRUE(Near(Pixel(320 - 80, 240), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(320 + 80, 240), {128, 128, 128}));
  SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);

  // A point light two units in front of a square: full at the foot of the
  // light, cos 45 two units to the side (small squares: lighting is per vertex).
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 100, 90);
  WhiteMaterial();
  SetLight(1, 0xFFFFFF, 0, 0, -3, 0, 0, 0, 120);
  Square(0, 0, -5, 0.03f);
  Square(2, 0, -5, 0.03f);
  EXPECT_TRUE(Near(Pixel(320, 240), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(320 + 96, 240), {180, 180, 180}));  // 255 cos 45; x = 2 at distance 5 is 96 px
  SetLight(1, 0, 0, 0, 0, 0, 0, 0, 0);

  // A spot from the eye along -z with a 20 degree cone: the centre inside, a
  // point 38.7 degrees off the axis outside.
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 100, 90);
  WhiteMaterial();
  SetLight(2, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 20);
  Square(0, 0, -5, 0.05f);
  Square(4, 0, -5, 0.05f);
  EXPECT_TRUE(Near(Pixel(320, 240), {255, 255, 255}));
  EXPECT_EQ(Pixel(320 + 192, 240), (Rgb{0, 0, 0}));
  SetLight(2, 0, 0, 0, 0, 0, 0, 0, 0);

  // All six zero with cut-off 45: a head-light, not a spot: far off the axis still lit.
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 100, 90);
  WhiteMaterial();
  SetLight(3, 0x0000FF, 0, 0, 0, 0, 0, 0, 45);
  Square(6, 0, -5, 0.05f);
  EXPECT_TRUE(Near(Pixel(320 + 288, 240), {255, 0, 0}));
}

TEST_F(Scene3D, LightMaskCutOffZeroAndNumbering) {
  Enter3D(1, 100, 90);
  WhiteMaterial();
  SetLight(0, 0x0000FF, 0, 0, 0, 0, 0, -1, 180);
  SetLight(1, 0x00FF00, 0, 0, 0, 0, 0, -1, 180);
  Square(0, 0, -5, 1);
  EXPECT_TRUE(Near(Pixel(320, 240), {255, 255, 0}));
  EXPECT_EQ(scene3d->lightMask, 0x03);

  SetLight(0, 0x0000FF, 0, 0, 0, 0, 0, -1, 0);
  Square(0, 0, -4, 1);
  EXPECT_TRUE(Near(Pixel(320, 240), {0, 255, 0})) << "light 0 off, light 1 still on";
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

  SetLight(1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(scene3d->lightMask, 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "an empty mask switches lighting off";
  glColor3f(0.5f, 0.5f, 0.5f);
  Square(0, 0, -3, 1);
  EXPECT_TRUE(Near(Pixel(320, 240), {128, 128, 128})) << "unlit: the plain colour";

  SetLight(11, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 180);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT3)) << "light 11 is light 3";
  EXPECT_EQ(scene3d->lightMask, 0x08);
  SetLight(3, 0, 0, 0, 0, 0, 0, 0, 0);

  Enter3D(1, 100, 90);
  EXPECT_EQ(scene3d->lightMask, 0) << "Enter3D clears the mask";
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// ---------------------------------------------------------------- fog

TEST_F(Scene3D, LinearAndExponentialFog) {
  Enter3D(1, 101, 90);
  glColor3f(1, 1, 1);
  SetFog(0xFF0000, 0, 0, 0);  // blue; start and end become near and far
  Square(0, 0, -51, 2);       // halfway: fog factor (101 - 51) / (101 - 1) = 0.5
  EXPECT_TRUE(Near(Pixel(320, 240), {128, 128, 255}, 2));

  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 101, 90);
  glColor3f(1, 1, 1);
  SetFog(0x000000, 1, 0.02, 0);
  Square(0, 0, -30, 2);
  const int expected = static_cast<int>(std::lround(255.0 * std::exp(-0.02 * 30.0)));
  EXPECT_TRUE(Near(Pixel(320, 240), {expected, expected, expected}, 2));

  SetFog(-1, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  Square(0, 0, -20, 2);
  EXPECT_EQ(Pixel(320, 240), (Rgb{255, 255, 255}));
}

// ---------------------------------------------------------------- frustum

TEST_F(Scene3D, SphereInFrustum) {
  Enter3D(1, 100, 90);
  EXPECT_TRUE(vnt::SphereInFrustum(*scene3d, 0, 0, -10, 1));
  EXPECT_FALSE(vnt::SphereInFrustum(*scene3d, 0, 0, 10, 1)) << "behind the camera";
  EXPECT_FALSE(vnt::SphereInFrustum(*scene3d, 0, 0, -200, 1)) << "beyond far";
  EXPECT_TRUE(vnt::SphereInFrustum(*scene3d, 0, 0, -100.5f, 1)) << "reaching over the far plane";

  // Left of the left plane by exactly the radius: inside; a hair smaller: outside.
  const float* left = scene3d->frustum[1];
  const float p[3] = {-30.0f, 0.0f, -10.0f};
  const float distance = left[0] * p[0] + left[1] * p[1] + left[2] * p[2] + left[3];
  ASSERT_LT(distance, 0.0f);
  EXPECT_TRUE(vnt::SphereInFrustum(*scene3d, p[0], p[1], p[2], -distance));
  EXPECT_FALSE(vnt::SphereInFrustum(*scene3d, p[0], p[1], p[2], std::nextafter(-distance, 0.0f)));

  // A camera looking at its own eye gives planes without direction, not NaN.
  SetCamera(1, 2, 3, 1, 2, 3);
  for (const auto& plane : scene3d->frustum)
    for (float k : plane) EXPECT_FALSE(std::isnan(k));
}

// ---------------------------------------------------------------- shadows

struct ShadowVertex {  // positions with other data between them, as objects keep them
  float position[3];
  float extra[2];
};

// A white floor at z = -10, then the shadow volume of a triangle at z = -5
// lit from (0, 0, -1), seen from the default camera.
void DrawFloorAndShadow(bool openPass) {
  Enter3D(1, 100, 90);
  glColor3f(1, 1, 1);
  Square(0, 0, -10, 20);
  if (openPass) SetLight(-3, 0, 0, 0, -1, 0, 0, 0, 1);
  static const ShadowVertex kTriangle[3] = {{{-1, -1, -5}, {9, 9}}, {{1, -1, -5}, {9, 9}}, {{0, 1, -5}, {9, 9}}};
  static const uint8_t kFacesLight[1] = {1};
  static const uint8_t kSilhouette[3] = {1, 1, 1};
  vnt::ShadowVolumeInput input;
  input.positions = &kTriangle[0].position[0];
  input.stride = sizeof(ShadowVertex);
  input.triangleCount = 1;
  input.facesLight = kFacesLight;
  input.silhouetteEdges = kSilhouette;
  const float light[3] = {0, 0, -1};
  vnt::DrawShadowVolume(*scene3d, input, light, true);
}

TEST_F(Scene3D, ShadowPassDarkensTheFootprintOnly) {
  DrawFloorAndShadow(true);
  EXPECT_TRUE(scene3d->shadowPassOpen);
  EXPECT_EQ(scene3d->shadingLightMode, 3);
  EXPECT_NE(StencilAt(320, 240), 0) << "the footprint is counted in the stencil buffer";
  SetLight(-3, 0, 0, 0, -1, 0, 0, 0, 0);
  EXPECT_FALSE(scene3d->shadowPassOpen);
  EXPECT_TRUE(Near(Pixel(320, 240), {128, 128, 128}, 1)) << "inside the footprint: half as bright";
  EXPECT_TRUE(Near(Pixel(320, 240 + 40), {128, 128, 128}, 1)) << "towards the footprint's lower edge";
  // (5, 5, -10) is outside the footprint (-2.25..2.25 at the floor).
  EXPECT_EQ(Pixel(440, 120), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(20, 20), (Rgb{255, 255, 255}));
  EXPECT_TRUE(StencilClear());
}

TEST_F(Scene3D, EveryClosingPathEndsThePass) {
  const std::vector<std::pair<const char*, std::function<void()>>> paths = {
      {"SetLight(-3, cut-off 0)", [] { SetLight(-3, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {"ClearDepthBuffer", [] { ClearDepthBuffer(); }},
      {"Enter3D", [] { Enter3D(1, 100, 90); }},
      {"SetViewport", [] { SetViewport(0, 0, 640, 480); }},
      {"PresentFrame", [] { PresentFrame(); }},
  };
  for (const auto& [name, close] : paths) {
    vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
    vnt::ClearToColor(*vnt::engine, 0);
    DrawFloorAndShadow(true);
    ASSERT_TRUE(scene3d->shadowPassOpen) << name;
    close();
    EXPECT_FALSE(scene3d->shadowPassOpen) << name;
    EXPECT_TRUE(StencilClear()) << name;
    GLboolean colourWrites[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
    EXPECT_TRUE(colourWrites[0] && colourWrites[1] && colourWrites[2]) << name;
    if (std::string(name) != "PresentFrame") {
      EXPECT_TRUE(Near(Pixel(320, 240), {128, 128, 128}, 1)) << name;
    }
  }
}

// A window wider than 3000 pixels, made for this suite alone.
class WideScreenShadow : public Scene3D {
 protected:
  static void SetUpTestSuite() { StartScene(3200, 120); }
};

TEST_F(WideScreenShadow, CoversTheWholeWindow) {
  ASSERT_EQ(vnt::engine->width, 3200);
  Enter3D(1, 100, 90);
  glColor3f(1, 1, 1);
  // A floor across the whole width, then a pass that marks every pixel.
  Square(0, 0, -10, 400);
  SetLight(-3, 0, 0, 0, 0, 0, 0, 0, 1);
  Square(0, 0, -5, 400);  // the open pass inverts the stencil wherever it lands
  SetLight(-3, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(Near(Pixel(100, 60), {128, 128, 128}, 1));
  EXPECT_TRUE(Near(Pixel(3150, 60), {128, 128, 128}, 1)) << "past x = 3000 as well";
}

// ---------------------------------------------------------------- debug drawing and text

TEST_F(Scene3D, DebugLinesAndPointsWithClampedSizes) {
  Enter3D(1, 100, 90);
  DrawLine3D(-2, 0, -5, 2, 0, -5, -3, 0x0000FF);  // width below 1: drawn 1 wide
  EXPECT_TRUE(AnyPixelIs({320}, {239, 240}, {255, 0, 0}, At));
  EXPECT_EQ(Pixel(320, 243), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(320, 236), (Rgb{0, 0, 0}));
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f) << "width back to 1";
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));

  DrawPoint3D(0, 2, -5, 0, 0x00FF00);  // size 0 drawn as 1
  EXPECT_TRUE(AnyPixelIs({319, 320}, {143, 144}, {0, 255, 0}, At));

  GLfloat range[2];
  glGetFloatv(GL_POINT_SIZE_RANGE, range);
  DrawPoint3D(0, -2, -5, 100000, 0xFF0000);  // clamped to 512, or the driver's largest
  const int radius = static_cast<int>(std::min(512.0f, range[1]) / 2) - 4;
  EXPECT_TRUE(Near(Pixel(320 + radius, 240 + 96), {0, 0, 255}, 0)) << "a point " << radius * 2 << " wide";
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 1.0f);
}

TEST_F(Scene3D, DebugSpheresAndBoxesAreWireframes) {
  Enter3D(1, 100, 90);
  const float centre[3] = {0, 0, -10};
  vnt::DrawDebugSphere(*scene3d, centre, 2, 0x00FFFF, 1);
  // An icosahedron corner, (0.850651, 0.525731, 0) x 2, where five edges meet;
  // at distance 10 a world unit is 24 pixels.
  std::vector<int> xs, ys;
  for (int d = -1; d <= 1; ++d) {
    xs.push_back(320 + 41 + d);
    ys.push_back(240 - 25 + d);
  }
  EXPECT_TRUE(AnyPixelIs(xs, ys, {255, 255, 0}, At)) << "a corner of the wire sphere";
  EXPECT_EQ(Pixel(320 + 80, 240), (Rgb{0, 0, 0})) << "outside the sphere";
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 100, 90);
  const float axisX[3] = {3, 0, 0}, axisY[3] = {0, 1, 0}, axisZ[3] = {0, 0, 1};
  vnt::DrawDebugBox(*scene3d, centre, axisX, axisY, axisZ, 0xFF00FF, 1);
  // The front face at distance 9: its top edge at 240 - 24 * 10 / 9 = 213.3,
  // its right edge at 320 + 3 * 24 * 10 / 9 = 400.
  EXPECT_TRUE(AnyPixelIs({330}, {212, 213, 214}, {255, 0, 255}, At)) << "top edge";
  EXPECT_TRUE(AnyPixelIs({399, 400, 401}, {250}, {255, 0, 255}, At)) << "right edge";
  EXPECT_EQ(Pixel(330, 240), (Rgb{0, 0, 0})) << "a wireframe: the inside stays empty";
}

TEST_F(Scene3D, AxesAndLightMarkersInDebugMode) {
  Enter3D(1, 1000, 90);
  DrawAxes(0, 0, -100);  // 20 units long at distance 100: 48 pixels
  EXPECT_TRUE(AnyPixelIs({344}, {239, 240}, {255, 0, 0}, At)) << "x axis red";
  EXPECT_TRUE(AnyPixelIs({319, 320}, {216}, {0, 255, 0}, At)) << "y axis green";

  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 1000, 90);
  SetLight(4, 0xFFFFFF, 0, 0, -50, 0, 0, -1, 30);
  EXPECT_EQ(Pixel(320, 240), (Rgb{0, 0, 0})) << "no marker without debug mode";
  ProjectSettings.debugMode = 1;
  SetLight(4, 0xFFFFFF, 0, 0, -50, 0, 0, -1, 30);
  EXPECT_EQ(Pixel(320, 240), (Rgb{0xFF, 0xC8, 0x80})) << "the light's marker";
  SetLight(5, 0xFFFFFF, 30, 0, -50, 0, 1, 0, 30);  // spot pointing up: a line above it
  EXPECT_EQ(Pixel(320 + 144, 240 - 100), (Rgb{0xE1, 0xAA, 0x6C})) << "the spot's direction";
  SetLight(4, 0, 0, 0, 0, 0, 0, 0, 0);
  SetLight(5, 0, 0, 0, 0, 0, 0, 0, 0);
}

TEST_F(Scene3D, TextInTheSceneFacesTheCameraOrSitsOnTheScreen) {
  vnt::InstallDefaultFont();
  // The reference: "AB" printed in 2D with its cells' top-left at (312, 232).
  PrintText("AB", 312, 232);
  std::vector<Rgb> reference;
  for (int y = 228; y < 244; ++y)
    for (int x = 306; x < 334; ++x) reference.push_back(Pixel(x, y));

  // Size 1 at distance 240 with fov 90: one world unit is one pixel, so each
  // glyph is 8 x 8, the string centred on the point and standing on it.
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 1000, 90);
  PrintText3D("AB", 0, 0, -240, 1);
  int mismatches = 0;
  size_t i = 0;
  for (int y = 228; y < 244; ++y)
    for (int x = 306; x < 334; ++x) mismatches += Pixel(x, y) != reference[i++];
  EXPECT_LE(mismatches, 2) << "billboard glyphs match the 2D glyphs";

  // Size 0: the text on the screen, centred over the projected point.
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 1000, 90);
  PrintText3D("AB", 0, 0, -5, 0);
  mismatches = 0;
  i = 0;
  for (int y = 228; y < 244; ++y)
    for (int x = 306; x < 334; ++x) mismatches += Pixel(x, y) != reference[i++];
  EXPECT_EQ(mismatches, 0) << "screen text matches the 2D text";

  // Size 0 in the eye plane: nothing drawn; culling and lighting as they were.
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 1000, 90);
  SetCulling(1);
  SetLight(0, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 180);
  PrintText3D("AB", 0, 0, 0, 0);
  EXPECT_TRUE(AllBlack());
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

TEST_F(Scene3D, SwitchesAndNormalMode) {
  struct Case {
    Num mode;
    Int stored;
  };
  for (const Case c : {Case{0, 0}, Case{4, 1}, Case{-1, 2}, Case{-5, 1}, Case{2, 2}}) {
    SetNormalMode(c.mode);
    EXPECT_EQ(scene3d->normalMode, c.stored) << c.mode;
  }
  SetTextureOffset(0.25, -0.5);
  EXPECT_FLOAT_EQ(scene3d->textureOffset[0], 0.25f);
  SetSphereMapping(1);
  EXPECT_TRUE(scene3d->sphereMapping);
  SetTextureMipmapping(2.9);
  EXPECT_EQ(scene3d->mipmapVariant, 1);
  SetObjectTextures(3, 4);
  EXPECT_EQ(scene3d->objectTextures[1], 4);
  ResetObjectTextures();
  EXPECT_EQ(scene3d->objectTextures[0], -1);
  EXPECT_EQ(scene3d->mipmapVariant, 0);
  SetCulling(-4);
  EXPECT_EQ(scene3d->cullingMode, -1);
  GLint front = 0;
  glGetIntegerv(GL_FRONT_FACE, &front);
  EXPECT_EQ(front, GL_CCW);
  SetCulling(2);
  glGetIntegerv(GL_FRONT_FACE, &front);
  EXPECT_EQ(front, GL_CW);
  Enter3D(1, 100, 90);
  EXPECT_EQ(scene3d->cullingMode, 0);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(scene3d->sphereMapping);
  EXPECT_FLOAT_EQ(scene3d->textureOffset[0], 0.0f);
}

}  // namespace
