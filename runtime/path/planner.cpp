/*
 * Implements the weighted A* planner. Setup checks the request and builds a normalised float grid,
 * a per-cell node index and a pool of nodes. Start seeds the open heap with the start node, and
 * Search expands nodes until the goal comes off the heap or the heap runs dry. Reset then releases
 * every node at once. Each heap node records its own slot, so an open node whose route improves is
 * moved in place rather than pushed twice.
 */
#include "path/planner.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

namespace vnt {

namespace {

constexpr uint8_t kFresh = 0;
constexpr uint8_t kOpen = 1;
constexpr uint8_t kClosed = 2;
constexpr float kDiagonalFactor = 1.4142137f;

// A map value as a 32-bit cost: beyond the float range it is the largest
// float (not infinity, which would make every other cell cost the same and
// that cell NaN); NaN stays NaN and so a wall.
float MapCost(Num value) {
  if (value > static_cast<Num>(FLT_MAX)) return FLT_MAX;
  if (value < -static_cast<Num>(FLT_MAX)) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace

bool NodeFactory::Init(int64_t n) {
  nodes_.reset();
  capacity_ = used_ = 0;
  if (n <= 0) return false;
  // Init drops any earlier pool first, so a failed call leaves an empty factory whose Take returns
  // null.
  nodes_.reset(new (std::nothrow) Node[static_cast<size_t>(n)]);
  if (nodes_ == nullptr) return false;
  capacity_ = n;
  return true;
}

// Nodes are handed out in array order and never returned one by one; ReleaseAll makes all of them
// available again.
Node* NodeFactory::Take() { return used_ < capacity_ ? &nodes_[static_cast<size_t>(used_++)] : nullptr; }

bool Planner::Setup(const PlanRequest& request) {
  const PlanRequest& r = request;
  if (r.startX < 0 || r.startX >= r.width || r.startY < 0 || r.startY >= r.height || r.goalX < 0 ||
      r.goalX >= r.width || r.goalY < 0 || r.goalY >= r.height) {
    return false;
  }
  if (r.startX == r.goalX && r.startY == r.goalY) return false;
  // The old grid is dropped only after the bounds and start = goal checks pass, so those refusals
  // keep an earlier setup.
  FreeGrid();
  const int64_t cells = int64_t{r.width} * r.height;
  try {
    grid_.resize(static_cast<size_t>(cells));
    float largest = 0.0f;
    for (int64_t i = 0; i < cells; ++i) {
      const float c = MapCost(r.costs[i]);
      if (c > 0) {
        grid_[static_cast<size_t>(i)] = c;
        if (c > largest) largest = c;
      } else {
        grid_[static_cast<size_t>(i)] = -1.0f;  // a wall
      }
    }
    // Only a grid with no passable cell at all is refused; a start or goal on a wall passes.
    if (!(largest > 0)) {
      FreeGrid();
      return false;
    }
    for (float& c : grid_) {
      // With costs 5 and 10, largest is 10 and they become 1.5 and 2, so every step costs more
      // than the heuristic's 1 per cell.
      if (c > 0) c = c / largest + 1.0f;  // passable cells cost more than 1, at most 2
    }
    cells_.assign(static_cast<size_t>(cells), nullptr);
    heap_.clear();
    heap_.reserve(static_cast<size_t>(cells));
  } catch (const std::bad_alloc&) {
    FreeGrid();
    return false;
  }
  // One node per cell is enough, because a reopened cell reuses its node.
  if (!factory_.Init(r.poolSize > 0 ? r.poolSize : cells)) {
    FreeGrid();
    return false;
  }
  request_ = r;
  float w = r.heuristicWeight;
  if (std::isnan(w) || w < 0.0f) w = 0.0f;  // NaN would make every f NaN
  if (w > 1.0f) w = 1.0f;
  request_.heuristicWeight = w;
  result_ = nullptr;
  steps_ = 0;
  nextSequence_ = 0;
  idle_ = true;
  return true;
}

void Planner::Start() {
  idle_ = false;
  steps_ = 0;
  result_ = nullptr;
}

void Planner::Reset() {
  factory_.ReleaseAll();
  heap_.clear();
  std::fill(cells_.begin(), cells_.end(), nullptr);
  result_ = nullptr;
  idle_ = true;
}

void Planner::FreeGrid() {
  // Assigning fresh vectors gives their memory back, which clear() would keep.
  grid_ = std::vector<float>();
  cells_ = std::vector<Node*>();
  heap_ = std::vector<Node*>();
  request_ = PlanRequest{};
  result_ = nullptr;
  steps_ = 0;
}

Int Planner::PathLength() const {
  Int length = 0;
  for (const Node* n = result_; n != nullptr; n = n->parent) ++length;
  return length;
}

void Planner::Place(Node* node, size_t slot) {
  heap_[slot] = node;
  // heapSlot must always match the node's index, because Reorder starts its sifts from it.
  node->heapSlot = static_cast<int64_t>(slot);
}

void Planner::SiftUp(size_t slot) {
  Node* node = heap_[slot];
  while (slot > 0) {
    const size_t parent = (slot - 1) / 2;
    if (!Before(node, heap_[parent])) break;
    Place(heap_[parent], slot);
    slot = parent;
  }
  Place(node, slot);
}

void Planner::SiftDown(size_t slot) {
  Node* node = heap_[slot];
  const size_t size = heap_.size();
  for (;;) {
    size_t child = 2 * slot + 1;
    if (child >= size) break;
    if (child + 1 < size && Before(heap_[child + 1], heap_[child])) ++child;
    if (!Before(heap_[child], node)) break;
    Place(heap_[child], slot);
    slot = child;
  }
  Place(node, slot);
}

void Planner::PushOpen(Node* node) {
  node->sequence = NextSequence();
  node->state = kOpen;
  heap_.push_back(node);
  SiftUp(heap_.size() - 1);
}

Node* Planner::PopOpen() {
  Node* top = heap_.front();
  Node* last = heap_.back();
  heap_.pop_back();
  if (!heap_.empty()) {
    Place(last, 0);
    SiftDown(0);
  }
  top->heapSlot = -1;
  return top;
}

void Planner::Reorder(Node* node) {
  // The new sequence number is larger, and f may have moved either way.
  node->sequence = NextSequence();
  const auto slot = static_cast<size_t>(node->heapSlot);
  SiftUp(slot);
  // heapSlot is read again because SiftUp may have moved the node; if it rose, SiftDown leaves it
  // there.
  SiftDown(static_cast<size_t>(node->heapSlot));
}

void AStarPlanner::Start() {
  Planner::Start();
  Node* start = factory_.Take();
  // With no node to take, the heap stays empty and Search reports no path.
  if (start == nullptr) return;
  *start = Node{nullptr, request_.startX, request_.startY, 0.0f, 0.0f, 0, -1, kFresh};
  CellNode(start->x, start->y) = start;
  PushOpen(start);
}

bool AStarPlanner::Search() {
  ++steps_;
  const float w = request_.heuristicWeight;
  const float d = request_.diagonalCost != 0 ? kDiagonalFactor : 1.0f;
  const Int gx = request_.goalX, gy = request_.goalY;
  struct Step {
    int dx, dy;
    bool diagonal;
  };
  static constexpr Step kNeighbours[8] = {{-1, -1, true}, {0, -1, false}, {1, -1, true}, {1, 0, false},
                                          {-1, 0, false}, {-1, 1, true},  {0, 1, false}, {1, 1, true}};
  for (;;) {
    if (OpenEmpty()) {
      idle_ = true;
      return true;  // no path
    }
    Node* n = PopOpen();
    // The goal is tested when it is popped, not when it is pushed, so routes through nodes popped
    // earlier can still lower its g.
    if (n->x == gx && n->y == gy) {
      n->state = kClosed;
      idle_ = true;
      result_ = n;
      return true;
    }
    for (const Step& step : kNeighbours) {
      if (step.diagonal && request_.allowDiagonal == 0) continue;
      const Int nx = n->x + step.dx, ny = n->y + step.dy;
      if (nx < 0 || nx >= request_.width || ny < 0 || ny >= request_.height) continue;
      const float cost = Cost(nx, ny);
      if (cost < 0) continue;  // a wall
      // The cost of the entered cell; the order of operations is fixed, as
      // ties between equal f values decide the path.
      const float g = step.diagonal ? n->g + cost * d : n->g + cost;
      const float h = static_cast<float>(std::abs(gx - nx) + std::abs(gy - ny));
      // f = w·h + (1 − w)·g. With w = 0, f = g; with w = 1, f = h. With g = 3, h = 5 and w = 0.5,
      // f = 4, half of g + h, so the order is that of plain A*.
      const float f = (h - g) * w + g;
      Node*& cell = CellNode(nx, ny);
      if (cell != nullptr && cell->state == kClosed) {
        // Only a strictly smaller g changes a node; an equal g keeps the first parent.
        if (cell->g <= g) continue;
        cell->parent = n;  // re-opened with the better route
        cell->g = g;
        cell->f = f;
        PushOpen(cell);
      } else if (cell != nullptr && cell->state == kOpen) {
        if (cell->g <= g) continue;
        cell->parent = n;
        cell->g = g;
        cell->f = f;
        // The open node keeps its heap entry, and Reorder moves it to fit the new f and a fresh
        // sequence number.
        Reorder(cell);
      } else {
        Node* fresh = factory_.Take();
        if (fresh == nullptr) continue;  // cannot happen: one node per cell at most
        *fresh = Node{n, nx, ny, f, g, 0, -1, kFresh};
        cell = fresh;
        PushOpen(fresh);
      }
    }
    n->state = kClosed;
  }
}

}  // namespace vnt
