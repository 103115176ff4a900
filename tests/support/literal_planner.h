// The grid search written plainly, step by step, with the structures it was
// first described with: an open list kept sorted by f (descending, the back
// taken first) with insertion by bisection and a duplicate scan from the
// back, and a closed set of 256 hash buckets chained through the nodes. Slow
// on purpose; the tests compare the runtime's planner with it.
#pragma once

#include <utility>
#include <vector>

namespace vnt::test {

// -1 for a refused request; otherwise the path's cell count (0: no path),
// with `path` from start to goal.
int LiteralFindPath(const std::vector<double>& costs, int width, int height, double weight, int startX, int startY,
                    int goalX, int goalY, bool allowDiagonal, std::vector<std::pair<int, int>>& path);

}  // namespace vnt::test
