// ObjectRayHit per second on a 10,000-triangle object placed by a rotation
// and a translation, with rays that hit it, against a plain loop over the
// same triangles placed in world space beforehand (a textbook ray-triangle
// test keeping the nearest hit); then rays that miss, and ObjectHitsSphere.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "gfx3d/collision_commands.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"

namespace {

constexpr int kTriangles = 10000;

// Built once by TheSoup and shared by all four benchmarks: object 1 in its scene, the same
// triangles already placed in world space, and 256 hitting and 256 missing rays.
struct Soup {
  vnt::Zezazaza3D scene{nullptr};
  std::vector<float> world;  // 9 floats per triangle, placed
  std::vector<float> rays;   // 6 per ray: start, direction (hitting)
  std::vector<float> misses;

  Soup() {
    // vnt::scene3d is pointed at this scene before StartObject and the other object commands below
    // run.
    vnt::scene3d = &scene;
    // A bumpy sphere of radius about 2 made of small triangles.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    StartObject(1);
    const int stacks = 50, slices = 100;  // 10,000 triangles
    auto point = [&](int i, int j, float p[3]) {
      const float theta = static_cast<float>(M_PI) * static_cast<float>(i) / stacks;
      const float phi = 2 * static_cast<float>(M_PI) * static_cast<float>(j) / slices;
      // The radius swings between 1.9 and 2.1 as the product of the two sines runs from -1 to 1;
      // theta 0 and pi are the poles.
      const float r = 2 + 0.1f * std::sin(5 * phi) * std::sin(3 * theta);
      p[0] = r * std::sin(theta) * std::cos(phi);
      p[1] = r * std::cos(theta);
      p[2] = r * std::sin(theta) * std::sin(phi);
    };
    for (int i = 0; i < stacks; ++i)
      for (int j = 0; j < slices; ++j) {
        float q[4][3];
        point(i, j, q[0]);
        point(i + 1, j, q[1]);
        point(i + 1, j + 1, q[2]);
        point(i, j + 1, q[3]);
        // Each of the 50 x 100 cells becomes two triangles, 10,000 in all; the order 0, 1, 2, 0,
        // 2, 3 splits the quad along its diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) AddVertex(q[k][0], q[k][1], q[k][2], 0, 0, 0xFFFFFF);
      }
    FinishObject();
    Place();
    // Place must run first so the matrix holds the translation and rotation set there.
    const vnt::Matrix4& m = vnt::ComputeSlotMatrix(scene);
    for (const vnt::Vertex& v : scene.objects[1].meshes[0].frames[0].triangles) {
      // Column-major: component r is row r of the matrix times (x, y, z, 1), so m[12] to m[14] add
      // the translation; three vertices in turn give the 9 floats of a triangle.
      for (int r = 0; r < 3; ++r) world.push_back(m.m[r] * v.x + m.m[4 + r] * v.y + m.m[8 + r] * v.z + m.m[12 + r]);
    }
    std::uniform_real_distribution<float> spread(-1.5f, 1.5f);
    for (int i = 0; i < 256; ++i) {
      // From outside towards a point near the centre (3, -2, -10): hits.
      const float target[3] = {3 + spread(random), -2 + spread(random), -10 + spread(random)};
      const float start[3] = {target[0] + 8, target[1] + 3 * spread(random), target[2] + 8};
      float d[3] = {target[0] - start[0], target[1] - start[1], target[2] - start[2]};
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Unit length, so the plain loop's d is a distance along the ray.
      for (float& c : d) c /= length;
      rays.insert(rays.end(), {start[0], start[1], start[2], d[0], d[1], d[2]});
      // Each miss starts 20 units higher and drops the y component, so it stays at y 12 or more
      // while the sphere spans y -2 plus or minus 2.1.
      misses.insert(misses.end(), {start[0], start[1] + 20, start[2], d[0], 0, d[2]});
    }
  }
  static void Place() {
    vnt::ResetTransformStack(*vnt::scene3d);
    SetTranslation(3, -2, -10);
    AddRotation(40, 1, 1, 0);
  }
};

// The soup is built on the first call; every call re-points vnt::scene3d and reapplies Place, so
// each benchmark starts from the same placement whichever ran before.
Soup& TheSoup() {
  static Soup soup;
  vnt::scene3d = &soup.scene;
  Soup::Place();
  return soup;
}

void ObjectRayHitHitting(benchmark::State& state) {
  Soup& soup = TheSoup();
  size_t i = 0;
  for (auto _ : state) {
    const float* r = &soup.rays[6 * (i++ % 256)];
    benchmark::DoNotOptimize(ObjectRayHit(1, 0, r[0], r[1], r[2], r[3], r[4], r[5]));
  }
  state.SetItemsProcessed(state.iterations());
}

// The textbook test over world-space triangles, nearest hit kept.
void PlainLoopHitting(benchmark::State& state) {
  Soup& soup = TheSoup();
  size_t i = 0;
  for (auto _ : state) {
    const float* r = &soup.rays[6 * (i++ % 256)];
    float nearest = INFINITY;
    for (size_t t = 0; t < soup.world.size(); t += 9) {
      const float* v = &soup.world[t];
      const float e1[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]}, e2[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
      // Example: a ray from (0.25, 0.25, -1) along +z against corners (0,0,0), (1,0,0), (0,1,0)
      // gives p (-1, 0, 0), det -1, u 0.25, w 0.25 and d 1.
      const float p[3] = {r[4] * e2[2] - r[5] * e2[1], r[5] * e2[0] - r[3] * e2[2], r[3] * e2[1] - r[4] * e2[0]};
      const float det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
      // A det near zero means the ray runs parallel to the triangle's plane; its sign is not
      // checked, so both faces count.
      if (std::fabs(det) < 1e-12f) continue;
      const float inv = 1 / det;
      const float s[3] = {r[0] - v[0], r[1] - v[1], r[2] - v[2]};
      const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
      if (u < 0 || u > 1) continue;
      const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
      const float w = (r[3] * q[0] + r[4] * q[1] + r[5] * q[2]) * inv;
      if (w < 0 || u + w > 1) continue;
      const float d = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
      // Hits behind the start are dropped; nearest stays INFINITY when no triangle is hit.
      if (d > 0 && d < nearest) nearest = d;
    }
    benchmark::DoNotOptimize(nearest);
  }
  state.SetItemsProcessed(state.iterations());
}

void ObjectRayHitMissing(benchmark::State& state) {
  Soup& soup = TheSoup();
  size_t i = 0;
  for (auto _ : state) {
    const float* r = &soup.misses[6 * (i++ % 256)];
    benchmark::DoNotOptimize(ObjectRayHit(1, 0, r[0], r[1], r[2], r[3], r[4], r[5]));
  }
  state.SetItemsProcessed(state.iterations());
}

void ObjectHitsSphereNear(benchmark::State& state) {
  Soup& soup = TheSoup();
  size_t i = 0;
  for (auto _ : state) {
    const float* r = &soup.rays[6 * (i++ % 256)];
    // The sphere's centre is the ray's start moved back 6 in x and z, 2 units past the ray's
    // target on each of those axes, with radius 0.3.
    benchmark::DoNotOptimize(ObjectHitsSphere(1, 0, r[0] - 6, r[1], r[2] - 6, 0.3));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ObjectRayHitHitting);
BENCHMARK(PlainLoopHitting);
BENCHMARK(ObjectRayHitMissing);
BENCHMARK(ObjectHitsSphereNear);

}  // namespace
