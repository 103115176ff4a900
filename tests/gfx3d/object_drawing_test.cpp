// Objects built and drawn for real, read back from a headless context: the
// camera at (0, 0, 10) with a 60 degree view, so x = +-2 at z = 0 lies 83
// pixels from the centre. Expected values are worked out by hand or from the
// test's own data, never from the drawer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"
#include "support/ddd_writer.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"
#include "support/object_builders.h"

namespace {

using Rgb = std::array<int, 3>;
using vnt::scene3d;

// Half the 480-row screen height over the half-height the view spans at distance 10 (10 × tan 30°
// ≈ 5.77 units), so about 41.6 pixels per world unit in the plane z = 0.
constexpr double kPixelsPerUnit = 240.0 / (0.57735026919 * 10.0);  // at z = 0

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
  // Checks each channel in turn; the first channel that is off by more than `tolerance` fails the
  // whole triple, and the message shows both triples in full.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                           << "), expected (" << expected[0] << ", " << expected[1] << ", "
                                           << expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Screen position of a point in the plane z = `z`, seen by the test camera.
int ScreenX(double x, double z = 0) { return static_cast<int>(std::lround(320 + x * 240.0 / (0.57735026919 * (10 - z)))); }
// Rows grow downward, so positive y gives a smaller row. The scale uses the distance 10 - z from
// the camera, so planes further back shrink: ScreenY(0.9, -3) = 240 - 0.9 × 240 / (0.57735 × 13) ≈
// 240 - 28.8, which rounds to 211.
int ScreenY(double y, double z = 0) { return static_cast<int>(std::lround(240 - y * 240.0 / (0.57735026919 * (10 - z)))); }

using vnt::test::AddSquare;
using vnt::test::BuildCube;
using vnt::test::BuildSquare;

class ObjectDrawing : public vnt::test::GLSceneTest {
 protected:
  // Each test starts with objects 0 to 31 empty, every fixed light off, the ambient at 0.2, normal
  // mode 2, no object textures, no texture offset, no sphere mapping and the test camera.
  void SetUp() override {
    GLEngineTest::SetUp();
    for (int n = 0; n < 32; ++n) vnt::ClearObject(n);
    for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    // The lighting test's expected grey counts on this 0.2 ambient, so it is set explicitly here
    // and not left to earlier tests.
    static const GLfloat kDefaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kDefaultAmbient);
    SetNormalMode(2);
    ResetObjectTextures();
    SetTextureOffset(0, 0);
    SetSphereMapping(0);
    Camera();
  }
  // Sets the 3D projection and puts the eye at (0, 0, 10) looking at the origin. The tests call it
  // again after each 2D setup or clear, before they draw in 3D.
  static void Camera() {
    Enter3D(1, 100, 60);
    SetCamera(0, 0, 10, 0, 0, 0);
  }
  // The screen x of the left and right ends of the coloured run on a row.
  static std::pair<int, int> Span(int y, const Rgb& background = {0, 0, 0}) {
    // Both ends stay -1 when the row holds only background. `right` is the last coloured column,
    // so any gap inside the run still counts as covered.
    int left = -1, right = -1;
    for (int x = 0; x < 640; ++x) {
      if (Pixel(x, y) != background) {
        if (left < 0) left = x;
        right = x;
      }
    }
    return {left, right};
  }
  static std::vector<float> Row(Int n, Int triangle, Int corner) {
    DynArray<Num> out;
    GetObjectTriangle(n, 0, triangle, out);
    std::vector<float> row;
    // Copies the nine values of one corner. In the tests below, column 0 is x, column 4 is v,
    // column 5 is the packed colour, and columns 6 to 8 are the normal.
    for (int k = 0; k < 9; ++k) row.push_back(static_cast<float>(out.At(corner, k)));
    return row;
  }
};

// ---------------------------------------------------------------- building

TEST_F(ObjectDrawing, BuiltStripsAndFansAndTheirNormals) {
  StartObject(1);
  NewStrip();
  // Five strip vertices: x = 0..4, y alternating 0 and 1, u = 0.1 i and v = 0.2 i, all coloured
  // 0x0000FF.
  for (int i = 0; i < 5; ++i) AddVertex(i, i % 2, 0, 0.1 * i, 0.2 * i, 0x0000FF);
  // The marker vertex adds no corner of its own: the fan triangles checked below use only x = 10
  // to 13.
  AddVertex(0, 0, 0, 0, 0, -3);  // a fan starts
  for (int i = 0; i < 4; ++i) AddVertex(10 + i, i * i, 0, 0, 0, 0x00FF00);
  // The normal mode is set after the vertices and before FinishObject, and the zero normals
  // checked below follow it.
  SetNormalMode(0);
  FinishObject();
  // Five strip vertices make three triangles and four fan vertices make two, so five in all.
  ASSERT_EQ(GetObjectTriangleCount(1), 5);
  // Strip a..e: (a, b, c), (c, b, d), (c, d, e); fan: (a, b, c), (a, c, d).
  const float expectedX[5][3] = {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {10, 11, 12}, {10, 12, 13}};
  for (int t = 0; t < 5; ++t)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Row(1, t, c)[0], expectedX[t][c]) << t << "," << c;
  // Corner 1 of triangle 0 is the strip's second vertex (i = 1), added with v = 0.2.
  EXPECT_FLOAT_EQ(Row(1, 0, 1)[4], -0.2f) << "v is stored negated";
  // 0x0000FF packs to 255 and 0x00FF00 to 65280; both are stored as plain numbers.
  EXPECT_EQ(Row(1, 0, 1)[5], 255.0f) << "packed colour";
  EXPECT_EQ(Row(1, 3, 0)[5], 65280.0f);
  EXPECT_EQ(Row(1, 0, 0)[8], 0.0f) << "mode 0 keeps zero normals";
  // Triangle 5 is past the last one, yet the result still comes back shaped 3 by 9.
  DynArray<Num> beyond;
  GetObjectTriangle(1, 0, 5, beyond);
  EXPECT_EQ(beyond.dim1, 3);
  EXPECT_EQ(beyond.dim2, 9);
  // Object 4096 is outside the table; the test expects a first value of zero.
  GetObjectTriangle(4096, 0, 0, beyond);
  EXPECT_EQ(beyond.At(0, 0), 0.0);

  // Two faces at 90 degrees along the z axis edge: smooth shares (0.707, 0.707, 0), flat keeps each.
  auto twoFaces = [](Num mode) {
    // The mode is set before StartObject, so each rebuild of object 2 follows it.
    SetNormalMode(mode);
    StartObject(2);
    // The first triangle lies in the plane y = 0 and the second in x = 0. They share the corners
    // (0, 0, 0) and (0, 0, -1).
    AddVertex(0, 0, 0, 0, 0, 0xFFFFFF);  // face in the plane y = 0 facing +y... and x = 0 facing +x
    AddVertex(0, 0, -1, 0, 0, 0xFFFFFF);
    AddVertex(-1, 0, 0, 0, 0, 0xFFFFFF);
    AddVertex(0, 0, 0, 0, 0, 0xFFFFFF);
    AddVertex(0, -1, 0, 0, 0, 0xFFFFFF);
    AddVertex(0, 0, -1, 0, 0, 0xFFFFFF);
    FinishObject();
  };
  // Mode 2 averages the two face normals (0, 1, 0) and (1, 0, 0) at the shared corner. Normalised,
  // that gives (0.7071, 0.7071, 0).
  twoFaces(2);
  std::vector<float> corner = Row(2, 0, 0);
  EXPECT_NEAR(corner[6], 0.7071f, 1e-4);
  EXPECT_NEAR(corner[7], 0.7071f, 1e-4);
  EXPECT_NEAR(corner[8], 0.0f, 1e-6);
  twoFaces(1);
  EXPECT_NEAR(Row(2, 0, 0)[7], 1.0f, 1e-6) << "flat: the first face's own normal";
  EXPECT_NEAR(Row(2, 1, 0)[6], 1.0f, 1e-6) << "flat: the second face's own normal";

  // Far from the origin the position key is coarse: vertices 0.4 apart keep their own normals.
  SetNormalMode(2);
  StartObject(3);
  // (0, 0, 100) and (0.4, 0, 100) lie on different faces, 0.4 apart. If they were merged, their
  // normals would average and neither exact ±1 below would hold.
  AddVertex(0, 0, 100, 0, 0, 0xFFFFFF);
  AddVertex(1, 0, 100, 0, 0, 0xFFFFFF);
  AddVertex(0, 1, 100, 0, 0, 0xFFFFFF);  // facing +z
  AddVertex(0.4, 0, 100, 0, 0, 0xFFFFFF);
  AddVertex(0.4, 1, 100, 0, 0, 0xFFFFFF);
  AddVertex(0.4, 0, 99, 0, 0, 0xFFFFFF);  // facing -x
  FinishObject();
  EXPECT_NEAR(Row(3, 0, 0)[8], 1.0f, 1e-6);
  EXPECT_NEAR(Row(3, 1, 0)[6], -1.0f, 1e-6);

  StartObject(4);
  AddVertex(0, 0, 0, 0, 0, 0xFFFFFF);
  AddVertex(1, 0, 0, 0, 0, 0xFFFFFF);
  FinishObject();
  // Two vertices make no triangle, so the number is left unused and has no meshes.
  EXPECT_EQ(scene3d->objects[4].inUse, 0) << "two vertices are not an object";
  EXPECT_TRUE(scene3d->objects[4].meshes.empty());
  // After FinishObject no object is being built, so this vertex, the strip marker and the second
  // FinishObject change nothing.
  AddVertex(1, 1, 1, 0, 0, 0);  // nothing is being built: ignored
  NewStrip();
  FinishObject();
  EXPECT_TRUE(scene3d->objects[4].meshes.empty());
}

// ---------------------------------------------------------------- key frames

// Frames of a unit square moving 0.5 per frame along x; frame `far` sits far away.
std::vector<uint8_t> MovingSquare(int frames, int far = -1) {
  vnt::test::DddWriter w;
  // The header is the magic, version 2.0, the frame count, one colour and six vertices per frame,
  // in the same order as the other file's triangle fixture.
  w.Put(vnt::test::kDddMagic).Put(2.0).Put<int32_t>(frames).Put<int32_t>(1).Put<int32_t>(6);
  w.Put<uint32_t>(0x00FFFFFF);
  // The u and v pairs of all six vertices are zero.
  for (int i = 0; i < 12; ++i) w.Put(0.0f);
  // Two triangles cover the unit square centred on the origin: (-0.5, -0.5), (0.5, -0.5), (0.5,
  // 0.5) and (-0.5, -0.5), (0.5, 0.5), (-0.5, 0.5).
  const float square[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int f = 0; f < frames; ++f) {
    w.Put<int32_t>(6);
    const float dx = f == far ? 1000.0f : 0.5f * static_cast<float>(f);
    // Each vertex is x, y, z, then a byte for the normal-table index and a byte for the colour
    // index, both 0 here.
    for (const auto& c : square) w.Put(c[0] + dx).Put(c[1]).Put(0.0f).Byte(0).Byte(0);
  }
  return w.bytes;
}

TEST_F(ObjectDrawing, KeyFramesBlendAndClamp) {
  // With 11 frames, frame f is centred at x = 0.5 f, so frame 10 is at x = 5.
  LoadObject(File("moving.ddd", MovingSquare(11)).c_str(), 5);
  // Object 6 is the same, except that frame 7 is moved to x = 1000.
  LoadObject(File("far.ddd", MovingSquare(11, 7)).c_str(), 6);
  struct Case {
    const char* name;
    Int object, a, b;
    Num t;
    Int interpolate;
    double position;  // in frames
  };
  // The expected positions follow from the cases: from 10 to 0 at t 0.25 gives 10 + 0.25 × (0 -
  // 10) = 7.5 frames, so x = 3.75. With interpolation off, weights 0 and 1 pick the first or
  // second frame. Frames outside 0..10 are expected to clamp, and t of 1.25, -0.25 and NaN to act
  // as 0.25, 0.25 and 0. The last case checks that frame 7's far position does not stop frame 3
  // from being drawn.
  const Case cases[] = {
      {"0 to 10 at 0.25", 5, 0, 10, 0.25, 1, 2.5},
      {"10 to 0 at 0.25", 5, 10, 0, 0.25, 1, 7.5},
      {"10 to 0 at 0.5", 5, 10, 0, 0.5, 1, 5},
      {"3 and 7, weight 0", 5, 3, 7, 0, 0, 3},
      {"3 and 7, weight 1", 5, 3, 7, 1, 0, 7},
      {"t 1.25 as 0.25", 5, 0, 10, 1.25, 1, 2.5},
      {"t -0.25 as 0.25", 5, 0, 10, -0.25, 1, 2.5},
      {"frame 99 as the last", 5, 99, 99, 0, 0, 10},
      {"negative frame as the first", 5, -4, -4, 0, 0, 0},
      {"NaN t as 0", 5, 0, 10, std::nan(""), 1, 0},
      {"frame 7 off screen, frame 3 drawn", 6, 3, 7, 0, 0, 3},
  };
  for (const Case& c : cases) {
    // Each case starts from a 2D setup and a black clear, so no earlier case's pixels or depth
    // remain.
    vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    DrawObjectAnimated(c.object, c.a, c.b, c.t, c.interpolate);
    // Row 240 is the screen's middle row, which is the line y = 0 through the square.
    const auto [left, right] = Span(240);
    ASSERT_GE(left, 0) << c.name << ": nothing drawn";
    // Because `right` is inclusive, (left + right + 1) / 2 is the middle of the run. Taking off
    // 320 and dividing by pixels per unit gives world x. A position of 2.5 frames is x = 1.25,
    // which is about 52 pixels right of centre.
    const double centre = ((left + right + 1) / 2.0 - 320.0) / kPixelsPerUnit;
    // The tolerance of 0.03 units is about 1.25 pixels.
    EXPECT_NEAR(centre, 0.5 * c.position, 0.03) << c.name;
  }
  // Entirely behind the camera: nothing.
  vnt::ClearToColor(*vnt::engine, 0);
  // A translation to z = 20 puts the square behind the eye at z = 10.
  SetTranslation(0, 0, 20);
  DrawObject(5, 0);
  EXPECT_EQ(Span(240).first, -1);
}

// ---------------------------------------------------------------- textures

TEST_F(ObjectDrawing, TexturesColoursAndOffsets) {
  // 16 x 16, quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
  vnt::test::TestImage quadrants = vnt::test::SolidImage(16, 16, 0, 0, 0);
  // Indexed [bottom][right]: image rows y ≥ 8 are the bottom half and columns x ≥ 8 the right
  // half.
  const Rgb quadrantColours[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};  // [bottom][right]
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Rgb& c = quadrantColours[y >= 8][x >= 8];
      quadrants.Set(x, y, static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
    }
  LoadSprite(File("quadrants.png", vnt::test::PngBytes(quadrants, 3)).c_str(), 10);
  LoadSprite(File("grey.png", vnt::test::PngBytes(vnt::test::SolidImage(16, 16, 128, 128, 128), 3)).c_str(), 11);
  // The square spans -2 to 2 in x and y, which is where `corners` reads.
  BuildSquare(7, 2, 0xFFFFFF);
  // Samples sit 20 pixels inside each corner, well clear of the square's edges and of the quadrant
  // borders 83 pixels in.
  const int inset = 20;
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  auto corners = [&]() {
    // In order: top-left, top-right, bottom-left, bottom-right. ScreenY(2) is the top row.
    return std::array<Rgb, 4>{Pixel(ScreenX(-2) + inset, ScreenY(2) + inset), Pixel(ScreenX(2) - inset, ScreenY(2) + inset),
                              Pixel(ScreenX(-2) + inset, ScreenY(-2) - inset),
                              Pixel(ScreenX(2) - inset, ScreenY(-2) - inset)};
  };
  // A second texture of -1 means none.
  SetObjectTextures(10, -1);
  DrawObject(7, 0);
  auto seen = corners();
  EXPECT_EQ(seen[0], red) << "(u, v) = (0, 0) at the top-left corner";
  EXPECT_EQ(seen[1], green);
  EXPECT_EQ(seen[2], blue);
  EXPECT_EQ(seen[3], white);

  // Each draw on a fresh depth buffer: the square lies where the last one did.
  vnt::ClearToColor(*vnt::engine, 0);
  Camera();
  // The second texture is a flat 128 grey. Over the white quadrant, multiplying gives 255 × 128 /
  // 255 = 128.
  SetObjectTextures(10, 11);
  DrawObject(7, 0);
  EXPECT_TRUE(Near(corners()[3], {128, 128, 128}, 2)) << "the second texture multiplies";

  vnt::ClearToColor(*vnt::engine, 0);
  Camera();
  SetObjectTextures(10, -1);
  // Half a texture width in u, with no v offset.
  SetTextureOffset(0.5, 0);
  DrawObject(7, 0);
  seen = corners();
  EXPECT_EQ(seen[0], green) << "an offset of half the width swaps left and right";
  EXPECT_EQ(seen[1], red);
  // Blended draws repeated: the offset does not pile up.
  LoadObject(File("moving.ddd", MovingSquare(2)).c_str(), 8);
  std::vector<std::array<Rgb, 4>> draws;
  for (int i = 0; i < 2; ++i) {
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    SetScale(4, 4, 1);
    DrawObjectAnimated(8, 0, 1, 0.5, 1);
    draws.push_back(corners());
  }
  // If the offset were added to the texture coordinates once more on each draw, the second draw
  // would sample elsewhere and its corners would differ.
  EXPECT_EQ(draws[0], draws[1]) << "a blended draw repeated shows the same";
  SetTextureOffset(0, 0);

  // Vertex colours without a texture.
  ResetObjectTextures();
  vnt::ClearToColor(*vnt::engine, 0);
  Camera();
  // Packed colours keep red in the low byte, so 0xFF0000 is blue (and 0x0000FF, used later, is
  // red).
  BuildSquare(9, 1, 0xFF0000);  // blue
  DrawObject(9, 0);
  EXPECT_EQ(Pixel(320, 240), blue);
}

// A sphere of radius 1.5 (12 stacks, 16 slices), u and v from its angles,
// as a triangle list; with `coloured`, a colour per stack. Frame 1 is the
// same sphere a tenth larger and turned about y.
void BuildSphere(Int n, bool coloured) {
  constexpr int kStacks = 12, kSlices = 16;
  StartObject(n);
  for (int stack = 0; stack < kStacks; ++stack)
    for (int slice = 0; slice < kSlices; ++slice) {
      double p[4][5];
      // The four corners of one grid cell, in the order stack/slice, next stack, next stack and
      // next slice, next slice.
      const int corners[4][2] = {{stack, slice}, {stack + 1, slice}, {stack + 1, slice + 1}, {stack, slice + 1}};
      for (int c = 0; c < 4; ++c) {
        // theta runs from 0 at the +y pole to pi at the -y pole; phi runs once around the y axis.
        const double theta = M_PI * corners[c][0] / kStacks, phi = 2 * M_PI * corners[c][1] / kSlices;
        p[c][0] = 1.5 * std::sin(theta) * std::cos(phi);
        p[c][1] = 1.5 * std::cos(theta);
        p[c][2] = 1.5 * std::sin(theta) * std::sin(phi);
        // u = slice / 16 and v = stack / 12, so both run from 0 to 1 across the grid.
        p[c][3] = static_cast<double>(corners[c][1]) / kSlices;
        p[c][4] = static_cast<double>(corners[c][0]) / kStacks;
      }
      // Each stack gets its own colour: stack 0 is 0x2040FF and stack 11 is 0x2040FF + 11 ×
      // 0x101000 = 0xD0F0FF.
      const Int colour = coloured ? 0x2040FF + stack * 0x101000 : 0xFFFFFF;
      // Two triangles per cell, (0, 2, 1) and (0, 3, 2). With 12 × 16 cells that makes 384
      // triangles, or 1152 corners.
      for (int i : {0, 2, 1, 0, 3, 2}) AddVertex(p[i][0], p[i][1], p[i][2], p[i][3], p[i][4], colour);
    }
  FinishObject();
  vnt::MeshObjectX& mesh = scene3d->objects[static_cast<size_t>(n)].meshes[0];
  // A copy of frame 0, whose build list is then scaled by 1.1 and turned 0.3 radians about y.
  vnt::Frame second = mesh.frames[0];
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  for (vnt::Vertex& v : second.build) {
    const float x = v.x, z = v.z;
    v.x = 1.1f * (c * x - s * z);
    v.y = 1.1f * v.y;
    v.z = 1.1f * (s * x + c * z);
  }
  mesh.frames.push_back(second);
  // Triangulating again makes the triangle list for the new second frame from its changed build
  // list.
  mesh.Triangulate();
}

// The whole back buffer, RGBA.
std::vector<uint8_t> Screen() {
  std::vector<uint8_t> pixels(640 * 480 * 4);
  // glReadPixels starts at the bottom-left pixel, so byte 0 of the result is the bottom-left
  // corner.
  glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

TEST_F(ObjectDrawing, IndexedDrawsMatchWholeTriangleLists) {
  vnt::test::TestImage checks = vnt::test::SolidImage(16, 16, 0, 0, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Texels alternate in 4 × 4 blocks between red-heavy and blue-heavy, and green rises by 16
      // per column.
      const bool odd = ((x / 4) + (y / 4)) % 2 == 1;
      checks.Set(x, y, odd ? 250 : 40, static_cast<uint8_t>(16 * x), odd ? 60 : 220);
    }
  LoadSprite(File("checks.png", vnt::test::PngBytes(checks, 3)).c_str(), 12);
  struct Case {
    const char* name;
    bool coloured;
    Int a, b;
    Num t;
    double offset;
    bool sphereMap;
  };
  const Case cases[] = {
      {"frame 0", false, 0, 0, 0, 0, false},
      {"frame 1", false, 1, 1, 0, 0, false},
      {"blended a third of the way", false, 0, 1, 0.33, 0, false},
      {"texture offset", false, 0, 0, 0, 0.3, false},
      {"blended with an offset", false, 1, 0, 0.6, 0.25, false},
      {"sphere mapping", false, 0, 0, 0, 0, true},
      {"vertex colours", true, 0, 0, 0, 0, false},
  };
  // The extension table is saved and restored afterwards, because removing glGenBuffersARB below
  // makes the drawer use client arrays.
  const vnt::GLExtensions saved = vnt::glExt;
  for (bool buffers : {true, false}) {
    if (!buffers) vnt::glExt.glGenBuffersARB = nullptr;
    for (const Case& c : cases) {
      // Object 30 draws indexed; object 31, the same sphere, is marked as a
      // mesh without an index and draws its whole triangle lists.
      BuildSphere(30, c.coloured);
      BuildSphere(31, c.coloured);
      vnt::scene3d->objects[31].meshes[0].sharingDone = true;
      std::vector<uint8_t> seen[2];
      // k = 0 draws object 30 (indexed) and k = 1 object 31 (whole lists) under identical state,
      // so their screens must match byte for byte.
      for (int k = 0; k < 2; ++k) {
        vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
        vnt::ClearToColor(*vnt::engine, 0x102030);
        Camera();
        SetLight(0, 0xFFFFFF, 0, 0, 0, 0.3, -0.5, -1, 180);
        SetObjectTextures(c.coloured ? -1 : 12, -1);
        SetTextureOffset(c.offset, c.offset / 2);
        SetSphereMapping(c.sphereMap ? 1 : 0);
        // The three copies sit at x = -2.5, 0 and 2.5, turned 0, 20 and 40 degrees about x.
        for (int copy = 0; copy < 3; ++copy) {  // the second and third draw reuse what the first made
          SetTranslation(-2.5 + 2.5 * copy, 0, 0);
          AddRotation(20.0 * copy, 1, 0, 0);
          DrawObjectAnimated(30 + k, c.a, c.b, c.t, 1);
        }
        // The light is switched off again so the next case starts unlit.
        SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);
        seen[k] = Screen();
      }
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
      const auto& mesh = vnt::scene3d->objects[30].meshes[0];
      EXPECT_FALSE(mesh.cornerIndex.empty()) << c.name << ": drawn indexed";
      // The grid has 13 × 17 = 221 distinct (stack, slice) points, far fewer than half of the 1152
      // corners (576).
      EXPECT_LT(mesh.frames[0].shared.size(), mesh.frames[0].triangles.size() / 2) << c.name;
      EXPECT_TRUE(vnt::scene3d->objects[31].meshes[0].cornerIndex.empty());
      size_t differing = 0, drawn = 0;  // drawn: not the background of the corner pixel
      for (size_t i = 0; i < seen[0].size(); i += 4) {
        differing += std::memcmp(&seen[0][i], &seen[1][i], 4) != 0;
        // `drawn` counts pixels whose RGB differs from byte 0, the bottom-left corner, which shows
        // the 0x102030 background.
        drawn += std::memcmp(&seen[0][i], &seen[0][0], 3) != 0;
      }
      EXPECT_GT(drawn, 20000u) << c.name << (buffers ? "" : ", client arrays");
      // At least 20000 pixels and fewer than half of the 307200 on screen, so the spheres are
      // drawn but do not fill the screen.
      EXPECT_LT(drawn, 640u * 480u / 2) << c.name;
      EXPECT_EQ(differing, 0u) << c.name << (buffers ? "" : ", client arrays");
    }
  }
  vnt::glExt = saved;

  // Triangle lists made again after an indexed draw (the first corners at the
  // pole moved apart from the corners they shared): the next draw indexes and
  // uploads the new lists, as a sphere never drawn before does.
  BuildSphere(30, false);
  BuildSphere(32, false);
  // The first eight build vertices are the first cell's six corners and the next cell's first two,
  // all in the top two stacks. They move 0.6 in x in both frames, away from vertices they shared
  // positions with, and the lists are made again.
  auto moveApart = [](Int n) {
    vnt::MeshObjectX& mesh = vnt::scene3d->objects[static_cast<size_t>(n)].meshes[0];
    for (vnt::Frame& frame : mesh.frames) {
      for (vnt::Vertex& v : frame.build) {
        if (&v - frame.build.data() < 8 && v.y > 1.0f) v.x += 0.6f;  // the pole's first corners, out to the side
      }
    }
    mesh.Triangulate();
  };
  std::vector<uint8_t> seen[2];
  for (int k = 0; k < 2; ++k) {
    const Int n = k == 0 ? 30 : 32;
    SetObjectTextures(12, -1);
    SetTextureOffset(0, 0);
    SetSphereMapping(0);
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    SetLight(0, 0xFFFFFF, 0, 0, 0, 0.3, -0.5, -1, 180);
    // Only object 30 is drawn before the change, so it already holds an index built from the old
    // lists; object 32 has never been drawn.
    if (n == 30) DrawObject(n, 0);  // indexed before the lists are made again
    moveApart(n);
    vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
    vnt::ClearToColor(*vnt::engine, 0x102030);
    Camera();
    DrawObject(n, 0);
    SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);
    seen[k] = Screen();
  }
  // 221 is the shared count of an unchanged sphere; moving corners apart changes it.
  EXPECT_NE(vnt::scene3d->objects[30].meshes[0].frames[0].shared.size(), 221u) << "the lists changed";
  EXPECT_TRUE(seen[0] == seen[1]) << "a plain draw after the lists were made again";
  ResetObjectTextures();
  SetTextureOffset(0, 0);
  SetSphereMapping(0);
  for (Int n : {30, 31, 32}) vnt::ClearObject(n);
}

TEST_F(ObjectDrawing, ObjectsInARowDrawAsEachAfterAFlush) {
  // Each draw sets only what differs from the previous object; the same draws
  // with the state put back after each (FlushDrawing) must give the same
  // pixels, in either order and with or without buffer objects.
  vnt::test::TestImage checks = vnt::test::SolidImage(16, 16, 0, 0, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) checks.Set(x, y, static_cast<uint8_t>(16 * x), 90, static_cast<uint8_t>(16 * y));
  LoadSprite(File("checks.png", vnt::test::PngBytes(checks, 3)).c_str(), 12);
  LoadSprite(File("grey.png", vnt::test::PngBytes(vnt::test::SolidImage(16, 16, 160, 160, 160), 3)).c_str(), 11);
  BuildSphere(40, false);
  BuildSphere(41, true);
  BuildSphere(43, false);
  vnt::scene3d->objects[43].meshes[0].sharingDone = true;  // drawn from whole triangle lists
  // Sets the translation and scale again before each draw.
  auto at = [](double x, double y) {
    SetTranslation(x, y, 0);
    SetScale(0.6, 0.6, 0.6);
  };
  // Each draw changes only some of the state. The fifth draw sets no textures, so it draws with
  // (12, -1) in order but with none when reversed. Both runs being compared use the same order.
  const std::vector<std::function<void()>> draws = {
      [&] { SetObjectTextures(12, -1); at(-3, 1.5); DrawObject(40, 0); },
      [&] { SetObjectTextures(-1, -1); at(0, 1.5); DrawObject(41, 0); },
      [&] { SetObjectTextures(12, 11); at(3, 1.5); DrawObjectAnimated(40, 0, 1, 0.5, 1); },
      [&] { SetObjectTextures(12, -1); SetSphereMapping(1); at(-3, -1.5); DrawObject(43, 0); SetSphereMapping(0); },
      [&] { SetTextureOffset(0.2, 0.1); at(0, -1.5); DrawObject(40, 1); SetTextureOffset(0, 0); },
      [&] { SetObjectTextures(-1, -1); at(3, -1.5); DrawObjectAnimated(41, 1, 0, 0.3, 1); },
      [&] { SetObjectTextures(12, -1); at(0, 0); DrawObject(43, 1); },
  };
  auto run = [&](bool reversed, bool flushEach) {
    vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
    vnt::ClearToColor(*vnt::engine, 0x000000);
    Camera();
    SetLight(0, 0xFFFFFF, 0, 0, 0, 0.3, -0.5, -1, 180);
    for (size_t i = 0; i < draws.size(); ++i) {
      draws[reversed ? draws.size() - 1 - i : i]();
      // FlushDrawing after each object is the reference run that the unflushed run must match
      // pixel for pixel.
      if (flushEach) vnt::FlushDrawing();
    }
    SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);
    ResetViewport();
    // The rectangle covers columns 10 to 14 and rows 10 to 13, as the pixel checks below show.
    DrawRect(10, 10, 5, 4, 0x00FF00);  // 2D after objects: no arrays or buffers left for it
    return Screen();
  };
  const vnt::GLExtensions saved = vnt::glExt;
  for (bool buffers : {true, false}) {
    if (!buffers) vnt::glExt.glGenBuffersARB = nullptr;
    for (bool reversed : {false, true}) {
      const std::vector<uint8_t> inARow = run(reversed, false);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      const std::vector<uint8_t> flushed = run(reversed, true);
      size_t differing = 0, drawn = 0;
      for (size_t i = 0; i < inARow.size(); i += 4) {
        differing += std::memcmp(&inARow[i], &flushed[i], 4) != 0;
        drawn += std::memcmp(&inARow[i], &inARow[0], 3) != 0;
      }
      EXPECT_GT(drawn, 15000u) << "seven objects drawn";
      EXPECT_EQ(differing, 0u) << (reversed ? "reversed" : "in order") << (buffers ? "" : ", client arrays");
      // The 2D rectangle must draw correctly after the objects.
      EXPECT_EQ(Pixel(10, 10), (Rgb{0, 255, 0}));
      EXPECT_EQ(Pixel(15, 13), (Rgb{0, 0, 0}));
    }
  }
  vnt::glExt = saved;
  ResetObjectTextures();
  for (Int n : {40, 41, 43}) vnt::ClearObject(n);
}

// ---------------------------------------------------------------- lighting

TEST_F(ObjectDrawing, LitColourDoesNotDependOnEarlierDraws) {
  StartObject(12);
  // Object 12 is drawn untransformed. Object 13 gets its turn and its place at x = 2 from the
  // translation and rotation set just before its draw.
  AddSquare(-2, 0, 0, 0.5f, 0xFFFFFF);
  FinishObject();
  StartObject(13);  // the same square turned 60 degrees about y, drawn at x = 2
  AddSquare(0, 0, 0, 0.5f, 0xFFFFFF);
  FinishObject();
  BuildSquare(14, 0.5f, 0x00FF00, 0, 2);  // a coloured object
  for (bool colouredFirst : {false, true}) {
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    SetLight(0, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 180);
    // Drawing a coloured object first checks that its colour state does not carry over into the
    // white squares.
    if (colouredFirst) DrawObject(14, 0);
    DrawObject(12, 0);
    SetTranslation(2, 0, 0);
    AddRotation(60, 0, 1, 0);
    DrawObject(13, 0);
    // Diffuse 1 and cos 60 = 0.5, plus the default ambient 0.2 x 0.2.
    EXPECT_EQ(Pixel(ScreenX(-2), 240), (Rgb{255, 255, 255})) << colouredFirst;
    EXPECT_TRUE(Near(Pixel(ScreenX(2), 240), {138, 138, 138}, 2)) << colouredFirst;
    SetLight(0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
}

// ---------------------------------------------------------------- bump mapping

// The normal the normal map holds at the centre of sprite `n` (decoded from its texel).
std::array<double, 3> MapNormal(Int n) {
  const vnt::SpriteRecord* record = vnt::SpriteSlot(*vnt::engine, n);
  // Sized by the texture's own width and height, 4 bytes per texel.
  std::vector<uint8_t> texels(static_cast<size_t>(record->textureWidth) * record->textureHeight * 4);
  glBindTexture(GL_TEXTURE_2D, record->texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  vnt::ForgetTextureState();
  // The texel at row 8, column 8.
  const uint8_t* t = &texels[(static_cast<size_t>(8) * record->textureWidth + 8) * 4];
  // Each byte maps from 0..255 to -1..1. For example, 255 gives 1 and 128 gives about 0.004.
  return {t[0] / 255.0 * 2 - 1, t[1] / 255.0 * 2 - 1, t[2] / 255.0 * 2 - 1};
}

TEST_F(ObjectDrawing, BumpMappingLightsTheSideTheBumpsFace) {
  // Height in blue, rising to the left (sprite 20) and rising toward the top (sprite 21).
  vnt::test::TestImage left = vnt::test::SolidImage(16, 16, 0, 0, 0), up = left;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Blue falls from 255 at column 0 to 15 at column 15, so the height rises toward the left.
      // In `up`, it rises toward row 0.
      left.Set(x, y, 0, 0, static_cast<uint8_t>(255 - 16 * x));
      up.Set(x, y, 0, 0, static_cast<uint8_t>(255 - 16 * y));
    }
  LoadBumpMap(File("left.png", vnt::test::PngBytes(left, 3)).c_str(), 20);
  LoadBumpMap(File("up.png", vnt::test::PngBytes(up, 3)).c_str(), 21);
  BuildSquare(15, 2, 0xFFFFFF);
  const auto nLeft = MapNormal(20), nUp = MapNormal(21);
  // These are checked first, so the lighting cases below rest on known map normals.
  ASSERT_GT(nLeft[0], 0.2) << "rising to the left: the bumps face right";
  ASSERT_GT(nUp[1], 0.2) << "rising toward the top: the bumps face the image's bottom (green)";

  // In tangent space x is the screen's right, y its bottom (the program's v), z the viewer.
  struct Case {
    const char* name;
    Int sprite;
    float light[3];
    double tangentLight[3];
  };
  // Each light is 1000 units out along one axis, with a small +z so it stays in front of the
  // square.
  const Case cases[] = {
      {"grazing from the right", 20, {1000, 0, 1}, {1, 0, 0}},
      {"grazing from the left", 20, {-1000, 0, 1}, {-1, 0, 0}},
      {"in front", 20, {0, 0, 1000}, {0, 0, 1}},
      {"from below", 21, {0, -1000, 1}, {0, 1, 0}},
      {"from above", 21, {0, 1000, 1}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    SetObjectTextures(c.sprite, -1);
    // Light number -1 selects bump mapping, as the fall-back test's mode 1 also shows.
    SetLight(-1, 0xFFFFFF, c.light[0], c.light[1], c.light[2], 0, 0, 0, 1);
    DrawObject(15, 0);
    const auto& n = c.sprite == 20 ? nLeft : nUp;
    const double dot = n[0] * c.tangentLight[0] + n[1] * c.tangentLight[1] + n[2] * c.tangentLight[2];
    // The expected grey is 255 × N·L clamped to 0..1, using the normal read from the map. A light
    // behind the bumps gives 0.
    const int expected = static_cast<int>(std::lround(255 * std::clamp(dot, 0.0, 1.0)));
    EXPECT_TRUE(Near(Pixel(320, 240), {expected, expected, expected}, 5)) << c.name << ", expected " << expected;
  }
  SetLight(-1, 0, 0, 0, 0, 0, 0, 0, 0);
  ResetObjectTextures();
}

// ---------------------------------------------------------------- cel shading

TEST_F(ObjectDrawing, CelShadingBandsAndOutline) {
  // A red square of half-side 0.05 at the origin, small enough that the centre pixel sees one N·L.
  BuildSquare(16, 0.05f, 0x0000FF);  // a small red square at the origin
  struct Case {
    double nl;
    int red;
  };
  // The expected reds match entry floor(N·L × 16) of the 16 default levels restored below, with
  // negative N·L on entry 0. For example, 0.47 × 16 = 7.5 gives entry 7, which is 207.
  for (const Case c : {Case{0.9, 255}, Case{0.47, 207}, Case{0.3, 160}, Case{-0.5, 100}}) {
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    // Keeps the light direction a unit vector in the x-z plane whose z part is N·L for the +z
    // face.
    const double side = std::sqrt(1 - c.nl * c.nl);
    // Light number -2 selects cel shading.
    SetLight(-2, 0xFFFFFF, 1000 * side, 0, 1000 * c.nl, 0, 0, 0, 1);
    DrawObject(16, 0);
    EXPECT_TRUE(Near(Pixel(320, 240), {c.red, 0, 0}, 2)) << "N.L = " << c.nl;
  }
  DynArray<Num> ramp;
  ramp.Dim(2);
  ramp.At(0) = 0.5;
  ramp.At(1) = 1.01;  // clamped to 255, not wrapped
  SetCelShadingRamp(ramp);
  // The two-entry ramp: 0.3 × 2 = 0.6 falls in entry 0, and 0.5 × 255 gives 127. 0.9 falls in
  // entry 1, which is clamped to 255.
  for (const Case c : {Case{0.3, 127}, Case{0.9, 255}}) {
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    SetLight(-2, 0xFFFFFF, 1000 * std::sqrt(1 - c.nl * c.nl), 0, 1000 * c.nl, 0, 0, 0, 1);
    DrawObject(16, 0);
    EXPECT_TRUE(Near(Pixel(320, 240), {c.red, 0, 0}, 2)) << "new ramp, N.L = " << c.nl;
  }
  DynArray<Num> defaults;
  defaults.Dim(16);
  const int levels[16] = {100, 160, 160, 160, 160, 160, 160, 207, 255, 255, 255, 255, 255, 255, 255, 255};
  // Each level is stored half a step above itself, so turning the fraction back into 0..255 gives
  // that level.
  for (int i = 0; i < 16; ++i) defaults.At(i) = (levels[i] + 0.5) / 255.0;
  SetCelShadingRamp(defaults);

  // A closed cube over grey: a black rim with culling on, none with it off.
  BuildCube(17, 0.5f, 0x0000FF);
  // The front face's right edge at z = 0.5 is at ScreenX(0.5, 0.5) ≈ 320 + 21.9, which rounds to
  // 342. One pixel further, column 343, is just outside the cube.
  const int rim = ScreenX(0.5, 0.5) + 1;
  for (Num culling : {-1.0, 0.0}) {
    vnt::ClearToColor(*vnt::engine, 0x808080);
    Camera();
    SetCulling(culling);
    SetLight(-2, 0xFFFFFF, 0, 0, 1000, 0, 0, 0, 1);
    DrawObject(17, 0);
    const Rgb beside = Pixel(rim, 240);
    if (culling != 0) {
      EXPECT_EQ(beside, (Rgb{0, 0, 0})) << "the outline";
    } else {
      EXPECT_EQ(beside, (Rgb{128, 128, 128})) << "no outline without culling";
    }
  }
  // Culling and the cel light are reset so later tests do not inherit them.
  SetCulling(0);
  SetLight(-2, 0, 0, 0, 0, 0, 0, 0, 0);
}

TEST_F(ObjectDrawing, AnEmptyCelRampEndsTheProgram) {
  // The threadsafe death-test style re-runs the test binary for the child, so the child starts
  // from a fresh process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DynArray<Num> empty;
  // The child must exit with status 0 and write text matching "errorCode=9" to standard error.
  EXPECT_EXIT(SetCelShadingRamp(empty), testing::ExitedWithCode(0), "errorCode=9");
}

// ---------------------------------------------------------------- shadows

TEST_F(ObjectDrawing, StencilShadowsOfObjects) {
  // A white ground square at z = -3, drawn before the cube.
  BuildSquare(18, 20, 0xFFFFFF, 0, 0, -3);  // white ground
  BuildCube(19, 0.5f, 0x808080);
  BuildCube(20, 0.25f, 0x808080);
  for (bool scaled : {false, true}) {
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    DrawObject(18, 0);
    if (scaled) SetScale(2, 2, 2);
    DrawObject(scaled ? 20 : 19, 0);
    // Light number -3 draws the shadow of the object drawn next. The last argument, 1, turns it
    // on, and the call after the draw turns it off again with 0.
    SetLight(-3, 0, 0, 0, 4, 0, 0, 0, 1);
    DrawObject(scaled ? 20 : 19, 0);
    SetLight(-3, 0, 0, 0, 4, 0, 0, 0, 0);
    const char* what = scaled ? "side 0.5 at scale 2" : "side 1";
    // Ground points (x, y, -3): the shadow covers |x|, |y| <= 1.
    EXPECT_TRUE(Near(Pixel(ScreenX(0, -3), ScreenY(0.9, -3)), {128, 128, 128}, 1)) << what;
    EXPECT_TRUE(Near(Pixel(ScreenX(0.9, -3), ScreenY(0.9, -3)), {128, 128, 128}, 1)) << what;
    EXPECT_EQ(Pixel(ScreenX(0, -3), ScreenY(1.1, -3)), (Rgb{255, 255, 255})) << what;
    EXPECT_EQ(Pixel(ScreenX(1.2, -3), ScreenY(0, -3)), (Rgb{255, 255, 255})) << what;
    EXPECT_TRUE(Near(Pixel(320, 240), {128, 128, 128}, 1)) << what << ": the lit face keeps its grey";
    GLubyte stencil = 1;
    // The stencil value is preset to 1, so the check below fails unless the read returns 0.
    glReadPixels(320, 240, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 0) << what;
  }
}

// ---------------------------------------------------------------- fall-backs and state

TEST_F(ObjectDrawing, FallBacksDrawTheSameAndLeaveCleanState) {
  LoadSprite(File("grey.png", vnt::test::PngBytes(vnt::test::SolidImage(16, 16, 200, 100, 50), 3)).c_str(), 11);
  BuildSquare(21, 2, 0x00FFFF);
  // Mode 0 draws plainly. Modes 1 and 2 turn on light -1 (bump mapping) or -2 (cel shading) for
  // the draw, then off again.
  auto draw = [&](int mode) {
    vnt::Setup2DProjection(*vnt::engine, 0, 0, 0, 0);
    vnt::ClearToColor(*vnt::engine, 0);
    Camera();
    SetObjectTextures(11, -1);
    if (mode != 0) SetLight(-mode, 0xFFFFFF, 0, 0, 1000, 0, 0, 0, 1);
    DrawObject(21, 0);
    SetLight(-mode, 0, 0, 0, 0, 0, 0, 0, 0);
    // The centre pixel and a point well inside the square's top-right quarter.
    return std::array<Rgb, 2>{Pixel(320, 240), Pixel(ScreenX(1.5), ScreenY(1.5))};
  };
  const auto plain = draw(0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const vnt::GLExtensions saved = vnt::glExt;
  vnt::glExt.glGenBuffersARB = nullptr;
  // Draws with buffer objects and with client arrays must give the same two pixels.
  EXPECT_EQ(draw(0), plain) << "client arrays instead of buffers";
  vnt::glExt = saved;
  // With glActiveTextureARB removed, the bump-mapped and cel-shaded draws are expected to match
  // the plain draw.
  vnt::glExt.glActiveTextureARB = nullptr;
  EXPECT_EQ(draw(1), plain) << "no multitexture: bump mapping draws plainly";
  EXPECT_EQ(draw(2), plain) << "no multitexture: cel shading draws plainly";
  vnt::glExt = saved;
  vnt::ForgetTextureState();
  // After each mode, a 2D rectangle must draw exactly over columns 10 to 14 and rows 10 to 13,
  // with no GL error left.
  for (int mode : {0, 1, 2}) {
    draw(mode);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << mode;
    ResetViewport();
    DrawRect(10, 10, 5, 4, 0x00FF00);
    EXPECT_EQ(Pixel(10, 10), (Rgb{0, 255, 0})) << mode;
    EXPECT_EQ(Pixel(14, 13), (Rgb{0, 255, 0})) << mode;
    EXPECT_EQ(Pixel(15, 13), (Rgb{0, 0, 0})) << mode;
    EXPECT_EQ(Pixel(14, 14), (Rgb{0, 0, 0})) << mode;
  }
  ResetObjectTextures();
}

}  // namespace
