#include "support/object_builders.h"

#include "gfx3d/object_commands.h"

namespace vnt::test {

void AddSquare(float cx, float cy, float z, float half, Int colour) {
  const float x0 = cx - half, x1 = cx + half, y0 = cy - half, y1 = cy + half;
  AddVertex(x0, y0, z, 0, 1, colour);
  AddVertex(x1, y0, z, 1, 1, colour);
  AddVertex(x1, y1, z, 1, 0, colour);
  AddVertex(x0, y0, z, 0, 1, colour);
  AddVertex(x1, y1, z, 1, 0, colour);
  AddVertex(x0, y1, z, 0, 0, colour);
}

void BuildSquare(Int n, float half, Int colour, float cx, float cy, float z) {
  StartObject(n);
  AddSquare(cx, cy, z, half, colour);
  FinishObject();
}

void BuildCube(Int n, float half, Int colour) {
  StartObject(n);
  for (int axis : {2, 0, 1}) {
    for (float sign : {1.0f, -1.0f}) {
      // (u, v, axis) is right-handed, so walking (-,-), (+,-), (+,+), (-,+)
      // in u and v turns counter-clockwise seen from +axis; the mirrored face
      // walks u the other way round.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      float corners[4][3];
      const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int c = 0; c < 4; ++c) {
        corners[c][axis] = sign * half;
        corners[c][u] = square[c][0] * half * sign;
        corners[c][v] = square[c][1] * half;
      }
      for (int i : {0, 1, 2, 0, 2, 3}) AddVertex(corners[i][0], corners[i][1], corners[i][2], 0, 0, colour);
    }
  }
  FinishObject();
}

}  // namespace vnt::test
