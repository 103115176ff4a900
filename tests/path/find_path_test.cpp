// FindPath: the rules for results and path arrays, and the planner against
// the plainly written search (support/literal_planner) on hundreds of random
// maps, cell for cell.
#include "path/find_path.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "path/planner.h"
#include "support/literal_planner.h"

namespace {

// Builds a width x height Num map from values in row order; the tests index a cell (x, y) as
// values[y * width + x].
DynArray<Num> Map(int width, int height, const std::vector<double>& values) {
  DynArray<Num> map;
  map.Dim(width, height);
  for (int i = 0; i < width * height; ++i) map.data[i] = values[static_cast<size_t>(i)];
  return map;
}

// A path array holds one row per cell, with x in column 0 and y in column 1, so DimSize(0) is the
// number of cells.
std::vector<std::pair<int, int>> Cells(const DynArray<Int>& path) {
  std::vector<std::pair<int, int>> cells;
  for (Int i = 0; i < path.DimSize(0); ++i) cells.emplace_back(path.At(i, 0), path.At(i, 1));
  return cells;
}

TEST(FindPath, ResultsAndPathArrays) {
  DynArray<Int> path;
  // On an open 3x1 row from (0,0) to (2,0) the result counts every cell, start and goal included,
  // and the path is resized to 3x2.
  ASSERT_EQ(FindPath(Map(3, 1, {1, 1, 1}), path, 0.5, 0, 0, 2, 0), 3);
  EXPECT_EQ(path.DimSize(0), 3);
  EXPECT_EQ(path.DimSize(1), 2);
  EXPECT_EQ(Cells(path), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));

  // Refused requests leave an Int path as it was.
  for (const auto& [sx, sy, gx, gy] : {std::tuple{1, 0, 1, 0}, std::tuple{-1, 0, 2, 0}, std::tuple{0, 0, 3, 0},
                                       std::tuple{0, 0, 0, 1}}) {
    // The four refused requests are: start equals goal, start x of -1, goal x of 3 (past the
    // width), and goal y of 1 (past the height). Each returns 0 and keeps the path's 3 rows.
    EXPECT_EQ(FindPath(Map(3, 1, {1, 1, 1}), path, 0.5, sx, sy, gx, gy), 0);
    EXPECT_EQ(path.DimSize(0), 3) << "untouched";
  }
  // A map with no passable cell is refused the same way, so the path keeps its 3 rows.
  EXPECT_EQ(FindPath(Map(3, 1, {0, 0, 0}), path, 0.5, 0, 0, 2, 0), 0) << "no passable cell";
  EXPECT_EQ(path.DimSize(0), 3);

  // Walled off: the search ran and found nothing.
  EXPECT_EQ(FindPath(Map(3, 1, {1, 0, 1}), path, 0.5, 0, 0, 2, 0), 0);
  // Unlike a refused request, a search that ran and failed resizes the path to 0 rows.
  EXPECT_EQ(path.DimSize(0), 0);
  // A negative value is a wall too, so a goal of -2 cannot be reached.
  EXPECT_EQ(FindPath(Map(3, 1, {1, 1, -2}), path, 0.5, 0, 0, 2, 0), 0) << "the goal a wall";
  // The start may be a wall.
  EXPECT_EQ(FindPath(Map(3, 1, {0, 1, 1}), path, 0.5, 0, 0, 2, 0), 3);

  // Form 2: (0, 2) after a refused request and after a failed search.
  DynArray<Num> numPath;
  // The Num path starts with 7 elements, so the reshape below can be seen.
  numPath.Dim(7);
  // Start equals goal is refused, yet a Num path is still reset to 0x2, which differs from an Int
  // path.
  EXPECT_EQ(FindPath(Map(3, 1, {1, 1, 1}), numPath, 0.5, 0, 0, 0, 0), 0);
  EXPECT_EQ(numPath.DimSize(0), 0);
  EXPECT_EQ(numPath.DimSize(1), 2);
  EXPECT_EQ(FindPath(Map(3, 1, {1, 0, 1}), numPath, 0.5, 0, 0, 2, 0), 0);
  EXPECT_EQ(numPath.DimSize(1), 2);
  // From (2,0) to (0,0) the path runs backwards: the first row has x 2 and the last row has x 0,
  // stored as Num.
  EXPECT_EQ(FindPath(Map(3, 1, {1, 1, 1}), numPath, 0.5, 2, 0, 0, 0), 3);
  EXPECT_EQ(numPath.At(0, 0), 2.0);
  EXPECT_EQ(numPath.At(2, 0), 0.0);

  // Form 3: an Int map.
  DynArray<Int> intMap;
  intMap.Dim(2, 2);
  // (1,0) holds 0 and is a wall, so the way from (0,0) to (1,1) must go down through (0,1), whose
  // cost is 5, and then right.
  intMap.At(0, 0) = 1, intMap.At(1, 0) = 0, intMap.At(0, 1) = 5, intMap.At(1, 1) = 1;
  ASSERT_EQ(FindPath(intMap, path, 0.5, 0, 0, 1, 1), 3);
  EXPECT_EQ(Cells(path), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}}));
}

TEST(FindPath, DetoursWeightsAndScale) {
  // A wall across the middle with one gap at the bottom.
  const int w = 7, h = 5;
  std::vector<double> values(w * h, 1);
  // Sets column 3 to 0 in rows 0 to 3, leaving row 4 as the only way across.
  for (int y = 0; y < h - 1; ++y) values[y * w + 3] = 0;
  DynArray<Int> path;
  const Int count = FindPath(Map(w, h, values), path, 0.5, 0, 0, 6, 0);
  ASSERT_GT(count, 0);
  const auto cells = Cells(path);
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_GT(values[cells[i].second * w + cells[i].first], 0) << "never into a wall";
    if (i > 0) {
      EXPECT_EQ(std::abs(cells[i].first - cells[i - 1].first) + std::abs(cells[i].second - cells[i - 1].second), 1)
          << "one step at a time, never diagonal";
    }
  }
  // Costs are relative; weights beyond the range clamp.
  std::vector<double> scaled(values);
  // Multiplying every cost by 10 must give the same route, cell for cell.
  for (double& v : scaled) v *= 10;
  DynArray<Int> other;
  FindPath(Map(w, h, scaled), other, 0.5, 0, 0, 6, 0);
  EXPECT_EQ(Cells(other), cells);
  std::mt19937 random(7);
  std::vector<double> rough(12 * 12);
  // Costs from 1 to 9 come from a seeded generator, so every run gets the same map.
  for (double& v : rough) v = 1 + random() % 9;
  // A weight of 5 must route like 1, and a weight of -1 like 0.
  for (const auto& [weight, same] : {std::pair{5.0, 1.0}, std::pair{-1.0, 0.0}}) {
    DynArray<Int> a, b;
    FindPath(Map(12, 12, rough), a, weight, 0, 0, 11, 11);
    FindPath(Map(12, 12, rough), b, same, 0, 0, 11, 11);
    EXPECT_EQ(Cells(a), Cells(b)) << "weight " << weight;
  }
}

// Values past the float range count as the largest float; a weight that is
// not a number counts as 0.
TEST(FindPath, ValuesAndWeightsOutsideTheirRange) {
  const double huge = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity();
  // FLT_MAX is about 3.4e38, so the largest double, infinity and 1e39 all lie past the float
  // range; each is put in the centre cell.
  for (const double big : {huge, inf, 1e39}) {
    std::vector<double> values = {1, 1, 1, 1, big, 1, 1, 1, 1};
    DynArray<Int> path;
    ASSERT_EQ(FindPath(Map(3, 3, values), path, 0, 0, 1, 2, 1), 3) << big;
    EXPECT_EQ(Cells(path), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}))
        << "through the huge cell (cost 2) beats three cells around it (cost 1 each)";
    std::vector<std::pair<int, int>> expected;
    values[4] = FLT_MAX;
    // The plain search, given FLT_MAX in the centre cell, must find the same route, which shows
    // all three values are read as FLT_MAX.
    vnt::test::LiteralFindPath(values, 3, 3, 0, 0, 1, 2, 1, false, expected);
    EXPECT_EQ(Cells(path), expected);
  }
  std::mt19937 random(11);
  std::vector<double> rough(16 * 16);
  for (double& v : rough) v = 1 + random() % 5;
  DynArray<Int> nanWeight, zeroWeight;
  FindPath(Map(16, 16, rough), nanWeight, std::nan(""), 0, 0, 15, 15);
  FindPath(Map(16, 16, rough), zeroWeight, 0.0, 0, 0, 15, 15);
  // The route must not be empty, so the comparison below is not between two failures.
  EXPECT_GT(nanWeight.DimSize(0), 0);
  EXPECT_EQ(Cells(nanWeight), Cells(zeroWeight));
  // NaN cells are walls.
  DynArray<Int> path;
  // A NaN in the middle cell blocks the only row, so no route is found.
  EXPECT_EQ(FindPath(Map(3, 1, {1, std::nan(""), 1}), path, 0.5, 0, 0, 2, 0), 0);
}

// The planner and the plain search agree on every map: count and every cell.
TEST(FindPath, SameRouteAsThePlainSearch) {
  // A fixed seed makes every round repeatable, and the messages name the round that failed.
  std::mt19937 random(20261212);
  // The list includes weights outside the range (5 and -1); round % 7 cycles through all of them.
  const double weights[] = {0, 0.25, 0.5, 0.75, 1, 5, -1};
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    // Every tenth round uses a width of 1, giving single-column maps.
    const int width = round % 10 == 0 ? 1 : 1 + static_cast<int>(random() % 64);
    const int height = 1 + static_cast<int>(random() % 64);
    // The share of walls is from 0 to 0.40, and each cell below becomes a wall with that chance.
    const double wallShare = (random() % 41) / 100.0;
    const int kind = round % 3;  // integer costs 1..3, real costs, negative walls
    std::vector<double> values(static_cast<size_t>(width) * height);
    for (double& v : values) {
      const bool wall = (random() % 1000) / 1000.0 < wallShare;
      if (kind == 0) v = wall ? 0 : 1 + random() % 3;
      if (kind == 1) v = wall ? 0 : 0.1 + (random() % 100000) / 1000.0;
      // In kind 2, walls are negative values from -1 to -5.
      if (kind == 2) v = wall ? -(1.0 + random() % 5) : 1 + random() % 9;
    }
    // Starts and goals mostly inside, sometimes on a wall or outside.
    auto coordinate = [&](int size) { return static_cast<int>(random() % (size + 2)) - 1; };
    const int sx = coordinate(width), sy = coordinate(height), gx = coordinate(width), gy = coordinate(height);
    const double weight = weights[round % 7];
    // Without diagonals the test calls FindPath; with diagonals it drives AStarPlanner directly,
    // with diagonal steps costing 1.
    for (const bool diagonal : {false, true}) {
      std::vector<std::pair<int, int>> expected;
      const int literal = vnt::test::LiteralFindPath(values, width, height, weight, sx, sy, gx, gy, diagonal, expected);
      std::vector<std::pair<int, int>> got;
      int count;
      if (!diagonal) {
        DynArray<Int> path;
        count = FindPath(Map(width, height, values), path, weight, sx, sy, gx, gy);
        got = count > 0 ? Cells(path) : got;
      } else {
        vnt::PlanRequest request;
        request.startX = sx, request.startY = sy, request.goalX = gx, request.goalY = gy;
        request.diagonalCost = 1;
        request.allowDiagonal = 1;
        // The weight is clamped into the range -1 to 2 and cast to float before it goes into the
        // request.
        request.heuristicWeight = static_cast<float>(std::fmax(-1.0, std::fmin(weight, 2.0)));
        request.width = width;
        request.height = height;
        request.costs = values.data();
        vnt::AStarPlanner planner;
        count = 0;
        // A false Setup means a refused request, and count stays 0. Otherwise Result is walked
        // back through its parent links, and each cell is inserted at the front, so got runs from
        // start to goal.
        if (planner.Setup(request)) {
          planner.Start();
          planner.Search();
          for (const vnt::Node* n = planner.Result(); n != nullptr; n = n->parent) got.insert(got.begin(), {n->x, n->y});
          count = static_cast<int>(got.size());
        }
      }
      // A negative count from the plain search, for a refused request or no route, is compared as
      // 0.
      ASSERT_EQ(count, literal < 0 ? 0 : literal)
          << "round " << round << " " << width << "x" << height << " diagonal " << diagonal;
      ASSERT_EQ(got, expected) << "round " << round << " " << width << "x" << height << " diagonal " << diagonal;
      found += count > 0;
    }
  }
  // More than 300 of the 800 comparisons must find a route.
  EXPECT_GT(found, 300) << "most cases find a route, so routes are compared, not only failures";
}

}  // namespace
