/*
 * Runs a weighted best-first grid search with deliberately simple structures, as a reference to
 * compare another planner's paths against. Costs are clamped to float, non-positive cells become
 * walls, and the rest are scaled into (1, 2]. Each step pops the lowest-f node from the back of
 * the open vector, tries up to eight neighbours, and then moves the node into a 256-bucket closed
 * set. A neighbour reached more cheaply is updated in place, taken back out of the closed set if
 * needed, and re-sorted into open. The path comes from following parent indices back from the
 * goal.
 */
#include "support/literal_planner.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace vnt::test {

namespace {

// Nodes refer to each other by index into Literal::nodes, so parent and next stay valid when the
// vector grows.
struct LNode {
  int parent;
  int x, y;
  float f, g;
  int next;  // chain in a closed-set bucket, -1 at the end
};

struct Literal {
  int width = 0, height = 0;
  std::vector<float> grid;
  std::vector<LNode> nodes;
  std::vector<int> open;                      // sorted by f, descending from front to back
  // Heads of the closed-set chains, -1 for an empty bucket.
  std::vector<int> buckets = std::vector<int>(256, -1);

  // Uses the low 4 bits of x and of y, so cells (3, 5) and (19, 21) share bucket 3 | 5 << 4 = 83.
  static int Bucket(int x, int y) { return (x & 15) | ((y & 15) << 4); }

  // Bisection finds the first position whose f is at most the new node's f, so among equal f the
  // new node is placed in front of the older ones and taken after them.
  void Insert(int node) {
    size_t lo = 0, hi = open.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (nodes[open[mid]].f <= nodes[node].f) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    open.insert(open.begin() + static_cast<long>(lo), node);
  }
  // link is left on the slot that holds the match (a bucket head or a node's next), so the caller
  // can unlink it with one store.
  int FindClosed(int x, int y, int*& link) {
    link = &buckets[Bucket(x, y)];
    while (*link != -1) {
      if (nodes[*link].x == x && nodes[*link].y == y) return *link;
      link = &nodes[*link].next;
    }
    return -1;
  }
  void InsertClosed(int node) {
    const int b = Bucket(nodes[node].x, nodes[node].y);
    nodes[node].next = buckets[b];
    buckets[b] = node;
  }
};

}  // namespace

int LiteralFindPath(const std::vector<double>& costs, int width, int height, double weight, int startX, int startY,
                    int goalX, int goalY, bool allowDiagonal, std::vector<std::pair<int, int>>& path) {
  path.clear();
  if (startX < 0 || startX >= width || startY < 0 || startY >= height || goalX < 0 || goalX >= width || goalY < 0 ||
      goalY >= height) {
    return -1;
  }
  if (startX == goalX && startY == goalY) return -1;
  Literal s;
  s.width = width;
  s.height = height;
  s.grid.resize(static_cast<size_t>(width) * height);
  float largest = 0;
  for (size_t i = 0; i < s.grid.size(); ++i) {
    const double v = costs[i];
    // Clamping to ±FLT_MAX stops huge doubles from becoming infinity; a NaN fails every
    // comparison, including c > 0, so it becomes a wall.
    const float c = v > FLT_MAX ? FLT_MAX : v < -FLT_MAX ? -FLT_MAX : static_cast<float>(v);
    if (c > 0) {
      s.grid[i] = c;
      if (c > largest) largest = c;
    } else {
      s.grid[i] = -1.0f;
    }
  }
  // A grid with no positive cost is refused.
  if (!(largest > 0)) return -1;
  for (float& c : s.grid) {
    // Dividing by the largest cost puts every walkable cost in (1, 2]: with largest 8, a cost of 2
    // becomes 1.25 and 8 becomes 2.
    if (c > 0) c = c / largest + 1.0f;
  }
  // The weight that counts is weight limited to [0, 1], and NaN counts as 0.
  float w = std::isnan(weight) ? 0.0f : static_cast<float>(std::fmax(-1.0, std::fmin(weight, 2.0)));
  if (w < 0) w = 0;
  if (w > 1) w = 1;

  // The start node is index 0, with g and f of 0 and no parent, so its own cell cost is never
  // added.
  s.nodes.push_back(LNode{-1, startX, startY, 0.0f, 0.0f, -1});
  s.open.push_back(0);
  int result = -1;
  const int dx[8] = {-1, 0, 1, 1, -1, -1, 0, 1};
  const int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  const bool diagonal[8] = {true, false, true, false, false, true, false, true};
  while (!s.open.empty()) {
    const int n = s.open.back();
    s.open.pop_back();
    // The search stops when the goal is popped, not when it is first generated, so a cheaper route
    // found in between still replaces it.
    if (s.nodes[n].x == goalX && s.nodes[n].y == goalY) {
      s.InsertClosed(n);
      result = n;
      break;
    }
    for (int k = 0; k < 8; ++k) {
      if (diagonal[k] && !allowDiagonal) continue;
      const int nx = s.nodes[n].x + dx[k], ny = s.nodes[n].y + dy[k];
      if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
      const float cost = s.grid[static_cast<size_t>(ny) * width + nx];
      if (cost < 0) continue;
      // Entering a cell costs that cell's scaled cost, times about the square root of 2 for a
      // diagonal step.
      const float g = diagonal[k] ? s.nodes[n].g + cost * 1.4142137f : s.nodes[n].g + cost;
      const float h = static_cast<float>(std::abs(goalX - nx) + std::abs(goalY - ny));
      // f = w * h + (1 - w) * g: weight 0 orders by g alone, 1 by the Manhattan estimate alone,
      // and 0.5 by their average.
      const float f = (h - g) * w + g;
      int* link = nullptr;
      const int closed = s.FindClosed(nx, ny, link);
      if (closed != -1) {
        // A closed cell is reopened only when the new g is strictly lower.
        if (s.nodes[closed].g <= g) continue;
        *link = s.nodes[closed].next;  // out of the closed set
        s.nodes[closed].parent = n;
        s.nodes[closed].g = g;
        s.nodes[closed].f = f;
        s.Insert(closed);
        continue;
      }
      int found = -1;
      for (size_t i = s.open.size(); i-- > 0;) {
        if (s.nodes[s.open[i]].x == nx && s.nodes[s.open[i]].y == ny) {
          found = static_cast<int>(i);
          break;
        }
      }
      if (found != -1) {
        const int node = s.open[static_cast<size_t>(found)];
        if (s.nodes[node].g <= g) continue;
        // The node is taken out of open before Insert because its f changes and open must stay
        // sorted.
        s.open.erase(s.open.begin() + found);
        s.nodes[node].parent = n;
        s.nodes[node].g = g;
        s.nodes[node].f = f;
        s.Insert(node);
      } else {
        s.nodes.push_back(LNode{n, nx, ny, f, g, -1});
        s.Insert(static_cast<int>(s.nodes.size() - 1));
      }
    }
    s.InsertClosed(n);
  }
  // If the goal was never popped, result stays -1 and the function returns 0; inserting each cell
  // at the front puts the path in order from start to goal.
  for (int n = result; n != -1; n = s.nodes[n].parent) path.insert(path.begin(), {s.nodes[n].x, s.nodes[n].y});
  return static_cast<int>(path.size());
}

}  // namespace vnt::test
