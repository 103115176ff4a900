/*
 * Reserves storage for text vertices; the reservation only ever grows.
 */
#include "gfx2d/text_vertices.h"

namespace vnt {

namespace {
constexpr size_t kMinimumCapacity = 512;
constexpr size_t kCapacityStep = 128;
}  // namespace

void TextVertexArray::Ensure(size_t needed) {
  if (needed <= capacity) return;
  // Example: a need of 600 gives 128 × 5 = 640, and a need of exactly 640 gives 768.
  capacity = needed <= kMinimumCapacity ? kMinimumCapacity : kCapacityStep * (needed / kCapacityStep + 1);
  vertices.reserve(capacity);
}

}  // namespace vnt
