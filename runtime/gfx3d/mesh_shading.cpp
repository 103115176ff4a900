/*
 * Derives per-vertex shading data and shadow edge data for meshes. GenerateNormals puts each
 * frame's build vertices into groups (each vertex alone for flat, shared by position for smooth),
 * then sums face normals and tangent frames per group over the triangles that ForEachTriangle
 * decodes from the build list's marker vertices. BuildCelRamp turns CelRampLevels and a mesh's
 * colour list into a GL texture. DiscardCelRamps deletes those textures and zeroes their ids, so
 * the next BuildCelRamp call builds them again. BuildEdgeList links each edge of frame 0's
 * triangle list to a neighbouring triangle through a hash grid, and ComputeSilhouette needs those
 * links to mark silhouette edges.
 */
#include "gfx3d/mesh_shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"

namespace vnt {

namespace {

// Tolerance per axis for smooth vertices to share a normal.
constexpr float kShareDistance = 1.0f / 256.0f;

// Marker colours start a new list, strip or fan. Marker entries in the build list are not
// vertices.
bool StartsPrimitive(uint32_t colour) {
  return colour == kMarkerList || colour == kMarkerStrip || colour == kMarkerFan;
}

// Calls `triangle(i0, i1, i2)` with build-list indices in the order the
// triangle list holds them (strip triangles keep one facing).
template <typename Visit>
void ForEachTriangle(const std::vector<Vertex>& build, Visit triangle) {
  // Before any marker, vertices are read as a list. Fewer than three leftover vertices form no
  // triangle.
  enum { List, Strip, Fan } mode = List;
  size_t corners[3];
  int count = 0, stripTriangles = 0;
  for (size_t i = 0; i < build.size(); ++i) {
    const uint32_t c = build[i].colour;
    if (StartsPrimitive(c)) {
      mode = c == kMarkerList ? List : c == kMarkerStrip ? Strip : Fan;
      count = 0;
      stripTriangles = 0;
      continue;
    }
    corners[count++] = i;
    if (count < 3) continue;
    triangle(corners[0], corners[1], corners[2]);
    if (mode == List) {
      count = 0;
    } else if (mode == Strip) {
      // In a strip the old corner is replaced by turns, giving (0,1,2), (2,1,3), (2,3,4), (4,3,5).
      // Every triangle then keeps the first one's facing. In a fan corner 0 stays as the hub:
      // (0,1,2), (0,2,3).
      if (++stripTriangles % 2 == 1) {
        corners[0] = corners[2];
      } else {
        corners[1] = corners[2];
      }
      count = 2;
    } else {
      corners[1] = corners[2];
      count = 2;
    }
  }
}

void Normalise(float v[3]) {
  const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // A near-zero sum becomes the zero vector instead of NaN.
  if (squared <= 0.0000001f) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  const float length = std::sqrt(squared);
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

// The group of every build vertex: its own index (flat), or one shared by
// every vertex with the same position key and a position within 1/256 on
// every axis (smooth). Markers get no group (SIZE_MAX).
std::vector<size_t> VertexGroups(const std::vector<Vertex>& build, bool smooth) {
  std::vector<size_t> groups(build.size(), SIZE_MAX);
  std::unordered_map<uint32_t, std::vector<size_t>> byKey;  // key bits -> group leaders
  for (size_t i = 0; i < build.size(); ++i) {
    const Vertex& v = build[i];
    if (StartsPrimitive(v.colour)) continue;
    if (!smooth) {
      groups[i] = i;
      continue;
    }
    // For example, (1, 0, 0) and (1.001, 0, 0) both have key trunc(256) = 256, so they meet in one
    // bucket, and the 1/256 test joins them. The key is rounded to float, so large keys collide
    // more often, but the distance test still decides.
    const auto key = static_cast<float>(
        std::trunc(256.0 * v.x + 65536.0 * static_cast<double>(v.y) + 16777216.0 * static_cast<double>(v.z)));
    uint32_t bits;
    std::memcpy(&bits, &key, 4);
    std::vector<size_t>& leaders = byKey[bits];
    for (size_t leader : leaders) {
      const Vertex& l = build[leader];
      if (std::fabs(l.x - v.x) <= kShareDistance && std::fabs(l.y - v.y) <= kShareDistance &&
          std::fabs(l.z - v.z) <= kShareDistance) {
        groups[i] = leader;
        break;
      }
    }
    // A vertex that matches no leader starts its own group, indexed by its own position in the
    // build list.
    if (groups[i] == SIZE_MAX) {
      groups[i] = i;
      leaders.push_back(i);
    }
  }
  return groups;
}

void Sub(const Vertex& a, const Vertex& b, float out[3]) {
  out[0] = a.x - b.x;
  out[1] = a.y - b.y;
  out[2] = a.z - b.z;
}

// The cross product is not normalised, so larger triangles weigh more in a shared normal. A group
// whose sum is near zero gets the normal (0, 0, 0).
void FrameNormals(Frame& frame, const std::vector<size_t>& groups) {
  std::vector<Vertex>& build = frame.build;
  std::vector<float> sums(3 * build.size(), 0.0f);
  ForEachTriangle(build, [&](size_t i0, size_t i1, size_t i2) {
    float e1[3], e2[3];
    Sub(build[i1], build[i0], e1);
    Sub(build[i2], build[i0], e2);
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    // Sums are filed under the group index, so every vertex of a smooth group reads the same sum.
    for (size_t i : {i0, i1, i2})
      for (int k = 0; k < 3; ++k) sums[3 * groups[i] + k] += n[k];
  });
  for (size_t i = 0; i < build.size(); ++i) {
    if (groups[i] == SIZE_MAX) continue;
    float n[3] = {sums[3 * groups[i]], sums[3 * groups[i] + 1], sums[3 * groups[i] + 2]};
    Normalise(n);
    build[i].nx = n[0];
    build[i].ny = n[1];
    build[i].nz = n[2];
  }
}

// Tangent along u and binormal along the program's v (the stored v negated).
void FrameTangents(Frame& frame, const std::vector<size_t>& groups) {
  std::vector<Vertex>& build = frame.build;
  std::vector<float> sums(6 * build.size(), 0.0f);
  ForEachTriangle(build, [&](size_t i0, size_t i1, size_t i2) {
    const Vertex &a = build[i0], &b = build[i1], &c = build[i2];
    float e1[3], e2[3];
    Sub(b, a, e1);
    Sub(c, a, e2);
    // Solves e1 = du1·T + dv1·B and e2 = du2·T + dv2·B for T and B.
    const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
    const float determinant = du1 * dv2 - du2 * dv1;
    // Triangles whose texture coordinates have (almost) no area are skipped, so they add nothing
    // to the tangent sums.
    if (std::fabs(determinant) <= 0.00001f) return;
    float t[3], s[3];
    for (int k = 0; k < 3; ++k) {
      t[k] = (e1[k] * dv2 - e2[k] * dv1) / determinant;
      // The minus sign turns B along the stored v into the binormal along the program's v.
      s[k] = -(e2[k] * du1 - e1[k] * du2) / determinant;
    }
    for (size_t i : {i0, i1, i2}) {
      for (int k = 0; k < 3; ++k) {
        sums[6 * groups[i] + k] += t[k];
        sums[6 * groups[i] + 3 + k] += s[k];
      }
    }
  });
  for (size_t i = 0; i < build.size(); ++i) {
    if (groups[i] == SIZE_MAX) continue;
    float t[3] = {sums[6 * groups[i]], sums[6 * groups[i] + 1], sums[6 * groups[i] + 2]};
    float s[3] = {sums[6 * groups[i] + 3], sums[6 * groups[i] + 4], sums[6 * groups[i] + 5]};
    Normalise(t);
    Normalise(s);
    build[i].tangentX = t[0];
    build[i].tangentY = t[1];
    build[i].tangentZ = t[2];
    build[i].binormalX = s[0];
    build[i].binormalY = s[1];
    build[i].binormalZ = s[2];
  }
}

// The smallest power of two not below n: 0 and 1 give 1, 5 gives 8, 16 stays 16.
size_t PowerOfTwoAtLeast(size_t n) {
  size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

bool SamePosition(const Vertex& a, const Vertex& b) {
  return std::fabs(a.x - b.x) <= 0.00001f && std::fabs(a.y - b.y) <= 0.00001f && std::fabs(a.z - b.z) <= 0.00001f;
}

}  // namespace

bool GenerateNormals(MeshObjectX& mesh, bool smooth, bool tangents) {
  const bool normals = !mesh.normalsDone;
  // Normals are written whenever they are not done, whatever `tangents` says. Tangents are written
  // only when asked for and not done.
  const bool doTangents = tangents && !mesh.tangentsDone;
  if (!normals && !doTangents) return false;
  for (Frame& frame : mesh.frames) {
    // The grouping is computed once per frame and shared by normals and tangents, so `smooth`
    // governs both.
    const std::vector<size_t> groups = VertexGroups(frame.build, smooth);
    if (normals) FrameNormals(frame, groups);
    if (doTangents) FrameTangents(frame, groups);
  }
  // The done flags are set only after every frame has been written.
  if (normals) mesh.normalsDone = true;
  if (doTangents) mesh.tangentsDone = true;
  return true;
}

std::vector<uint8_t>& CelRampLevels() {
  // One static list shared by every mesh. SetCelShadingRamp replaces its contents.
  static std::vector<uint8_t> levels = {100, 160, 160, 160, 160, 160, 160, 207,
                                        255, 255, 255, 255, 255, 255, 255, 255};
  return levels;
}

void BuildCelRamp(MeshObjectX& mesh) {
  // The texture is built once per mesh: a mesh that already has one keeps it until DiscardCelRamps
  // zeroes the id.
  if (mesh.rampTexture != 0 || engine == nullptr || engine->glReady == 0) return;
  const std::vector<uint8_t>& ramp = CelRampLevels();
  if (ramp.empty()) return;
  // For example, 10 colours give height 16. Heights are capped at 32768 rows, and colours past
  // that get no row.
  const size_t height = std::min<size_t>(PowerOfTwoAtLeast(std::max<size_t>(mesh.colours.size(), 1)), 32768);
  // For example, 16 levels give 64, the smallest width allowed, and 200 levels give 512, the
  // largest.
  const size_t width = std::clamp<size_t>(PowerOfTwoAtLeast(4 * ramp.size()), 64, 512);
  std::vector<uint8_t> texels(width * height * 4, 0);
  // Rows past the colour count stay all zero, alpha included.
  for (size_t row = 0; row < std::min(height, mesh.colours.size()); ++row) {
    const uint32_t colour = mesh.colours[row];
    for (size_t x = 0; x < width; ++x) {
      // Each level covers width / levels texels, e.g. 4 texels per level at width 64 with 16
      // levels.
      const unsigned level = ramp[x * ramp.size() / width];
      uint8_t* t = &texels[(row * width + x) * 4];
      // A marker colour's row holds the plain grey ramp.
      if (IsMarker(colour)) {
        t[0] = t[1] = t[2] = static_cast<uint8_t>(level);
      } else {
        // Red first: the texels are uploaded as RGBA.
        t[0] = static_cast<uint8_t>((colour & 255) * level / 255);
        // Each channel is scaled by the level, e.g. red 200 at level 160 gives 200·160/255 = 125.
        t[1] = static_cast<uint8_t>(((colour >> 8) & 255) * level / 255);
        t[2] = static_cast<uint8_t>(((colour >> 16) & 255) * level / 255);
      }
      t[3] = 255;
    }
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenTextures(1, &mesh.rampTexture);
  glBindTexture(GL_TEXTURE_2D, mesh.rampTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  // S is clamped so the ramp's ends don't blend across. T repeats over the rows.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texels.data());
  // The distance in t from one colour row to the next.
  mesh.rampRowStep = 1.0f / static_cast<float>(height);
  // The ramp was bound directly with glBindTexture, so the binder's remembered texture state is
  // dropped.
  ForgetTextureState();
}

void DiscardCelRamps() {
  if (scene3d == nullptr) return;
  const bool glReady = engine != nullptr && engine->glReady != 0;
  for (ObjectEntry& entry : scene3d->objects) {
    for (MeshObjectX& mesh : entry.meshes) {
      // Without a GL context the ids are only zeroed, not deleted.
      if (mesh.rampTexture != 0 && glReady) glDeleteTextures(1, &mesh.rampTexture);
      mesh.rampTexture = 0;
    }
  }
  if (glReady) ForgetTextureState();
}

namespace {

// Positions are "the same" within 0.00001 on each axis (SamePosition). The
// edge list finds, for each triangle edge, the first other triangle holding
// the same edge: corners are filed by a grid of cells ten times that size, so
// a corner's matches lie in its own cell or, near a cell's side, in the cell
// beyond it. The answer is the one a comparison of every edge with every
// other gives, in time proportional to the triangles.
constexpr double kSameDistance = 0.00001;
// Ten times the same-position distance, so a matching corner is either in its own cell or just
// past a side.
constexpr double kCellSize = 0.0001;
// Rounding between float and double is far below this.
constexpr double kSideMargin = 2.0 * kSameDistance;
// The clamp keeps every cell index inside the int64_t range.
constexpr double kLargestCell = 4.0e18;

struct CellKey {
  int64_t x, y, z;
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Mixes the three cell coordinates into one hash. Whether two keys are equal is still decided by
// operator==.
struct CellKeyHash {
  size_t operator()(const CellKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

// The cell of a coordinate; very far out, cells are clamped (they only grow
// fuller, the final comparison decides).
int64_t CellOf(double v) {
  // For example, 0.00025 falls in cell 2 and -0.00005 in cell -1.
  const double cell = std::floor(v / kCellSize);
  return static_cast<int64_t>(std::max(-kLargestCell, std::min(kLargestCell, cell)));
}

// The cells (1 to 3) along one axis that can hold a position the same as v.
int CellsAlong(double v, int64_t (&out)[3]) {
  const int64_t cell = CellOf(v);
  int n = 0;
  out[n++] = cell;
  const double low = static_cast<double>(cell) * kCellSize;
  // For example, v = 0.000205 lies 0.000005 above the low side of cell 2, so cell 1 is searched
  // too.
  if (v - low <= kSideMargin) out[n++] = cell - 1;
  if (low + kCellSize - v <= kSideMargin) out[n++] = cell + 1;
  return n;
}

bool Finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The edge matches in either direction, so triangles of opposite winding are linked too.
bool HasEdge(const std::vector<Vertex>& tris, size_t o, const Vertex& a, const Vertex& b) {
  for (size_t j = 0; j < 3; ++j) {
    const Vertex& c = tris[3 * o + j];
    const Vertex& d = tris[3 * o + (j + 1) % 3];
    if ((SamePosition(a, c) && SamePosition(b, d)) || (SamePosition(a, d) && SamePosition(b, c))) return true;
  }
  return false;
}

}  // namespace

void BuildEdgeList(MeshObjectX& mesh) {
  // The edge list is built once, from frame 0's triangle list only.
  if (!mesh.shadowEdges.empty() || mesh.frames.empty()) return;
  const std::vector<Vertex>& tris = mesh.frames[0].triangles;
  const size_t count = tris.size() / 3;
  // Every edge starts with neighbour -1 (none).
  mesh.shadowEdges.assign(3 * count, ShadowEdge{-1, 0, {0, 0, 0}});
  // Every corner's triangle, filed by the corner's cell. A corner that is not
  // finite is the same as nothing.
  std::unordered_map<CellKey, std::vector<uint32_t>, CellKeyHash> cells;
  cells.reserve(3 * count);
  for (size_t t = 0; t < count; ++t) {
    for (size_t k = 0; k < 3; ++k) {
      const Vertex& v = tris[3 * t + k];
      if (!Finite(v)) continue;
      std::vector<uint32_t>& list = cells[CellKey{CellOf(v.x), CellOf(v.y), CellOf(v.z)}];
      // A triangle is filed once per cell when its corners in that cell come one after another.
      // The HasEdge test decides any repeated visits.
      if (list.empty() || list.back() != t) list.push_back(static_cast<uint32_t>(t));
    }
  }
  for (size_t t = 0; t < count; ++t) {
    for (size_t k = 0; k < 3; ++k) {
      const Vertex& a = tris[3 * t + k];
      const Vertex& b = tris[3 * t + (k + 1) % 3];
      if (!Finite(a) || !Finite(b)) continue;
      // Any triangle holding this edge has a corner the same as a.
      int64_t xs[3], ys[3], zs[3];
      const int nx = CellsAlong(a.x, xs), ny = CellsAlong(a.y, ys), nz = CellsAlong(a.z, zs);
      int64_t best = -1;
      for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
          for (int l = 0; l < nz; ++l) {
            const auto found = cells.find(CellKey{xs[i], ys[j], zs[l]});
            if (found == cells.end()) continue;
            for (const uint32_t o : found->second) {
              // Triangles at or above the best found so far are skipped. The result is therefore
              // the lowest other triangle holding the edge, in whatever order the cells are
              // visited.
              if (o == t || (best >= 0 && o >= best)) continue;
              if (HasEdge(tris, o, a, b)) best = o;
            }
          }
        }
      }
      // Stays -1 for an open edge, one no other triangle shares.
      mesh.shadowEdges[3 * t + k].neighbour = static_cast<int32_t>(best);
    }
  }
}

void ComputeSilhouette(MeshObjectX& mesh, const std::vector<Vertex>& vertices, const float light[3]) {
  // Only triangles covered both by `vertices` and by the edge list count. Before BuildEdgeList
  // there are none, and nothing is marked.
  const size_t count = std::min(vertices.size() / 3, mesh.shadowEdges.size() / 3);
  mesh.facesLight.assign(count, 0);
  for (size_t t = 0; t < count; ++t) {
    const Vertex &a = vertices[3 * t], &b = vertices[3 * t + 1], &c = vertices[3 * t + 2];
    float e1[3], e2[3];
    Sub(b, a, e1);
    Sub(c, a, e2);
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float toLight[3] = {light[0] - (a.x + b.x + c.x) / 3.0f, light[1] - (a.y + b.y + c.y) / 3.0f,
                              light[2] - (a.z + b.z + c.z) / 3.0f};
    // A triangle faces the light when its winding normal points towards the light from its
    // centroid. Exactly edge-on (dot product 0) counts as facing.
    mesh.facesLight[t] = n[0] * toLight[0] + n[1] * toLight[1] + n[2] * toLight[2] >= 0.0f ? 1 : 0;
  }
  for (size_t t = 0; t < count; ++t) {
    for (size_t k = 0; k < 3; ++k) {
      ShadowEdge& edge = mesh.shadowEdges[3 * t + k];
      const bool neighbourLit = edge.neighbour >= 0 && static_cast<size_t>(edge.neighbour) < count &&
                                mesh.facesLight[static_cast<size_t>(edge.neighbour)] != 0;
      // An edge is on the silhouette when its triangle faces the light and the triangle across it
      // does not, is missing, or lies outside `count`. The unlit side marks nothing.
      edge.silhouette = mesh.facesLight[t] != 0 && !neighbourLit ? 1 : 0;
    }
  }
}

}  // namespace vnt
