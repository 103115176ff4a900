// The indexed form of a mesh: every triangle corner reads, through the corner
// index, a vertex equal byte for byte to its own in every frame, and no two
// shared vertices are the same in every frame (checked against a set of the
// corners' bytes), on meshes with repeated corners, corners equal in one frame
// only, NaN and signed zeros; no index for frames of different lengths or
// for meshes with few corners shared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gfx3d/object_model.h"
#include "gfx3d/shared_vertices.h"

namespace {

using vnt::Frame;
using vnt::MeshObjectX;
using vnt::Vertex;

Vertex At(float x, float y, float z, float u = 0, float v = 0) {
  Vertex vertex{};
  vertex.x = x, vertex.y = y, vertex.z = z;
  vertex.nx = 0, vertex.ny = 0, vertex.nz = 1;
  vertex.u = u, vertex.v = v;
  return vertex;
}

// A grid of quads, two triangles each, corners repeated as a triangle list has them.
std::vector<Vertex> Grid(int columns, int rows) {
  std::vector<Vertex> corners;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const Vertex q[4] = {At(c, r, 0, c / 8.0f, r / 8.0f), At(c + 1, r, 0, (c + 1) / 8.0f, r / 8.0f),
                           At(c + 1, r + 1, 0, (c + 1) / 8.0f, (r + 1) / 8.0f), At(c, r + 1, 0, c / 8.0f, (r + 1) / 8.0f)};
      for (int i : {0, 1, 2, 0, 2, 3}) corners.push_back(q[i]);
    }
  return corners;
}

MeshObjectX MeshOf(const std::vector<std::vector<Vertex>>& frames) {
  MeshObjectX mesh;
  for (const auto& triangles : frames) {
    Frame frame;
    frame.triangles = triangles;
    mesh.frames.push_back(frame);
  }
  mesh.working = frames.empty() ? std::vector<Vertex>() : frames[0];
  return mesh;
}

// The corner's bytes in every frame.
std::string CornerBytes(const MeshObjectX& mesh, size_t i) {
  std::string bytes;
  for (const Frame& frame : mesh.frames) bytes.append(reinterpret_cast<const char*>(&frame.triangles[i]), sizeof(Vertex));
  return bytes;
}

void ExpectFaithful(const MeshObjectX& mesh, const char* name) {
  const size_t corners = mesh.frames[0].triangles.size();
  ASSERT_EQ(mesh.cornerIndex.size(), corners) << name;
  std::set<std::string> distinct;
  for (size_t i = 0; i < corners; ++i) distinct.insert(CornerBytes(mesh, i));
  for (const Frame& frame : mesh.frames) {
    ASSERT_EQ(frame.shared.size(), distinct.size()) << name;
    for (size_t i = 0; i < corners; ++i) {
      ASSERT_LT(mesh.cornerIndex[i], frame.shared.size()) << name;
      EXPECT_EQ(std::memcmp(&frame.shared[mesh.cornerIndex[i]], &frame.triangles[i], sizeof(Vertex)), 0)
          << name << ": corner " << i;
    }
  }
}

TEST(SharedVertices, EveryCornerReadsItsOwnVertexAndNoTwoSharedAreTheSame) {
  const float nan = std::nanf("");
  std::vector<Vertex> grid = Grid(12, 9);
  std::vector<Vertex> moved = grid;
  for (Vertex& v : moved) v.z += v.x * 0.5f;
  // Frame 1 parts the corners at x == 3 that frame 0 shares: each copy moves on its own.
  std::vector<Vertex> parted = grid;
  for (size_t i = 0; i < parted.size(); ++i) {
    if (parted[i].x == 3.0f) parted[i].y += static_cast<float>(i) * 0.001f;
  }
  std::vector<Vertex> doubled = grid;
  doubled.insert(doubled.end(), grid.begin(), grid.end());
  std::vector<Vertex> odd = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(nan, 0, 0), At(nan, 0, 0), At(0, 0, 0),
                             At(-0.0f, 0, 0), At(0, -0.0f, 0), At(0, 0, 0)};
  odd[5].colourIndex = 1;  // equal position, another field differs
  for (int copy = 0; copy < 2; ++copy) odd.insert(odd.end(), odd.begin(), odd.begin() + 9);

  struct Case {
    const char* name;
    std::vector<std::vector<Vertex>> frames;
    size_t expectedShared;
  };
  const Case cases[] = {
      {"grid, one frame", {grid}, 13 * 10},
      {"grid, two frames", {grid, moved}, 13 * 10},
      {"corners parted in the second frame", {grid, parted}, 0},
      {"every triangle twice", {doubled}, 13 * 10},
      {"NaN, signed zeros and another field", {odd}, 7},
  };
  for (const Case& c : cases) {
    MeshObjectX mesh = MeshOf(c.frames);
    vnt::ShareVertices(mesh);
    ExpectFaithful(mesh, c.name);
    if (c.expectedShared != 0) {
      EXPECT_EQ(mesh.frames[0].shared.size(), c.expectedShared) << c.name;
    }
  }
  MeshObjectX parted2 = MeshOf({grid, parted});
  vnt::ShareVertices(parted2);
  EXPECT_GT(parted2.frames[0].shared.size(), 13u * 10u) << "corners equal in one frame only stay apart";
}

TEST(SharedVertices, MeshesWithFewCornersSharedKeepWholeLists) {
  // Separate triangles: nothing shared. Two triangles of three sharing an edge: 7 of 9 distinct.
  std::vector<Vertex> apart, edge;
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 3; ++k) apart.push_back(At(static_cast<float>(t), static_cast<float>(k), 0));
  edge = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(1, 0, 0), At(0, 1, 0), At(1, 1, 0), At(5, 5, 0), At(6, 5, 0),
          At(5, 6, 0)};
  for (const auto& triangles : {apart, edge}) {
    MeshObjectX mesh = MeshOf({triangles});
    vnt::ShareVertices(mesh);
    EXPECT_TRUE(mesh.cornerIndex.empty());
    EXPECT_TRUE(mesh.frames[0].shared.empty());
  }
}

TEST(SharedVertices, FramesOfDifferentLengthsAndEmptyMeshesGetNoIndex) {
  std::vector<Vertex> grid = Grid(2, 2);
  MeshObjectX uneven = MeshOf({grid, std::vector<Vertex>(grid.begin(), grid.begin() + 6)});
  vnt::ShareVertices(uneven);
  EXPECT_TRUE(uneven.cornerIndex.empty());
  EXPECT_TRUE(uneven.frames[0].shared.empty());
  MeshObjectX empty = MeshOf({{}});
  vnt::ShareVertices(empty);
  EXPECT_TRUE(empty.cornerIndex.empty());
  MeshObjectX none;
  vnt::ShareVertices(none);
  EXPECT_TRUE(none.cornerIndex.empty());
}

TEST(SharedVertices, MadeAgainAfterTheTrianglesAre) {
  MeshObjectX mesh;
  Frame frame;
  for (const Vertex& v : Grid(3, 3)) frame.build.push_back(v);
  mesh.frames.push_back(frame);
  mesh.Triangulate();
  vnt::ShareVertices(mesh);
  const size_t before = mesh.frames[0].shared.size();
  ASSERT_GT(before, 0u);
  mesh.frames[0].build.resize(mesh.frames[0].build.size() / 3 * 3 - 6);  // two triangles fewer
  mesh.Triangulate();
  EXPECT_TRUE(mesh.cornerIndex.empty()) << "Triangulate drops the index";
  vnt::ShareVertices(mesh);
  ExpectFaithful(mesh, "made again");
  EXPECT_EQ(mesh.cornerIndex.size(), mesh.frames[0].triangles.size());
}

}  // namespace
