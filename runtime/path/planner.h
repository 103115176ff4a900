// The grid path planner: a weighted A* search over a private copy of a grid
// of cell costs. A planner lives for one FindPath call.
//
// The open set is a binary heap ordered by f and, among equal f, by the order
// of insertion (every insertion, re-insertions included, takes the next
// sequence number); a per-cell index tells each cell's node and whether it is
// open or closed. That expands exactly the nodes, in exactly the order, of a
// list kept sorted by f where a new node goes before every node of equal f
// and the back is taken first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/types.h"

namespace vnt {

struct Node {
  Node* parent;
  Int x, y;
  float f;
  float g;
  uint64_t sequence;  // insertion order into the open set
  int64_t heapSlot;   // place in the open heap, -1 when not there
  uint8_t state;      // kFresh, kOpen or kClosed
};

struct PlanRequest {
  Int startX = 0, startY = 0;
  Int goalX = 0, goalY = 0;
  uint8_t diagonalCost = 0;   // diagonal steps cost sqrt(2) times the entered cell
  uint8_t allowDiagonal = 0;  // the four diagonal neighbours are considered
  int64_t poolSize = 0;       // 0: width x height
  float heuristicWeight = 0.0f;
  Int width = 0, height = 0;
  const Num* costs = nullptr;  // element [x, y] at x + y x width
};

// All nodes of a search, allocated once; taking a node allocates nothing.
class NodeFactory {
 public:
  virtual ~NodeFactory() = default;
  // Room for n nodes (n > 0); false when they cannot be allocated.
  bool Init(int64_t n);
  Node* Take();  // null when all are taken
  void ReleaseAll() { used_ = 0; }

 private:
  std::unique_ptr<Node[]> nodes_;
  int64_t capacity_ = 0;
  int64_t used_ = 0;
};

class Planner {
 public:
  virtual ~Planner() = default;
  // The checks and the normalised grid: walls -1, passable cells c / M + 1.
  // False for a start or goal outside the grid, start = goal, no passable
  // cell, or memory that cannot be had.
  bool Setup(const PlanRequest& request);
  virtual void Start();
  virtual bool Search() = 0;
  virtual void Reset();
  void FreeGrid();
  // The goal node when a path was found, else null.
  const Node* Result() const { return result_; }
  float PathCost() const { return result_ != nullptr ? result_->g : -1.0f; }
  Int PathLength() const;

 protected:
  float Cost(Int x, Int y) const { return grid_[static_cast<size_t>(y) * request_.width + x]; }
  Node*& CellNode(Int x, Int y) { return cells_[static_cast<size_t>(y) * request_.width + x]; }
  void PushOpen(Node* node);
  Node* PopOpen();
  void Reorder(Node* node);  // after its f and sequence changed
  bool OpenEmpty() const { return heap_.empty(); }
  uint64_t NextSequence() { return nextSequence_++; }

  bool idle_ = true;
  NodeFactory factory_;
  PlanRequest request_;
  std::vector<float> grid_;
  int64_t steps_ = 0;
  Node* result_ = nullptr;

 private:
  static bool Before(const Node* a, const Node* b) {
    return a->f < b->f || (a->f == b->f && a->sequence < b->sequence);
  }
  void Place(Node* node, size_t slot);
  void SiftUp(size_t slot);
  void SiftDown(size_t slot);

  std::vector<Node*> heap_;
  std::vector<Node*> cells_;
  uint64_t nextSequence_ = 0;
};

class AStarPlanner : public Planner {
 public:
  void Start() override;
  bool Search() override;
};

}  // namespace vnt
