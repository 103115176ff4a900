// Object files: the binary form (compact frames before version 2.0, float
// frames at 2.0) and the text form ("DDDA"), read from bytes into a mesh, and
// the binary form written back from a mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx3d/object_model.h"

namespace vnt {

constexpr int32_t kDddMagic = 0x00C6B317;

enum class DddResult { Ok, WrongVersion, ReadError, MallocError };

// Reads a whole file's bytes into the (cleared) mesh. Every count is checked
// against the bytes or tokens that remain before anything is allocated. On
// failure the mesh is left empty.
DddResult ParseDdd(const uint8_t* data, size_t size, MeshObjectX& mesh);

// The mesh in the binary form, version 2.0: false (nothing written) for a mesh
// without frames, with more than 256 colours, with frames whose build lists
// differ in length from frame 0's, or with a colour index beyond the list.
bool EncodeDdd(const MeshObjectX& mesh, std::vector<uint8_t>& bytes);

// The index of the table normal closest to (x, y, z).
int NearestNormalIndex(float x, float y, float z);

}  // namespace vnt
