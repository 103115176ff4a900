/*
 * Does the array size arithmetic in 64 bits, so shapes and capacities beyond the Int range return
 * -1 instead of wrapping.
 */
#include "base/dyn_array.h"

#include <limits>

namespace vnt {

namespace {
constexpr int64_t kMaxSlots = std::numeric_limits<Int>::max();
}  // namespace

// With d1 at zero or below the count is 0, whatever the other dimensions are. For example, (3, 0,
// 2, 0) gives 3 x 1 x 2 x 1 = 6.
int64_t ArrayElementCount(Int d1, Int d2, Int d3, Int d4) {
  if (d1 <= 0) return 0;
  int64_t count = d1;
  for (const Int d : {d2, d3, d4}) {
    count *= std::max<int64_t>(1, d);
    if (count > kMaxSlots) return -1;
  }
  return count;
}

int64_t ArrayCapacityFor(int64_t count, CapacityRule rule) {
  int64_t slots = count;
  switch (rule) {
    // For example, 0 gives 8, 7 gives 8, and 8 gives 16.
    case CapacityRule::RoundTo8: slots = (count & ~int64_t{7}) + 8; break;
    case CapacityRule::RoundTo64: slots = (count & ~int64_t{63}) + 64; break;
    case CapacityRule::Exact: break;
  }
  return slots > kMaxSlots ? -1 : slots;
}

}  // namespace vnt
