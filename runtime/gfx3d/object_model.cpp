/*
 * Turns each frame's build list, where marker vertices start triangle lists, strips or fans, into
 * a flat list of three vertices per triangle. It also clears the meshes' derived data, converts
 * packed colours to floats, computes per-frame bounding spheres and builds a mesh's colour table.
 * TriangleVertexCount mirrors TriangulateFrame's counting so the triangle list is reserved once.
 * BuildColourList fills the colour table that Triangulate reads for its vertex-colour flag.
 */
#include "gfx3d/object_model.h"

#include <cmath>
#include <unordered_map>


namespace vnt {

namespace {

enum class Primitive { List, Strip, Fan };

bool StartsPrimitive(uint32_t colour) {
  return colour == kMarkerList || colour == kMarkerStrip || colour == kMarkerFan;
}

// How many vertices the triangle list of a build list will hold.
size_t TriangleVertexCount(const std::vector<Vertex>& build) {
  // Vertices before any marker form a plain list. After a triangle, a list restarts at 0 corners
  // while strips and fans keep 2. Example: a strip marker and five vertices gives 3 + 3 + 3 = 9.
  size_t vertices = 0, corners = 0;
  bool list = true;
  for (const Vertex& v : build) {
    if (StartsPrimitive(v.colour)) {
      list = v.colour == kMarkerList;
      corners = 0;
      continue;
    }
    if (++corners < 3) continue;
    vertices += 3;
    corners = list ? 0 : 2;
  }
  return vertices;
}

void TriangulateFrame(Frame& frame) {
  frame.rayPositions.clear();
  frame.triangles.clear();
  // Reserving the exact count keeps pushes from reallocating during the loop.
  frame.triangles.reserve(TriangleVertexCount(frame.build));
  Primitive mode = Primitive::List;
  // Points into frame.build, which is not changed while the loop runs.
  const Vertex* corners[3];
  int count = 0;
  int stripTriangles = 0;
  for (const Vertex& v : frame.build) {
    if (StartsPrimitive(v.colour)) {
      mode = v.colour == kMarkerList ? Primitive::List : v.colour == kMarkerStrip ? Primitive::Strip : Primitive::Fan;
      count = 0;
      stripTriangles = 0;
      continue;
    }
    corners[count++] = &v;
    if (count < 3) continue;
    frame.triangles.push_back(*corners[0]);
    frame.triangles.push_back(*corners[1]);
    frame.triangles.push_back(*corners[2]);
    switch (mode) {
      case Primitive::List:
        count = 0;
        break;
      case Primitive::Strip:
        // (a, b, c, d, e) gives (a, b, c), (c, b, d), (c, d, e): the newest
        // corner replaces the first after odd triangles, the second after even.
        if (++stripTriangles % 2 == 1) {
          corners[0] = corners[2];
        } else {
          corners[1] = corners[2];
        }
        count = 2;
        break;
      case Primitive::Fan:
        // The first corner stays as the hub: (a, b, c, d) gives (a, b, c) and (a, c, d).
        corners[1] = corners[2];
        count = 2;
        break;
    }
  }
}

}  // namespace

void MeshObjectX::Triangulate() {
  for (Frame& frame : frames) {
    TriangulateFrame(frame);
    frame.shared.clear();
  }
  cornerIndex.clear();  // the indexed form is made again when next drawn
  sharingDone = false;
  // Only frame 0's triangles are copied into the working list; other frames keep their own lists.
  working = frames.empty() ? std::vector<Vertex>() : frames[0].triangles;
  vertexColours = false;
  // Reads the colour table, so the flag follows the build lists as of the last BuildColourList.
  for (uint32_t c : colours) {
    if (c != kPlainWhite && !IsMarker(c)) vertexColours = true;
  }
}

void MeshObjectX::Clear() {
  vertexBuffers[0] = vertexBuffers[1] = vertexBuffers[2] = 0;
  cornerIndex.clear();
  sharingDone = false;
  rampTexture = 0;
  rampRowStep = 0.0f;
  frames.clear();
  working.clear();
  colours.clear();
  normalsDone = tangentsDone = vertexColours = false;
  shadowEdges.clear();
  facesLight.clear();
  textureA = textureB = 0;
}

void SetVertexColour(Vertex& v, uint32_t colour) {
  v.colour = colour;
  if (IsMarker(colour)) {
    v.r = v.g = v.b = 1.0f;
  } else {
    // Red sits in the low byte. Example: 0x0000FF00 gives r 0, g 1, b 0.
    v.r = static_cast<float>(colour & 255) / 255.0f;
    v.g = static_cast<float>((colour >> 8) & 255) / 255.0f;
    v.b = static_cast<float>((colour >> 16) & 255) / 255.0f;
  }
  v.a = 1.0f;
}

void ComputeBoundingSpheres(MeshObjectX& mesh) {
  for (Frame& frame : mesh.frames) {
    frame.centre[0] = frame.centre[1] = frame.centre[2] = 0.0f;
    frame.radius = 0.0f;
    if (frame.triangles.empty()) continue;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (const Vertex& v : frame.triangles) {
      sum[0] += v.x;
      sum[1] += v.y;
      sum[2] += v.z;
    }
    // Each triangle corner is counted, so a vertex shared by several triangles weighs more in the
    // mean.
    const auto count = static_cast<float>(frame.triangles.size());
    for (int i = 0; i < 3; ++i) frame.centre[i] = sum[i] / count;
    float largest = 0.0f;
    for (const Vertex& v : frame.triangles) {
      const float dx = v.x - frame.centre[0], dy = v.y - frame.centre[1], dz = v.z - frame.centre[2];
      const float squared = dx * dx + dy * dy + dz * dz;
      // Distances with a squared value below 1e-7 count as 0, so sqrt is not called on them.
      const float distance = squared < 0.0000001f ? 0.0f : std::sqrt(squared);
      if (distance > largest) largest = distance;
    }
    frame.radius = std::fabs(largest);
  }
}

void BuildColourList(MeshObjectX& mesh) {
  mesh.colours.clear();
  std::unordered_map<uint32_t, uint32_t> positions;
  for (Frame& frame : mesh.frames) {
    for (Vertex& v : frame.build) {
      // Colours are numbered by first appearance across all frames. Example: build colours A, B, A
      // give the table [A, B] and indices 0, 1, 0.
      auto [at, added] = positions.try_emplace(v.colour, static_cast<uint32_t>(mesh.colours.size()));
      if (added) mesh.colours.push_back(v.colour);
      v.colourIndex = at->second;
    }
  }
}

}  // namespace vnt
