// The 3D object model: the object table's entries, their meshes, animation
// frames and vertices, shared by loading, building, drawing and collisions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/types.h"

namespace vnt {

constexpr int kObjectCount = 4096;

// Packed colours (red in bits 0-7) at or above this value are markers: in a
// build list a marker vertex starts a new primitive.
constexpr uint32_t kMarkerLowest = 0xFFFFFFFC;
constexpr uint32_t kMarkerList = 0xFFFFFFFF;   // -1: separate triangles
constexpr uint32_t kMarkerStrip = 0xFFFFFFFE;  // -2: a triangle strip
constexpr uint32_t kMarkerFan = 0xFFFFFFFD;    // -3: a triangle fan
constexpr uint32_t kPlainWhite = 0x00FFFFFF;

constexpr bool IsMarker(uint32_t colour) { return colour >= kMarkerLowest; }

// One vertex as GL reads it from interleaved arrays: 23 four-byte fields.
struct Vertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  float lightX, lightY, lightZ;  // tangent-space light vector, written when drawn
  float tangentX, tangentY, tangentZ;
  float binormalX, binormalY, binormalZ;
  uint32_t colour;       // packed colour or a marker value
  uint32_t colourIndex;  // low byte: index into the mesh's colour list
  float r, g, b, a;
};
static_assert(sizeof(Vertex) == 92, "GL reads vertices with a stride of 92 bytes");

struct Frame {
  std::vector<Vertex> build;      // file order, marker vertices included
  std::vector<Vertex> triangles;  // three per triangle, made by Triangulate
  // The distinct vertices of the triangle list, for indexed draws (made by
  // ShareVertices; the mesh's cornerIndex points into it).
  std::vector<Vertex> shared;
  float radius = 0.0f;            // bounding sphere
  float centre[3] = {0.0f, 0.0f, 0.0f};
  // The triangles' positions alone (nine floats a triangle), made by the
  // first ray test and dropped whenever the triangle list is made again.
  std::vector<float> rayPositions;
};

// One edge of a triangle in the shadow edge list: the triangle across it
// (-1 for none) and whether it is on the silhouette for the current light.
struct ShadowEdge {
  int32_t neighbour;
  uint8_t silhouette;
  uint8_t unused[3];
};
static_assert(sizeof(ShadowEdge) == 8, "edge list entries are 8 bytes");

class MeshObject {
 public:
  virtual ~MeshObject() = default;
  // Build lists to triangle lists; nothing for a plain mesh.
  virtual void Triangulate() {}
};

class MeshObjectX : public MeshObject {
 public:
  // Turns every frame's build list into its triangle list, copies frame 0's
  // triangles into the working list, sets the vertex-colour flag and drops
  // the indexed form (made again when next drawn).
  void Triangulate() override;
  // Empties the mesh. GL names it holds are forgotten, not deleted: the
  // object table releases them first (ClearObject).
  void Clear();

  std::vector<Frame> frames;
  std::vector<Vertex> working;   // frame 0's triangles, as the renderer blends them
  std::vector<uint32_t> colours;  // vertices refer to it by a one-byte index
  bool normalsDone = false;
  bool tangentsDone = false;
  bool vertexColours = false;  // some colour other than white and the markers
  // Rendering state kept by the object drawer.
  // Triangle corner i is vertex cornerIndex[i] of each frame's shared list;
  // empty when the mesh is drawn from whole triangle lists.
  std::vector<uint32_t> cornerIndex;
  bool sharingDone = false;  // cornerIndex and the shared lists are current
  // Buffer objects: frame 0's vertices, the streamed vertices, the corner index.
  uint32_t vertexBuffers[3] = {0, 0, 0};
  uint32_t rampTexture = 0;
  float rampRowStep = 0.0f;
  std::vector<ShadowEdge> shadowEdges;
  std::vector<uint8_t> facesLight;
  Int textureA = 0;  // world files: indices into the entry's textures
  Int textureB = 0;
};

struct ObjectEntry {
  uint8_t inUse = 0;
  uint8_t world = 0;  // loaded from a world file: meshes bind the entry's textures
  std::vector<MeshObjectX> meshes;
  std::vector<uint32_t> textures;  // GL texture names owned by the entry
};

// The packed colour and its float form (bytes / 255, alpha 1; a marker
// value gives white).
void SetVertexColour(Vertex& vertex, uint32_t colour);

// Mean position of the triangle lists and the largest distance from it, per
// frame; an empty triangle list gives centre (0, 0, 0) and radius 0.
void ComputeBoundingSpheres(MeshObjectX& mesh);
// The mesh's colour list made anew from its build lists (markers included),
// each vertex's colour index set to its colour's position.
void BuildColourList(MeshObjectX& mesh);

}  // namespace vnt
