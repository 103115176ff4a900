// 3D objects in the object table (numbers 0..4095): loading from object and
// world files, saving, free numbers.
#pragma once

#include "base/dyn_array.h"
#include "base/dyn_string.h"
#include "base/types.h"

// Loads a binary or text object file, or a world file (first line ";DDW"),
// into object n; a file that fails to load leaves the object cleared and a
// line in the error log.
void LoadObject(const DynString& name, Int n);
// Saves object n's first mesh as a binary object file: 1, or 0 when it
// cannot (memory names, nothing to save, a failed write: the old file stays).
Int SaveObject(const DynString& name, Int n);
// The lowest object number not in use, -1 when all are.
Int GetFreeObjectNumber();

// Building an object from the program's vertices: StartObject(n), then
// AddVertex (v is stored negated) and NewStrip (a new triangle strip), then
// FinishObject, which makes the normals as SetNormalMode says (an object of
// two vertices or fewer is not kept).
void StartObject(Int n);
// Adds a vertex (position, texture coordinates, colour) to the object being built.
void AddVertex(Num x, Num y, Num z, Num u, Num v, Int colour);
// Starts a new triangle strip in the object being built.
void NewStrip();
// Ends the object being built and makes its normals as SetNormalMode says.
void FinishObject();

// Draws object n where the current transform slot puts it, with the current
// object textures: one frame, or two frames blended (interpolate: t runs
// from frame A to frame B; otherwise t is B's weight).
void DrawObject(Int n, Int frame);
// Draws object n with two of its frames blended by t.
void DrawObjectAnimated(Int n, Int frameA, Int frameB, Num t, Int interpolate);

// Triangles of frame 0 over all the object's meshes.
Int GetObjectTriangleCount(Int n);
// Row c (corner 0..2) of a 3 x 9 array: x, y, z, u, v (as stored), the packed
// colour, nx, ny, nz of the triangle's corners in the given frame.
void GetObjectTriangle(Int n, Int frame, Int triangle, DynArray<Num>& out);
void GetObjectTriangle(Int n, Int frame, Int triangle, DynArray<Int>& out);
// The cel-shading levels (0..1 each); an empty array ends the program with
// error 9.
void SetCelShadingRamp(const DynArray<Num>& levels);

namespace vnt {
class MeshObjectX;
enum class DddResult;
// Opens `name` (through the package lookup), reads and parses it; a failure
// is logged ("Wrong .ddd version.", "# read error" or "# malloc error", then
// the name) and leaves the mesh empty.
bool ReadDddFile(MeshObjectX& mesh, const DynString& name);
// Logs a failed read of `name`.
void LogDddFailure(DddResult result, const DynString& name);
// Draws object n: frames chosen as DrawObjectAnimated does.
void DrawObjectInternal(Int n, Int a, Int b, Num t, bool interpolate);
// Frees an object's meshes, GL buffers and textures; the entry is not in use.
void ClearObject(Int n);
}  // namespace vnt
