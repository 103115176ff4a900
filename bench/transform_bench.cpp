// Object placements per second: translation, scale, one axis-aligned and one
// general rotation, then the composed matrix, through the commands; beside a
// bare reference that builds the same four matrices with sin and cos and
// multiplies them with a plain 4 x 4 loop.
#include <benchmark/benchmark.h>

#include <cmath>

#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"

namespace {

// Pi / 180.
constexpr float kDegreesToRadians = 0.017453292f;

// Column-major, as Times reads it: row r, column c sits at m[4 * c + r], translation in m[12] to
// m[14].
struct Matrix {
  float m[16];
};

Matrix Identity() {
  Matrix r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Matrix Times(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Row of a times column of b, so Times(a, b) applied to a point applies b first.
      for (int k = 0; k < 4; ++k) sum += a.m[4 * k + row] * b.m[4 * c + k];
      r.m[4 * c + row] = sum;
    }
  return r;
}

// Rotation about the axis scaled to unit length; example: 90 degrees about (0, 0, 1) gives c 0, s
// 1, m[1] 1 and m[4] -1, turning the x axis into y.
Matrix AxisAngle(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  x /= length;
  y /= length;
  z /= length;
  const float c = std::cos(degrees * kDegreesToRadians), s = std::sin(degrees * kDegreesToRadians), t = 1.0f - c;
  Matrix r = Identity();
  r.m[0] = x * x * t + c;
  r.m[1] = y * x * t + z * s;
  r.m[2] = x * z * t - y * s;
  r.m[4] = x * y * t - z * s;
  r.m[5] = y * y * t + c;
  r.m[6] = y * z * t + x * s;
  r.m[8] = x * z * t + y * s;
  r.m[9] = y * z * t - x * s;
  r.m[10] = z * z * t + c;
  return r;
}

// The four placement commands act on a local scene through vnt::scene3d, then ComputeSlotMatrix
// composes them.
void ObjectPlacementCommands(benchmark::State& state) {
  vnt::Zezazaza3D scene(nullptr);
  vnt::scene3d = &scene;
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.5f;
    SetTranslation(angle, 2.0, -3.0);
    SetScale(2.0, 2.0, 2.0);
    AddRotation(angle, 0.0, 1.0, 0.0);
    AddRotation(angle * 0.5f, 1.0, 2.0, 3.0);
    benchmark::DoNotOptimize(vnt::ComputeSlotMatrix(scene).m[0]);
  }
  // Cleared before the local scene goes out of scope.
  vnt::scene3d = nullptr;
  state.SetItemsProcessed(state.iterations());
}

void ObjectPlacementBareReference(benchmark::State& state) {
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.5f;
    Matrix translation = Identity();
    translation.m[12] = angle;
    translation.m[13] = 2.0f;
    translation.m[14] = -3.0f;
    Matrix scale = Identity();
    scale.m[0] = scale.m[5] = scale.m[10] = 2.0f;
    const Matrix first = AxisAngle(angle, 0.0f, 1.0f, 0.0f);
    const Matrix second = AxisAngle(angle * 0.5f, 1.0f, 2.0f, 3.0f);
    // On a point this scales first, then applies the first rotation, then the second, then
    // translates.
    const Matrix m = Times(Times(Times(translation, second), first), scale);
    benchmark::DoNotOptimize(m.m[0]);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ObjectPlacementCommands);
BENCHMARK(ObjectPlacementBareReference);

}  // namespace
