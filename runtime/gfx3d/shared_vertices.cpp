/*
 * Maps each triangle corner of a mesh to a shared vertex; two corners merge only if their Vertex
 * bytes match in every frame. Corners are hashed across all frames, and corners with equal hashes
 * are told apart by a byte comparison with each candidate's first corner. The index is kept only
 * when it cuts the vertex count to at most two thirds. Each frame's shared list then holds the
 * representative vertices in index order.
 */
#include "gfx3d/shared_vertices.h"

#include <cstring>
#include <unordered_map>

namespace vnt {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr size_t kWords = sizeof(Vertex) / sizeof(uint32_t);

uint64_t Mix(uint64_t h, uint32_t word) {
  h ^= word;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// A hash of corner `i` in every frame.
uint64_t CornerHash(const MeshObjectX& mesh, size_t i) {
  uint64_t h = 0x6A09E667F3BCC909ull;
  for (const Frame& frame : mesh.frames) {
    uint32_t words[kWords];
    std::memcpy(words, &frame.triangles[i], sizeof(Vertex));
    for (uint32_t w : words) h = Mix(h, w);
  }
  return h;
}

bool SameCorner(const MeshObjectX& mesh, size_t a, size_t b) {
  for (const Frame& frame : mesh.frames) {
    if (std::memcmp(&frame.triangles[a], &frame.triangles[b], sizeof(Vertex)) != 0) return false;
  }
  return true;
}

}  // namespace

void ShareVertices(MeshObjectX& mesh) {
  // The flag is set before the early returns, so a mesh that gets no index is not retried on every
  // call.
  if (mesh.sharingDone) return;
  mesh.sharingDone = true;
  mesh.cornerIndex.clear();
  for (Frame& frame : mesh.frames) frame.shared.clear();
  if (mesh.frames.empty()) return;
  const size_t corners = mesh.frames[0].triangles.size();
  for (const Frame& frame : mesh.frames) {
    if (frame.triangles.size() != corners) return;
  }
  if (corners == 0 || corners >= kNone) return;

  // Distinct corners chained by hash: the first corner of each shared vertex
  // and, per shared vertex, the next one whose hash was the same.
  std::unordered_map<uint64_t, uint32_t> firstWithHash;
  firstWithHash.reserve(corners);
  std::vector<uint32_t> firstCorner, nextWithHash;
  mesh.cornerIndex.resize(corners);
  for (size_t i = 0; i < corners; ++i) {
    // try_emplace stores kNone for a new hash. References to unordered_map values stay valid
    // across later inserts.
    uint32_t& head = firstWithHash.try_emplace(CornerHash(mesh, i), kNone).first->second;
    uint32_t found = kNone, last = kNone;
    for (uint32_t s = head; s != kNone; s = nextWithHash[s]) {
      if (SameCorner(mesh, firstCorner[s], i)) {
        found = s;
        break;
      }
      last = s;
    }
    if (found == kNone) {
      found = static_cast<uint32_t>(firstCorner.size());
      firstCorner.push_back(static_cast<uint32_t>(i));
      nextWithHash.push_back(kNone);
      (last == kNone ? head : nextWithHash[last]) = found;
    }
    mesh.cornerIndex[i] = found;
  }
  // Example: 300 corners with 210 distinct gives 630 > 600, so the index is dropped; with 200
  // distinct, 600 is not greater than 600, so it is kept.
  if (3 * firstCorner.size() > 2 * corners) {
    // Few corners shared: the index would save little and cost memory.
    mesh.cornerIndex.clear();
    return;
  }
  for (Frame& frame : mesh.frames) {
    frame.shared.reserve(firstCorner.size());
    for (uint32_t corner : firstCorner) frame.shared.push_back(frame.triangles[corner]);
  }
}

}  // namespace vnt
