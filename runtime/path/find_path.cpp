/*
 * Adapts the planner to three map and path array types. Each call builds a request from the map,
 * runs one complete search and copies the chain of nodes, from goal back to start, into a (count,
 * 2) array. Plan is the only way into the planner; the public overloads only convert types, the
 * Num path through an Int array and the Int map through a Num copy.
 */
#include "path/find_path.h"

#include <cmath>
#include <new>

#include "path/planner.h"

namespace {

// -1: the request was refused; otherwise the path's cell count (0: none).
Int Plan(const DynArray<Num>& map, DynArray<Int>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY) {
  vnt::PlanRequest request;
  request.startX = startX;
  request.startY = startY;
  request.goalX = goalX;
  request.goalY = goalY;
  request.diagonalCost = 1;
  request.allowDiagonal = 0;
  // NaN becomes 0, and other values are clamped to -1..2 here. Setup then clamps to 0..1, so -1
  // ends as 0 and 2 as 1.
  request.heuristicWeight = std::isnan(weight) ? 0.0f : static_cast<float>(std::fmax(-1.0, std::fmin(weight, 2.0)));
  request.width = map.DimSize(0);
  request.height = map.DimSize(1);
  request.costs = map.data;
  // A refusal returns before `path` is touched, so the Int overload leaves it as it was.
  if (request.width <= 0 || request.height <= 0 || request.costs == nullptr) return -1;
  vnt::AStarPlanner planner;
  if (!planner.Setup(request)) return -1;
  planner.Start();
  planner.Search();
  const Int count = planner.PathLength();
  if (count == 0) {
    path.Dim(0);
  } else {
    path.Dim(count, 2);
    // Parents lead from the goal back to the start, so rows fill from count - 1 downwards and row
    // 0 ends as the start.
    Int i = count - 1;
    for (const vnt::Node* n = planner.Result(); n != nullptr; n = n->parent, --i) {
      path.At(i, 0) = n->x;
      path.At(i, 1) = n->y;
    }
  }
  planner.Reset();
  return count;
}

}  // namespace

Int FindPath(const DynArray<Num>& map, DynArray<Int>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY) {
  const Int count = Plan(map, path, weight, startX, startY, goalX, goalY);
  return count < 0 ? 0 : count;
}

Int FindPath(const DynArray<Num>& map, DynArray<Num>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY) {
  DynArray<Int> cells;
  const Int count = Plan(map, cells, weight, startX, startY, goalX, goalY);
  path.Dim(count > 0 ? count : 0, 2);
  for (Int i = 0; i < count; ++i) {
    path.At(i, 0) = cells.At(i, 0);
    path.At(i, 1) = cells.At(i, 1);
  }
  return count < 0 ? 0 : count;
}

Int FindPath(const DynArray<Int>& map, DynArray<Int>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY) {
  DynArray<Num> costs;
  const Int width = map.DimSize(0), height = map.DimSize(1);
  if (width <= 0 || height <= 0) return 0;
  costs.Dim(width, height);
  for (int64_t i = 0; i < int64_t{width} * height; ++i) costs.data[i] = map.data[i];
  return FindPath(costs, path, weight, startX, startY, goalX, goalY);
}
