// The indexed form of a mesh's triangle lists: triangle corners that are the
// same vertex in every frame (every field, byte for byte) are drawn from one
// entry, so a draw shades, blends and streams each distinct vertex once.
#pragma once

#include "gfx3d/object_model.h"

namespace vnt {

// Makes `mesh.cornerIndex` and every frame's `shared` list from the triangle
// lists, unless they are current. Meshes whose frames have triangle lists of
// different lengths, and meshes with more than two thirds of their corners
// distinct, get none (cornerIndex stays empty): they are drawn as whole
// triangle lists. Triangulate drops the indexed form.
void ShareVertices(MeshObjectX& mesh);

}  // namespace vnt
