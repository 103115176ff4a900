// Objects built from the program's own vertices, reading an object's
// triangles back, and the cel-shading ramp.
#include <cmath>

#include "base/error_codes.h"
#include "base/program_end.h"
#include "gfx3d/mesh_shading.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"

namespace vnt {

namespace {

// Shared by StartObject, AddVertex, NewStrip and FinishObject, which must come in that order for
// one object.
Int buildingObject = -1;  // the object being built, -1 for none

MeshObjectX* BuildingMesh() {
  // Null unless an object is being built and it still has a first mesh with at least one frame.
  if (scene3d == nullptr || buildingObject < 0) return nullptr;
  ObjectEntry& entry = scene3d->objects[static_cast<size_t>(buildingObject)];
  if (entry.meshes.empty() || entry.meshes[0].frames.empty()) return nullptr;
  return &entry.meshes[0];
}

void AppendBuildVertex(float x, float y, float z, float u, float v, uint32_t colour) {
  MeshObjectX* mesh = BuildingMesh();
  if (mesh == nullptr) return;
  Vertex vertex{};
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  vertex.u = u;
  // v is stored negated, the sign the mesh shading code treats as the stored v.
  vertex.v = -v;
  SetVertexColour(vertex, colour);
  mesh->frames[0].build.push_back(vertex);
}

template <typename T>
void FillTriangle(Int n, Int frame, Int triangle, DynArray<T>& out) {
  // The output is sized to 3 rows of 9 before any check, so every early return still leaves that
  // shape.
  out.Dim(3, 9);
  if (scene3d == nullptr || n < 0 || n >= kObjectCount || triangle < 0) return;
  ObjectEntry& entry = scene3d->objects[static_cast<size_t>(n)];
  size_t index = static_cast<size_t>(triangle);
  // Triangle numbers run on through the meshes in turn. For example, with 10 triangles in mesh 0,
  // triangle 12 is triangle 2 of mesh 1. Each mesh's count comes from frame 0.
  for (const MeshObjectX& mesh : entry.meshes) {
    if (mesh.frames.empty()) continue;
    // A frame past the last reads the last; a negative one the first.
    const size_t f = static_cast<size_t>(std::max<Int>(0, std::min<Int>(frame, static_cast<Int>(mesh.frames.size()) - 1)));
    const size_t triangles = mesh.frames[0].triangles.size() / 3;
    const std::vector<Vertex>& list = mesh.frames[f].triangles;
    if (index < triangles) {
      // A chosen frame with fewer triangles than frame 0 stops the search without writing.
      if (3 * index + 2 >= list.size()) return;
      for (Int c = 0; c < 3; ++c) {
        const Vertex& v = list[3 * index + static_cast<size_t>(c)];
        // Each row holds x, y, z, u, v, colour, nx, ny, nz, with v and colour as stored.
        const double values[9] = {v.x, v.y, v.z, v.u, v.v, static_cast<double>(v.colour), v.nx, v.ny, v.nz};
        for (Int k = 0; k < 9; ++k) out.At(c, k) = static_cast<T>(values[k]);
      }
      return;
    }
    index -= triangles;
  }
}

}  // namespace

}  // namespace vnt

using namespace vnt;

void StartObject(Int n) {
  // Building stops first, so a bad number leaves later AddVertex and NewStrip calls doing nothing.
  buildingObject = -1;
  if (scene3d == nullptr || n < 0 || n >= kObjectCount) return;
  // Clears the object, then gives it one mesh with one empty frame to build into.
  ClearObject(n);
  ObjectEntry& entry = scene3d->objects[static_cast<size_t>(n)];
  entry.meshes.resize(1);
  entry.meshes[0].frames.resize(1);
  buildingObject = n;
}

void AddVertex(Num x, Num y, Num z, Num u, Num v, Int colour) {
  // The colour's bits are kept as they are in the unsigned vertex colour.
  AppendBuildVertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(u),
                    static_cast<float>(v), static_cast<uint32_t>(colour));
}

void NewStrip() {
  // A strip marker vertex. Vertices added before any marker are read as a plain triangle list.
  if (BuildingMesh() != nullptr) AppendBuildVertex(0, 0, 0, 0, 0, kMarkerStrip);
}

void FinishObject() {
  MeshObjectX* mesh = BuildingMesh();
  if (mesh == nullptr) {
    buildingObject = -1;
    return;
  }
  const Int n = buildingObject;
  buildingObject = -1;
  bool enough = false;
  // A frame's build list needs more than two entries to keep the object, and marker vertices
  // count. Otherwise the object is cleared.
  for (const Frame& frame : mesh->frames) enough = enough || frame.build.size() > 2;
  if (!enough) {
    ClearObject(n);
    return;
  }
  scene3d->objects[static_cast<size_t>(n)].inUse = 1;
  // The order matters: normals are written into the build list (flat for mode 1, smooth for 2,
  // none for 0) before Triangulate copies it into the triangle lists.
  BuildColourList(*mesh);
  if (scene3d->normalMode == 1) GenerateNormals(*mesh, false, false);
  if (scene3d->normalMode == 2) GenerateNormals(*mesh, true, false);
  mesh->Triangulate();
  ComputeBoundingSpheres(*mesh);
}

Int GetObjectTriangleCount(Int n) {
  if (scene3d == nullptr || n < 0 || n >= kObjectCount) return 0;
  size_t vertices = 0;
  for (const MeshObjectX& mesh : scene3d->objects[static_cast<size_t>(n)].meshes) {
    // Counts frame 0 of every mesh, the same numbering GetObjectTriangle uses.
    if (!mesh.frames.empty()) vertices += mesh.frames[0].triangles.size();
  }
  return static_cast<Int>(vertices / 3);
}

void GetObjectTriangle(Int n, Int frame, Int triangle, DynArray<Num>& out) { FillTriangle(n, frame, triangle, out); }
void GetObjectTriangle(Int n, Int frame, Int triangle, DynArray<Int>& out) { FillTriangle(n, frame, triangle, out); }

void SetCelShadingRamp(const DynArray<Num>& levels) {
  // Raised for an array with no dimensions or an empty first dimension.
  if (levels.dimCount == 0 || levels.dim1 <= 0) RaiseRuntimeError(kErrorOutOfBounds);
  std::vector<uint8_t>& ramp = CelRampLevels();
  ramp.clear();
  // Every element is read, with each dimension counted as at least 1.
  const Int count = levels.dim1 * std::max<Int>(1, levels.dim2) * std::max<Int>(1, levels.dim3) *
                    std::max<Int>(1, levels.dim4);
  for (Int i = 0; i < count; ++i) {
    // Levels are taken as 0 to 1, e.g. 0.5 → 127.5 → 127.
    const double level = levels.data[i] * 255.0;
    // Clamped to a byte; NaN gives 0.
    ramp.push_back(level >= 255.0 ? 255 : level > 0.0 ? static_cast<uint8_t>(level) : 0);
  }
  // The ramp textures are dropped, so each mesh builds its texture again from the new levels.
  DiscardCelRamps();
}
