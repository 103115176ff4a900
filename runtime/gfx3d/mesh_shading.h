// What the object drawer computes once per mesh: normals and tangents, the
// cel-shading ramp texture, the shadow edge list, and per draw the
// silhouette towards a light.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx3d/object_model.h"

namespace vnt {

// Normals (when the mesh's normals are not done) and, with `tangents`,
// tangents and binormals (when not done) of every frame's build list; smooth
// normals are shared by vertices at the same place. Returns true when
// anything was written: the triangle lists are then stale.
bool GenerateNormals(MeshObjectX& mesh, bool smooth, bool tangents);

// The levels of the cel-shading ramp (default 16 levels from dark to bright).
std::vector<uint8_t>& CelRampLevels();
// The mesh's ramp texture: a row per colour of its list, the colour scaled
// by each ramp level along the row. Made once; needs a GL context.
void BuildCelRamp(MeshObjectX& mesh);
// Deletes every mesh's ramp texture (the ramp changed).
void DiscardCelRamps();

// Three entries per triangle of frame 0: the triangle across each edge.
void BuildEdgeList(MeshObjectX& mesh);
// Which triangles of `vertices` (triangle list of the drawn frame) face the
// light at `light` (object space), and which of their edges are on the silhouette.
void ComputeSilhouette(MeshObjectX& mesh, const std::vector<Vertex>& vertices, const float light[3]);

}  // namespace vnt
