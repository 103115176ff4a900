// FindPath on 512 x 512 maps, weight 0.5, corner to corner, in one run with
// two references on the same maps: a plain A* with std::priority_queue and
// lazy deletion (the same cost normalisation, neighbour order, f formula and
// tie-break, so it does the same work and must find the same route, which is
// checked), and the plainly written search of the tests (once per map: it is
// slow by design). Maps: random costs 1..9 with 25 % walls, and a maze of
// one-cell corridors with random costs and some walls knocked out.
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

#include "path/find_path.h"
#include "support/literal_planner.h"

namespace {

constexpr int kSize = 512;
using Route = std::vector<std::pair<int, int>>;

double Milliseconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> RandomMap(std::mt19937& random) {
  std::vector<double> map(kSize * kSize);
  for (double& v : map) v = random() % 4 == 0 ? 0 : 1 + random() % 9;
  map.front() = map.back() = 1;
  return map;
}

// A maze carved from (0, 0) by a depth-first walk on even cells, then loops
// opened by knocking out one wall in fifty.
std::vector<double> MazeMap(std::mt19937& random) {
  std::vector<double> map(kSize * kSize, 0);
  std::vector<std::pair<int, int>> stack{{0, 0}};
  map[0] = 1 + random() % 9;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    int choices[4], count = 0;
    const int dx[4] = {2, -2, 0, 0}, dy[4] = {0, 0, 2, -2};
    for (int k = 0; k < 4; ++k) {
      const int nx = x + dx[k], ny = y + dy[k];
      if (nx >= 0 && nx < kSize && ny >= 0 && ny < kSize && map[ny * kSize + nx] == 0) choices[count++] = k;
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int k = choices[random() % count];
    map[(y + dy[k] / 2) * kSize + x + dx[k] / 2] = 1 + random() % 9;
    map[(y + dy[k]) * kSize + x + dx[k]] = 1 + random() % 9;
    stack.emplace_back(x + dx[k], y + dy[k]);
  }
  for (double& v : map) {
    if (v == 0 && random() % 50 == 0) v = 1 + random() % 9;
  }
  map.back() = 1 + random() % 9;
  map[(kSize - 2) * kSize + kSize - 1] = 1;  // the corner reaches the maze
  return map;
}

// The plain A*: per cell g, f, parent, state and sequence; heap entries that
// no longer match their cell's sequence are skipped when they come up.
Route PlainAStar(const std::vector<double>& values, float w) {
  const int n = kSize * kSize;
  std::vector<float> cost(n);
  float largest = 0;
  for (int i = 0; i < n; ++i) {
    const float c = static_cast<float>(values[i]);
    cost[i] = c > 0 ? c : -1.0f;
    if (c > largest) largest = c;
  }
  for (float& c : cost) {
    if (c > 0) c = c / largest + 1.0f;
  }
  struct Cell {
    float g = 0, f = 0;
    int parent = -1;
    uint64_t sequence = 0;
    uint8_t state = 0;  // 0 fresh, 1 open, 2 closed
  };
  std::vector<Cell> cells(n);
  struct Entry {
    float f;
    uint64_t sequence;
    int cell;
    bool operator<(const Entry& o) const { return f > o.f || (f == o.f && sequence > o.sequence); }
  };
  std::priority_queue<Entry> open;
  uint64_t next = 0;
  const int goal = n - 1, gx = kSize - 1, gy = kSize - 1;
  cells[0].state = 1;
  cells[0].sequence = next++;
  open.push({0.0f, cells[0].sequence, 0});
  const int dx[4] = {0, 1, -1, 0}, dy[4] = {-1, 0, 0, 1};
  int found = -1;
  while (!open.empty()) {
    const Entry top = open.top();
    open.pop();
    Cell& c = cells[top.cell];
    if (c.state != 1 || c.sequence != top.sequence) continue;
    if (top.cell == goal) {
      found = goal;
      break;
    }
    const int x = top.cell % kSize, y = top.cell / kSize;
    for (int k = 0; k < 4; ++k) {
      const int nx = x + dx[k], ny = y + dy[k];
      if (nx < 0 || nx >= kSize || ny < 0 || ny >= kSize) continue;
      const int ni = ny * kSize + nx;
      if (cost[ni] < 0) continue;
      const float g = c.g + cost[ni];
      const float h = static_cast<float>(std::abs(gx - nx) + std::abs(gy - ny));
      const float f = (h - g) * w + g;
      Cell& m = cells[ni];
      if (m.state != 0 && m.g <= g) continue;
      m.g = g;
      m.f = f;
      m.parent = top.cell;
      m.state = 1;
      m.sequence = next++;
      open.push({f, m.sequence, ni});
    }
    c.state = 2;
  }
  Route route;
  for (int i = found; i != -1; i = cells[i].parent) route.insert(route.begin(), {i % kSize, i / kSize});
  return route;
}

void Compare(const char* name, const std::vector<double>& values) {
  DynArray<Num> map;
  map.Dim(kSize, kSize);
  for (int i = 0; i < kSize * kSize; ++i) map.data[i] = values[i];
  DynArray<Int> path;
  const int rounds = 5;
  auto start = std::chrono::steady_clock::now();
  Int count = 0;
  for (int r = 0; r < rounds; ++r) count = FindPath(map, path, 0.5, 0, 0, kSize - 1, kSize - 1);
  const double findPath = Milliseconds(start) / rounds;
  start = std::chrono::steady_clock::now();
  Route plain;
  for (int r = 0; r < rounds; ++r) plain = PlainAStar(values, 0.5f);
  const double heap = Milliseconds(start) / rounds;
  Route route;
  for (Int i = 0; i < count; ++i) route.emplace_back(path.At(i, 0), path.At(i, 1));
  start = std::chrono::steady_clock::now();
  Route literal;
  vnt::test::LiteralFindPath(values, kSize, kSize, 0.5, 0, 0, kSize - 1, kSize - 1, false, literal);
  const double plainSearch = Milliseconds(start);
  std::printf("%s map: FindPath %.1f ms, heap A* %.1f ms (ratio %.2f), plain search %.0f ms; route of %d cells, %s\n",
              name, findPath, heap, findPath / heap, plainSearch, count,
              route == plain && route == literal ? "the same in all three" : "ROUTES DIFFER");
  std::fflush(stdout);
  if (route != plain || route != literal) std::exit(1);
}

}  // namespace

int main() {
  std::mt19937 random(512);
  Compare("random", RandomMap(random));
  Compare("maze", MazeMap(random));
  return 0;
}
