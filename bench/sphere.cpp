/*
 * Adds a unit sphere to object n one stack-and-slice cell at a time, each cell two triangles of
 * white vertices with u from the slice and v from the stack; 50 stacks and 100 slices give 10,000
 * triangles.
 */
#include "sphere.h"

#include <cmath>

namespace vnt::bench {

void BuildSphere(Int n, int stacks, int slices) {
  StartObject(n);
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      double p[4][5];
      const int corners[4][2] = {{stack, slice}, {stack + 1, slice}, {stack + 1, slice + 1}, {stack, slice + 1}};
      for (int c = 0; c < 4; ++c) {
        const double theta = M_PI * corners[c][0] / stacks, phi = 2 * M_PI * corners[c][1] / slices;
        p[c][0] = std::sin(theta) * std::cos(phi);
        p[c][1] = std::cos(theta);
        p[c][2] = std::sin(theta) * std::sin(phi);
        p[c][3] = static_cast<double>(corners[c][1]) / slices;
        p[c][4] = static_cast<double>(corners[c][0]) / stacks;
      }
      // Split along the diagonal from corner 0 to corner 2.
      for (int i : {0, 2, 1, 0, 3, 2}) AddVertex(p[i][0], p[i][1], p[i][2], p[i][3], p[i][4], 0xFFFFFF);
    }
  }
  FinishObject();
}

}  // namespace vnt::bench
