// FindPath: the cheapest route across a map of cell costs. A value above 0 is
// a passable cell costing that much, 0 or below a wall (element [x, y] of a
// map of width x height). The weight (0..1) trades cost for directness: 0
// finds the cheapest route, 0.5 is classic A*, 1 heads straight for the goal.
// The result is the number of cells on the route, start and goal included,
// with `path` dimensioned to (count, 2) holding x, y per cell; 0 when there is
// no route (path dimensioned to 0) or the request is invalid (start or goal
// outside the map, start = goal, no passable cell: path left as it was).
#pragma once

#include "base/dyn_array.h"
#include "base/types.h"

// The cheapest route from start to goal across a map of cell costs (0 or
// below: a wall), its cells in `path`; returns how many cells it has, 0 for none.
Int FindPath(const DynArray<Num>& map, DynArray<Int>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY);
// The same with a Num path: dimensioned to (0, 2) for an invalid request.
Int FindPath(const DynArray<Num>& map, DynArray<Num>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY);
// The same with an Int map.
Int FindPath(const DynArray<Int>& map, DynArray<Int>& path, Num weight, Int startX, Int startY, Int goalX, Int goalY);
