// The unit sphere the 3D object benchmarks build through the commands.
#pragma once

#include "vantrel.h"

namespace vnt::bench {

// Object n: a unit sphere of 2 x stacks x slices triangles as a triangle
// list, white, u and v from the slice and the stack.
void BuildSphere(Int n, int stacks, int slices);

}  // namespace vnt::bench
