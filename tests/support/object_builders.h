// Objects built through the commands for the 3D tests.
#pragma once

#include "base/types.h"

namespace vnt::test {

// A square facing +z as two counter-clockwise triangles, u along x and the
// program's v down the screen (0 at the top).
void AddSquare(float cx, float cy, float z, float half, Int colour);
// Object n: one such square.
void BuildSquare(Int n, float half, Int colour, float cx = 0, float cy = 0, float z = 0);
// Object n: a closed cube of side 2 * half at the origin, faces counter-
// clockwise seen from outside, in the order +z, -z, +x, -x, +y, -y; the
// first triangle of each face is (-,-), (+,-), (+,+) in its own axes.
void BuildCube(Int n, float half, Int colour);

}  // namespace vnt::test
