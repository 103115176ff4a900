// Collision tests: a hand table on a unit cube, scaled placements, the box
// placed by the slot, a two-mesh world object, a brute-force comparison on a
// random triangle soup against a double-precision reference written here,
// and the debug drawing's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/gl.h"
#include "base/project_settings.h"
#include "gfx2d/gl_window.h"
#include "gfx3d/collision_commands.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"
#include "support/ddd_writer.h"
#include "support/gl_engine_fixture.h"
#include "support/object_builders.h"

namespace {

using vnt::scene3d;
using Rgb = std::array<int, 3>;

// Every test starts with debug drawing off and objects 0 to 7 emptied, so no mesh from an earlier
// test answers a query, and it then enters a fresh 3D view.
class Collisions : public vnt::test::GLSceneTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    ProjectSettings.debugMode = 0;
    for (int n = 0; n < 8; ++n) vnt::ClearObject(n);
    Enter3D(1, 100, 60);
  }
  // Object 1: the unit cube placed at (0, 0, -5), turned `turn` degrees about y.
  static void PlaceCube(double turn = 0, double scale = 1) {
    // The stack is reset first, so each call sets a new placement instead of adding to the last
    // one. Scale and turn act about the cube's own centre: the scaled test finds the near face at
    // z = -4.
    vnt::ResetTransformStack(*scene3d);
    SetTranslation(0, 0, -5);
    if (scale != 1) SetScale(scale, scale, scale);
    if (turn != 0) AddRotation(turn, 0, 1, 0);
  }
};

TEST_F(Collisions, HandTableOnAUnitCube) {
  vnt::test::BuildCube(1, 0.5f, 0xFFFFFF);
  PlaceCube();
  const double s3 = std::sqrt(3.0);
  struct RayCase {
    const char* name;
    double start[3], direction[3];
    double distance;
    Int triangle;
  };
  // BuildCube with 0.5 gives faces at ±0.5 about the placed centre, so the near face sits at z =
  // -4.5. The first ray reaches triangle 0's centroid at parameter 1, and the expected value is
  // the direction's length, sqrt(1/36 + 1/36 + 20.25). The result is therefore a world distance
  // even for a direction that is not unit length.
  const RayCase rays[] = {
      {"through triangle 0's centroid", {0, 0, 0}, {1.0 / 6, -1.0 / 6, -4.5}, std::sqrt(1.0 / 18 + 20.25), 0},
      {"from the centre along +x", {0, 0, -5}, {1, 0, 0}, 0.5, -2},
      {"pointing away: behind", {0, 0, 0}, {0, 0, 1}, -4.5, -2},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 0, -1},
      {"missing", {0, 0, 0}, {1, 0, 0}, 0, -1},
  };
  for (const RayCase& r : rays) {
    const Num d = ObjectRayHit(1, 0, r.start[0], r.start[1], r.start[2], r.direction[0], r.direction[1], r.direction[2]);
    EXPECT_NEAR(d, r.distance, 1e-5) << r.name;
    // -2 in the table means any triangle. Any nonzero distance, including a negative one for a
    // face behind the start, must still report a triangle.
    if (r.triangle != -2) {
      EXPECT_EQ(GetLastHitTriangle(), r.triangle) << r.name;
    }
    if (r.distance != 0) {
      EXPECT_GE(GetLastHitTriangle(), 0) << r.name;
    }
  }

  struct SphereCase {
    const char* name;
    double centre[3], radius;
    Int hit, triangle;  // triangle -2: any
  };
  // Moving each axis by 0.198/sqrt 3 puts the centre 0.198 from the corner along the diagonal. At
  // 0.202 each axis offset is only about 0.117, within the radius of all three face planes, so a
  // per-plane check would report a hit; the expected miss shows the corner distance is used.
  const double corner = 0.5, c198 = 0.198 / s3, c202 = 0.202 / s3;
  const SphereCase spheres[] = {
      {"0.199 from a face", {0, 0, -4.5 + 0.199}, 0.2, 1, -2},
      {"0.201 from a face", {0, 0, -4.5 + 0.201}, 0.2, 0, -1},
      {"0.198 from a corner", {corner + c198, corner + c198, -4.5 + c198}, 0.2, 1, -2},
      {"0.202 from a corner, within 0.2 of three planes", {corner + c202, corner + c202, -4.5 + c202}, 0.2, 0, -1},
      {"enclosing the cube", {0, 0, -5}, 2, 1, -1},
      {"inside, touching nothing", {0, 0, -5}, 0.1, 0, -1},
  };
  // The sphere that swallows the whole cube hits but names no triangle (-1). The sphere sitting
  // inside the cube and short of every face misses.
  for (const SphereCase& s : spheres) {
    EXPECT_EQ(ObjectHitsSphere(1, 0, s.centre[0], s.centre[1], s.centre[2], s.radius), s.hit) << s.name;
    if (s.triangle != -2) {
      EXPECT_EQ(GetLastHitTriangle(), s.triangle) << s.name;
    } else {
      EXPECT_GE(GetLastHitTriangle(), 0) << s.name;
    }
  }

  // This box spans x 0.47 to 0.51 and z -4.53 to -4.49, straddling the cube's edge at x 0.5, z
  // -4.5. The next box starts at x 0.687, clear of the face at 0.5.
  EXPECT_EQ(ObjectHitsBox(1, 0, 0.49, 0, -4.51, 0.04, 0.04, 0.04), 1);
  EXPECT_EQ(ObjectHitsBox(1, 0, 0.707, 0, -5, 0.04, 0.04, 0.04), 0);
  EXPECT_EQ(GetLastHitTriangle(), -1);
  // A size-1 box centred at 0.95 spans 0.45 to 1.45 on each axis, so it meets only the corner
  // block that reaches up to 0.5.
  EXPECT_EQ(ObjectHitsBox(1, 0, 0.95, 0.95, -5 + 0.95, 1, 1, 1), 1) << "overlapping a corner from 0.95 on every axis";
  // Turned 45 degrees, the vertical edge reaches x = sqrt 0.5 = 0.7071 at z = -5, inside the
  // second box. The first box's centre now lies 0.98/sqrt 2 = 0.693 along the nearest face normal,
  // beyond that face at 0.5.
  PlaceCube(45);
  EXPECT_EQ(ObjectHitsBox(1, 0, 0.49, 0, -4.51, 0.04, 0.04, 0.04), 0) << "turned 45 degrees";
  EXPECT_EQ(ObjectHitsBox(1, 0, 0.707, 0, -5, 0.04, 0.04, 0.04), 1) << "turned 45 degrees";

  // Bad input: no hit and no triangle.
  PlaceCube();
  const Num nan = std::nan("");
  EXPECT_EQ(ObjectRayHit(1, 1, 0, 0, 0, 0, 0, -1), 0) << "a frame past the last";
  EXPECT_EQ(ObjectRayHit(1, -1, 0, 0, 0, 0, 0, -1), 0);
  EXPECT_EQ(ObjectRayHit(4096, 0, 0, 0, 0, 0, 0, -1), 0);
  EXPECT_EQ(ObjectRayHit(2, 0, 0, 0, 0, 0, 0, -1), 0) << "an object without meshes";
  EXPECT_EQ(ObjectRayHit(1, 0, nan, 0, 0, 0, 0, -1), 0);
  EXPECT_EQ(ObjectHitsSphere(1, 0, 0, 0, -5, INFINITY), 0);
  EXPECT_EQ(ObjectHitsBox(1, 0, 0, 0, -5, nan, 1, 1), 0);
  EXPECT_EQ(SphereHitsTransformBox(nan, 0, 0, 1, 1, 1, 1), 0);
  // None of the rejected calls above may leave a triangle number behind from an earlier query.
  EXPECT_EQ(GetLastHitTriangle(), -1);
}

// Scale 2 about the centre puts the near face at z = -4. The sphere and box pairs straddle that
// face by 0.01 on each side (the box half-size is 0.1), so collision must use the mesh as scaled.
TEST_F(Collisions, ScaledPlacementsMeetTheObjectAsDrawn) {
  vnt::test::BuildCube(1, 0.5f, 0xFFFFFF);
  PlaceCube(0, 2);
  EXPECT_NEAR(ObjectRayHit(1, 0, 0, 0, 0, 0, 0, -1), 4.0, 1e-5) << "the drawn face is at z = -4";
  EXPECT_EQ(ObjectHitsSphere(1, 0, 0, 0, -4 + 0.19, 0.2), 1);
  EXPECT_EQ(ObjectHitsSphere(1, 0, 0, 0, -4 + 0.21, 0.2), 0);
  EXPECT_EQ(ObjectHitsBox(1, 0, 0, 0, -4 + 0.09, 0.2, 0.2, 0.2), 1);
  EXPECT_EQ(ObjectHitsBox(1, 0, 0, 0, -4 + 0.11, 0.2, 0.2, 0.2), 0);
  // Unequal scale: the cube drawn 3 wide, 1 high and 1 deep.
  vnt::ResetTransformStack(*scene3d);
  SetTranslation(0, 0, -5);
  // Scale 3 on x alone moves the side faces to x = ±1.5 while the others stay at ±0.5, so an
  // unequal scale is followed per axis.
  SetScale(3, 1, 1);
  EXPECT_NEAR(ObjectRayHit(1, 0, 0, 0, -5, 1, 0, 0), 1.5, 1e-5);
  EXPECT_EQ(ObjectHitsSphere(1, 0, 1.5 + 0.19, 0, -5, 0.2), 1);
  EXPECT_EQ(ObjectHitsSphere(1, 0, 1.5 + 0.21, 0, -5, 0.2), 0);

  const double turn = 30 * M_PI / 180;
  const double c = std::cos(turn), s = std::sin(turn);
  // placed applies the translation (1, 2, 3) and a 30 degree turn about z, but no scale. The loop
  // expects the same answers at scale 1 and 3, so SphereHitsTransformBox takes position and turn
  // from the slot while the box keeps the size passed in.
  auto placed = [&](double x, double y, double z) {  // a point of the box's frame in world space
    return std::array<double, 3>{1 + c * x - s * y, 2 + s * x + c * y, 3 + z};
  };
  for (double scale : {1.0, 3.0}) {
    vnt::ResetTransformStack(*scene3d);
    SetTranslation(1, 2, 3);
    if (scale != 1) SetScale(scale, scale, scale);
    AddRotation(30, 0, 0, 1);
    auto p = placed(0.5 + 0.199, 0, 0);
    EXPECT_EQ(SphereHitsTransformBox(p[0], p[1], p[2], 0.2, 1, 1, 1), 1) << scale;
    p = placed(0.5 + 0.201, 0, 0);
    EXPECT_EQ(SphereHitsTransformBox(p[0], p[1], p[2], 0.2, 1, 1, 1), 0) << scale;
    // This is the cube table's corner test again: 0.202 along the diagonal misses although it lies
    // within 0.2 of each face plane, and 0.198 hits.
    const double d = 0.202 / std::sqrt(3.0), e = 0.198 / std::sqrt(3.0);
    p = placed(0.5 + d, 0.5 + d, 0.5 + d);
    EXPECT_EQ(SphereHitsTransformBox(p[0], p[1], p[2], 0.2, 1, 1, 1), 0) << scale << ": beyond a corner";
    p = placed(0.5 + e, 0.5 + e, 0.5 + e);
    EXPECT_EQ(SphereHitsTransformBox(p[0], p[1], p[2], 0.2, 1, 1, 1), 1) << scale << ": within a corner";
  }
}

// One triangle at x offset `dx`, as a version-2.0 object file.
std::vector<uint8_t> TriangleAt(float dx) {
  vnt::test::DddWriter w;
  w.Put(vnt::test::kDddMagic).Put(2.0).Put<int32_t>(1).Put<int32_t>(1).Put<int32_t>(3).Put<uint32_t>(0xFFFFFF);
  for (int i = 0; i < 6; ++i) w.Put(0.0f);
  w.Put<int32_t>(3);
  // Each corner is shifted by dx at z = 0 and followed by two zero bytes; dx 5 centres the second
  // file's triangle near x = 5.
  const float corners[3][2] = {{-1, -1}, {1, -1}, {0, 1}};
  for (const auto& c : corners) w.Put(c[0] + dx).Put(c[1]).Put(0.0f).Byte(0).Byte(0);
  return w.bytes;
}

// The ray from (5, 0, 10) down -z meets the right triangle at z = 0, distance 10. It is numbered 1
// because the left mesh holds triangle 0. The first corner's x, -1 + 5 = 4, shows that
// GetObjectTriangle reads the same numbering.
TEST_F(Collisions, WorldObjectsNumberTrianglesAcrossMeshes) {
  File("left.ddd", TriangleAt(0));
  File("right.ddd", TriangleAt(5));
  const std::string world = File("two.ddw", [] {
    const std::string text = ";DDW\n[objects]\ncount=2\n1=left.ddd\n2=right.ddd\n";
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  LoadObject(world.c_str(), 3);
  ASSERT_EQ(scene3d->objects[3].meshes.size(), 2u);
  vnt::ResetTransformStack(*scene3d);
  EXPECT_NEAR(ObjectRayHit(3, 0, 5, 0, 10, 0, 0, -1), 10.0, 1e-6);
  ASSERT_EQ(GetLastHitTriangle(), 1) << "after the first mesh's one triangle";
  DynArray<Num> triangle;
  GetObjectTriangle(3, 0, GetLastHitTriangle(), triangle);
  EXPECT_EQ(triangle.At(0, 0), 4.0) << "the hit triangle: the second mesh's";
  EXPECT_EQ(ObjectHitsSphere(3, 0, 5, 0, 0.1, 0.2), 1);
  EXPECT_EQ(GetLastHitTriangle(), 1) << "a sphere test numbers across the meshes too";
}

// ---------------------------------------------------------------- brute force

using V3 = std::array<double, 3>;
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Distance from p to the segment ab.
double SegmentDistance(const V3& p, const V3& a, const V3& b) {
  const V3 ab = Sub(b, a);
  const double t = std::clamp(Dot(Sub(p, a), ab) / Dot(ab, ab), 0.0, 1.0);
  const V3 q{a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
  return std::sqrt(Dot(Sub(p, q), Sub(p, q)));
}

// Distance from p to the triangle: to its plane when p projects inside, else to the nearest edge.
double TriangleDistance(const V3& p, const std::array<V3, 3>& t) {
  // h is p's signed height over the plane along the unit normal, and q is its foot. q counts as
  // inside when it lies on the inner side of all three edges for the winding that n gives; only
  // then is the height the distance.
  const V3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
  const double length = std::sqrt(Dot(n, n));
  const double h = Dot(Sub(p, t[0]), n) / length;
  const V3 q{p[0] - h * n[0] / length, p[1] - h * n[1] / length, p[2] - h * n[2] / length};
  bool inside = true;
  for (int i = 0; i < 3; ++i) inside = inside && Dot(Cross(Sub(t[(i + 1) % 3], t[i]), Sub(q, t[i])), n) >= 0;
  if (inside) return std::fabs(h);
  return std::min({SegmentDistance(p, t[0], t[1]), SegmentDistance(p, t[1], t[2]), SegmentDistance(p, t[2], t[0])});
}

// The smallest gap along any separating axis between the box and the
// triangle (negative: they overlap by that much on every axis).
double BoxGap(const std::array<V3, 3>& t, const V3& centre, const V3& half) {
  // Axes are the three box axes, the triangle normal, and the nine cross products of the triangle
  // edges with the box axes; near-zero axes from parallel edges are skipped. On each axis the gap
  // is how far the triangle's projection clears the box radius r on either side. Example: a
  // triangle spanning x 2 to 3 against a box at the origin with half-size 1 gives gap 1 on x.
  std::vector<V3> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Cross(Sub(t[1], t[0]), Sub(t[2], t[0]))};
  for (int i = 0; i < 3; ++i)
    for (const V3& e : {V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}}) axes.push_back(Cross(Sub(t[(i + 1) % 3], t[i]), e));
  double gap = -INFINITY;
  for (const V3& axis : axes) {
    const double length = std::sqrt(Dot(axis, axis));
    if (length < 1e-12) continue;
    const V3 a{axis[0] / length, axis[1] / length, axis[2] / length};
    double low = INFINITY, high = -INFINITY;
    for (const V3& v : t) {
      low = std::min(low, Dot(Sub(v, centre), a));
      high = std::max(high, Dot(Sub(v, centre), a));
    }
    const double r = half[0] * std::fabs(a[0]) + half[1] * std::fabs(a[1]) + half[2] * std::fabs(a[2]);
    gap = std::max(gap, std::max(low - r, -r - high));
  }
  return gap;
}

// Moller-Trumbore: t and the smallest barycentric coordinate (how far inside).
bool RayTriangle(const V3& o, const V3& d, const std::array<V3, 3>& t, double& distance, double& margin) {
  // det near zero means the ray runs parallel to the plane. distance is signed, negative behind
  // the start, and in world units when d is unit length. A margin down to -1e-9 still counts, so a
  // ray along a shared edge hits both triangles.
  const V3 e1 = Sub(t[1], t[0]), e2 = Sub(t[2], t[0]);
  const V3 p = Cross(d, e2);
  const double det = Dot(e1, p);
  if (std::fabs(det) < 1e-12) return false;
  const V3 s = Sub(o, t[0]);
  const double u = Dot(s, p) / det;
  const V3 q = Cross(s, e1);
  const double v = Dot(d, q) / det;
  distance = Dot(e2, q) / det;
  margin = std::min({u, v, 1 - u - v});
  return margin >= -1e-9;
}

TEST_F(Collisions, RandomSoupAgreesWithADoublePrecisionReference) {
  // The fixed seed makes the soup and the queries the same on every run. Triangles are added as
  // consecutive vertex triples, and the checks below expect the engine's triangle numbers to
  // follow that order.
  std::mt19937 random(20261213);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  StartObject(5);
  std::vector<std::array<V3, 3>> local;
  for (int i = 0; i < 400; ++i) {
    const V3 centre{3 * unit(random), 3 * unit(random), 3 * unit(random)};
    std::array<V3, 3> t;
    for (V3& v : t) {
      v = {centre[0] + 0.6 * unit(random), centre[1] + 0.6 * unit(random), centre[2] + 0.6 * unit(random)};
      // The reference reads the coordinates the object stores: floats.
      for (double& c : v) c = static_cast<float>(c);
      AddVertex(v[0], v[1], v[2], 0, 0, 0xFFFFFF);
    }
    local.push_back(t);
  }
  FinishObject();

  struct Placement {
    const char* name;
    double scale[3];
  };
  const Placement placements[] = {{"rigid", {1, 1, 1}}, {"scale 1.5", {1.5, 1.5, 1.5}}, {"scale (1.5, 0.8, 1.2)", {1.5, 0.8, 1.2}}};
  for (const Placement& placement : placements) {
    vnt::ResetTransformStack(*scene3d);
    SetTranslation(0.5, -1, -8);
    SetScale(placement.scale[0], placement.scale[1], placement.scale[2]);
    AddRotation(35, 1, 2, 0.5);
    const vnt::Matrix4& m = vnt::ComputeSlotMatrix(*scene3d);
    std::vector<std::array<V3, 3>> world;
    for (const auto& t : local) {
      std::array<V3, 3> w;
      for (int k = 0; k < 3; ++k) {
        const V3& v = t[k];
        // The slot matrix is read column-major, with the translation in m[12..14], to map the
        // stored float corners to world space.
        for (int r = 0; r < 3; ++r) w[k][r] = m.m[r] * v[0] + m.m[4 + r] * v[1] + m.m[8 + r] * v[2] + m.m[12 + r];
      }
      world.push_back(w);
    }
    int compared = 0;
    for (int i = 0; i < 300; ++i) {
      // Rays from around the soup towards points inside it.
      const V3 o{0.5 + 8 * unit(random), -1 + 8 * unit(random), -8 + 8 * unit(random)};
      const V3 target{0.5 + 3 * unit(random), -1 + 3 * unit(random), -8 + 3 * unit(random)};
      V3 d = Sub(target, o);
      const double length = std::sqrt(Dot(d, d));
      for (double& c : d) c /= length;
      // The reference takes the nearest triangle in front. With none in front it takes the nearest
      // behind, the largest negative distance; with neither it expects 0 and triangle -1.
      double front = INFINITY, behind = -INFINITY, nearEdge = INFINITY;
      int frontT = -1, behindT = -1;
      for (size_t t = 0; t < world.size(); ++t) {
        double distance, margin;
        if (!RayTriangle(o, d, world[t], distance, margin)) continue;
        nearEdge = std::min(nearEdge, margin);
        if (distance > 0 && distance < front) {
          front = distance;
          frontT = static_cast<int>(t);
        } else if (distance < 0 && distance > behind) {
          behind = distance;
          behindT = static_cast<int>(t);
        }
      }
      // If the ray comes within 1e-5 of an edge of any triangle it crosses, float and double
      // arithmetic could put it on different sides, so the ray is not compared.
      if (nearEdge < 1e-5) continue;
      const double expected = frontT >= 0 ? front : behindT >= 0 ? behind : 0;
      const Num got = ObjectRayHit(5, 0, o[0], o[1], o[2], d[0], d[1], d[2]);
      // The tolerance grows with the distance: 1e-4 at 0 and 1e-3 at a distance of 9.
      EXPECT_NEAR(got, expected, 1e-4 * (1 + std::fabs(expected))) << placement.name << " ray " << i;
      EXPECT_EQ(GetLastHitTriangle(), frontT >= 0 ? frontT : behindT) << placement.name << " ray " << i;
      ++compared;
    }
    for (int i = 0; i < 300; ++i) {
      const V3 c{0.5 + 4 * unit(random), -1 + 4 * unit(random), -8 + 4 * unit(random)};
      const double radius = 0.05 + 0.5 * (unit(random) + 1);
      // Expected sphere rule: if the first corner of triangle 0 lies inside the sphere, it is a
      // hit with triangle -1. Otherwise the expected triangle is the lowest-numbered one within
      // the radius, not the nearest one.
      const V3 first = world[0][0];
      int expected = -1;
      bool close = false;
      const bool firstInside = Dot(Sub(first, c), Sub(first, c)) <= radius * radius;
      if (!firstInside) {
        for (size_t t = 0; t < world.size() && expected < 0; ++t) {
          const double gap = TriangleDistance(c, world[t]) - radius;
          if (std::fabs(gap) < 1e-5) close = true;
          if (gap <= 0) expected = static_cast<int>(t);
        }
      }
      // Cases within 1e-5 of touching a triangle or that first corner are skipped, since rounding
      // could decide them either way.
      if (close || std::fabs(std::sqrt(Dot(Sub(first, c), Sub(first, c))) - radius) < 1e-5) continue;
      EXPECT_EQ(ObjectHitsSphere(5, 0, c[0], c[1], c[2], radius), firstInside || expected >= 0 ? 1 : 0)
          << placement.name << " sphere " << i;
      EXPECT_EQ(GetLastHitTriangle(), firstInside ? -1 : expected) << placement.name << " sphere " << i;
      ++compared;
    }
    for (int i = 0; i < 300; ++i) {
      const V3 c{0.5 + 4 * unit(random), -1 + 4 * unit(random), -8 + 4 * unit(random)};
      // Box sides run from 0.1 to 2.1. The box is axis-aligned in world space, and the expected
      // triangle is the lowest-numbered one with a gap of at most 0; there is no first-corner rule
      // here.
      const V3 size{0.1 + (unit(random) + 1), 0.1 + (unit(random) + 1), 0.1 + (unit(random) + 1)};
      const V3 half{size[0] / 2, size[1] / 2, size[2] / 2};
      int expected = -1;
      bool close = false;
      for (size_t t = 0; t < world.size() && expected < 0; ++t) {
        const double gap = BoxGap(world[t], c, half);
        if (std::fabs(gap) < 1e-5) close = true;
        if (gap <= 0) expected = static_cast<int>(t);
      }
      if (close) continue;
      EXPECT_EQ(ObjectHitsBox(5, 0, c[0], c[1], c[2], size[0], size[1], size[2]), expected >= 0 ? 1 : 0)
          << placement.name << " box " << i;
      EXPECT_EQ(GetLastHitTriangle(), expected) << placement.name << " box " << i;
      ++compared;
    }
    // Each placement runs 900 queries, so more than 800 compared shows that skipping near-touch
    // cases has not emptied the test.
    EXPECT_GT(compared, 800) << placement.name << ": most cases are clear of touching";
  }
}

// ---------------------------------------------------------------- debug drawing

// Screen x of a world point seen by the camera at the origin (60 degree view).
int ScreenX(double x, double z) { return static_cast<int>(std::lround(320 + x * 240 / (std::tan(M_PI / 6) * -z))); }

TEST_F(Collisions, DebugModeDrawsEachTestInTheColourOfItsResult) {
  vnt::test::BuildCube(1, 0.5f, 0xFFFFFF);
  ProjectSettings.debugMode = 1;
  struct Case {
    const char* name;
    std::function<void()> test;
    int x, y;  // a pixel on what is drawn
    Rgb colour;
  };
  // The camera at the origin looks down -z with a 60 degree view: at z = -5
  // a world unit is 240 / (tan 30 * 5) = 83.1 pixels.
  const double unit = 240 / (std::tan(M_PI / 6) * 5);
  const int right = static_cast<int>(std::lround(320 + 2 * unit));
  // The first ray starts at x = -2 and stops at the face x = -0.5, so pixel 320 - unit (world x =
  // -1) lies on its drawn part; y 215 is 0.3 units up, 240 - 24.9. The behind pixel, near world x
  // 1.76, lies between that ray's start and the face behind it. The miss at y = 2 lands at 240 -
  // 166.3, pixel 74. Boxes invert the ray colours: red means a hit.
  const Case cases[] = {
      {"ray hit in front: green", [] { ObjectRayHit(1, 0, -2, 0.3, -5, 1, 0, 0); }, 320 - static_cast<int>(unit), 215,
       {0, 255, 0}},
      {"ray behind: yellow", [] { ObjectRayHit(1, 0, 2, 0.3, -5, 1, 0, 0); }, right - 20, 215, {255, 255, 0}},
      {"ray miss: red", [] { ObjectRayHit(1, 0, -2, 2, -5, 4, 0, 0); }, 320, 74, {255, 0, 0}},
      // Box edges: the front right edge lies at z = -4.5.
      {"box hit: red", [] { ObjectHitsBox(1, 0, 0.5, 0, -5, 1, 1, 1); }, ScreenX(1, -4.5), 240, {255, 0, 0}},
      {"box miss: green", [] { ObjectHitsBox(1, 0, 2, 0, -5, 1, 1, 1); }, ScreenX(2.5, -4.5), 240, {0, 255, 0}},
  };
  for (const Case& c : cases) {
    vnt::ClearToColor(*vnt::engine, 0);
    Enter3D(1, 100, 60);
    PlaceCube();
    c.test();
    bool found = false;
    // The colour may sit up to two pixels from the computed point in each direction.
    for (int dy = -2; dy <= 2 && !found; ++dy)
      for (int dx = -2; dx <= 2 && !found; ++dx) found = Pixel(c.x + dx, c.y + dy) == c.colour;
    EXPECT_TRUE(found) << c.name;
  }
  // Spheres: a corner of the wire sphere, green and thin on a miss, red on a hit.
  for (const auto& [centreX, colour] : {std::pair{3.0, Rgb{0, 255, 0}}, std::pair{0.0, Rgb{255, 0, 0}}}) {
    vnt::ClearToColor(*vnt::engine, 0);
    Enter3D(1, 100, 60);
    PlaceCube();
    ObjectHitsSphere(1, 0, centreX, 0, -5, 1);
    // The corner is the sphere's centre plus (0.850651, 0.525731) times radius 1, converted with
    // the pixels per unit at depth 5.
    const int x = static_cast<int>(std::lround(320 + (centreX + 0.850651) * unit));
    const int y = static_cast<int>(std::lround(240 - 0.525731 * unit));
    bool found = false;
    for (int dy = -2; dy <= 2 && !found; ++dy)
      for (int dx = -2; dx <= 2 && !found; ++dx) found = Pixel(x + dx, y + dy) == colour;
    EXPECT_TRUE(found) << "sphere at x = " << centreX;
  }
  // With debug mode off, the same missing ray must leave black the spot where its red line was
  // drawn before.
  ProjectSettings.debugMode = 0;
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 100, 60);
  ObjectRayHit(1, 0, -2, 2, -5, 4, 0, 0);
  EXPECT_EQ(Pixel(320, 74), (Rgb{0, 0, 0})) << "nothing drawn without debug mode";
}

}  // namespace
