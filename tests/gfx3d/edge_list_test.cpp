// The silhouette edge list (each triangle edge's first other triangle with the
// same edge, positions the same within 0.00001 on each axis) against the plain
// comparison of every edge with every other, kept here as the reference, on
// meshes with shared, duplicated, nearly equal and unusable positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gfx3d/mesh_shading.h"
#include "gfx3d/object_model.h"

namespace {

using vnt::MeshObjectX;
using vnt::Vertex;

bool Same(const Vertex& a, const Vertex& b) {
  return std::fabs(a.x - b.x) <= 0.00001f && std::fabs(a.y - b.y) <= 0.00001f && std::fabs(a.z - b.z) <= 0.00001f;
}

std::vector<int32_t> ReferenceNeighbours(const std::vector<Vertex>& tris) {
  const size_t count = tris.size() / 3;
  std::vector<int32_t> result(3 * count, -1);
  for (size_t t = 0; t < count; ++t) {
    for (size_t k = 0; k < 3; ++k) {
      const Vertex& a = tris[3 * t + k];
      const Vertex& b = tris[3 * t + (k + 1) % 3];
      for (size_t o = 0; o < count && result[3 * t + k] < 0; ++o) {
        if (o == t) continue;
        for (size_t j = 0; j < 3; ++j) {
          const Vertex& c = tris[3 * o + j];
          const Vertex& d = tris[3 * o + (j + 1) % 3];
          if ((Same(a, c) && Same(b, d)) || (Same(a, d) && Same(b, c))) {
            result[3 * t + k] = static_cast<int32_t>(o);
            break;
          }
        }
      }
    }
  }
  return result;
}

std::vector<int32_t> BuiltNeighbours(const std::vector<Vertex>& tris) {
  MeshObjectX mesh;
  mesh.frames.resize(1);
  mesh.frames[0].triangles = tris;
  vnt::BuildEdgeList(mesh);
  std::vector<int32_t> result;
  for (const vnt::ShadowEdge& edge : mesh.shadowEdges) result.push_back(edge.neighbour);
  return result;
}

Vertex At(float x, float y, float z) {
  Vertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// A sphere of rings and segments, each triangle with corners of its own.
std::vector<Vertex> Sphere(int rings, int segments, float radius, float cx) {
  std::vector<Vertex> tris;
  auto point = [&](int ring, int segment) {
    const double theta = M_PI * ring / rings, phi = 2 * M_PI * segment / segments;
    return At(cx + static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
              static_cast<float>(radius * std::cos(theta)), static_cast<float>(radius * std::sin(theta) * std::sin(phi)));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vertex a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
      tris.insert(tris.end(), {a, b, c, a, c, d});
    }
  }
  return tris;
}

TEST(EdgeList, NeighboursAreThoseOfTheComparisonOfEveryEdge) {
  std::mt19937 random(7);
  std::vector<std::pair<std::string, std::vector<Vertex>>> meshes;
  meshes.push_back({"a sphere, poles and seams included", Sphere(12, 16, 1.5f, 0.0f)});
  meshes.push_back({"far from the origin", Sphere(6, 8, 0.01f, 123456.0f)});

  // A cube of separate faces, then every triangle once more: the duplicate
  // is the first neighbour of some edges.
  std::vector<Vertex> cube;
  const float p = 0.5f;
  const Vertex corners[8] = {At(-p, -p, -p), At(p, -p, -p), At(p, p, -p), At(-p, p, -p),
                             At(-p, -p, p),  At(p, -p, p),  At(p, p, p),  At(-p, p, p)};
  const int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    cube.insert(cube.end(), {corners[f[0]], corners[f[1]], corners[f[2]], corners[f[0]], corners[f[2]], corners[f[3]]});
  }
  std::vector<Vertex> doubled = cube;
  doubled.insert(doubled.end(), cube.begin(), cube.end());
  meshes.push_back({"a cube", cube});
  meshes.push_back({"a cube twice over", doubled});

  // Corners drawn from a few points on cell sides (multiples of 0.0001),
  // moved by less and by more than the sameness distance.
  std::vector<Vertex> soup;
  const float offsets[] = {0.0f, 0.000004f, -0.000004f, 0.0000099f, -0.0000099f, 0.000012f, -0.000012f, 0.00003f};
  std::uniform_int_distribution<int> pick(0, 5), jitter(0, 7);
  for (int t = 0; t < 400; ++t) {
    for (int k = 0; k < 3; ++k) {
      const int i = pick(random);
      soup.push_back(At(0.0003f * static_cast<float>(i % 3) + offsets[jitter(random)],
                        -0.0001f * static_cast<float>(i / 3) + offsets[jitter(random)], 0.5f + offsets[jitter(random)]));
    }
  }
  meshes.push_back({"nearly equal corners across cell sides", soup});

  // Degenerate triangles and corners that are no position at all.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<Vertex> odd = {At(0, 0, 0), At(0, 0, 0), At(1, 0, 0),      At(1, 0, 0), At(0, 0, 0), At(0, 0, 0),
                             At(nan, 0, 0), At(1, 1, 1), At(2, 2, 2),    At(2, 2, 2), At(1, 1, 1), At(nan, 0, 0),
                             At(inf, 0, 0), At(3, 3, 3), At(4, 4, 4),    At(4, 4, 4), At(3, 3, 3), At(inf, 0, 0),
                             At(1e30f, 1e30f, -1e30f), At(5, 5, 5), At(6, 6, 6),
                             At(6, 6, 6), At(5, 5, 5), At(1e30f, 1e30f, -1e30f)};
  meshes.push_back({"degenerate, not finite and huge corners", odd});
  meshes.push_back({"empty", {}});

  for (const auto& [what, tris] : meshes) {
    SCOPED_TRACE(what);
    const std::vector<int32_t> expected = ReferenceNeighbours(tris);
    EXPECT_EQ(BuiltNeighbours(tris), expected);
    size_t found = 0;
    for (const int32_t n : expected) found += n >= 0 ? 1 : 0;
    if (!tris.empty() && what != std::string("degenerate, not finite and huge corners")) {
      EXPECT_GT(found, 0u) << "the mesh has shared edges to find";
    }
  }
}

}  // namespace
