// 3D objects in the object table (numbers 0..4095): loading from object and
// world files, saving, free numbers.
#pragma once

#include "core/types.h"
#include "text/dyn_string.h"

// Loads a binary or text object file, or a world file (first line ";DDW"),
// into object n; a file that fails to load leaves the object cleared and a
// line in the error log.
void LoadObject(const DynString& name, Int n);
// Saves object n's first mesh as a binary object file: 1, or 0 when it
// cannot (memory names, nothing to save, a failed write: the old file stays).
Int SaveObject(const DynString& name, Int n);
// The lowest object number not in use, -1 when all are.
Int GetFreeObjectNumber();

namespace vnt {
class MeshObjectX;
enum class DddResult;
// Opens `name` (through the package lookup), reads and parses it; a failure
// is logged ("Wrong .ddd version.", "# read error" or "# malloc error", then
// the name) and leaves the mesh empty.
bool ReadDddFile(MeshObjectX& mesh, const DynString& name);
// Logs a failed read of `name`.
void LogDddFailure(DddResult result, const DynString& name);
// Frees an object's meshes, GL buffers and textures; the entry is not in use.
void ClearObject(Int n);
}  // namespace vnt
