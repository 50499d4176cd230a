/*
 * Stores a kind and a price per tile in flat row-major arrays and finds the cheapest route over
 * them with A*. SetStrong writes both arrays, Cost reads the price back, and FindPath adds it to
 * the length of each step. A search keeps its own arrays, addressed by the same tile indices, and
 * leaves the grid untouched.
 */
#include "engine/ai/tile_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace engine {
namespace {

constexpr float kDiagonal = 1.41421356f;
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// The octile distance: exact on an empty grid, so the search stays optimal with costs on top.
float Estimate(IVec2 from, IVec2 to) {
  const float dx = static_cast<float>(std::abs(from.x - to.x));
  const float dy = static_cast<float>(std::abs(from.y - to.y));
  // From (0, 0) to (3, 1) this is 3 + 0.414 * 1 = 3.414: one diagonal step and two straight ones.
  return std::max(dx, dy) + (kDiagonal - 1) * std::min(dx, dy);
}

struct Open {
  float Priority;
  // Ties go to the tile found first, so equal paths come out the same on every run.
  uint64_t Order;
  size_t Index;
  // std::greater calls this, which turns the priority queue round so that the lowest value is on
  // top.
  bool operator>(const Open& other) const {
    return Priority != other.Priority ? Priority > other.Priority : Order > other.Order;
  }
};

}  // namespace

TileGrid::TileGrid(int width, int height) : _width(std::max(width, 0)), _height(std::max(height, 0)) {
  if (_width == 0 || _height == 0) _width = _height = 0;
  _kinds.assign(static_cast<size_t>(_width) * _height, TileKind::Empty);
  _costs.assign(_kinds.size(), 0);
}

TileKind TileGrid::Kind(IVec2 tile) const { return Contains(tile) ? _kinds[Index(tile)] : TileKind::Empty; }

float TileGrid::Cost(IVec2 tile) const {
  return Contains(tile) && _kinds[Index(tile)] == TileKind::Strong ? _costs[Index(tile)] : 0;
}

// The search counts on prices of 0 or more: below that, Estimate could exceed the true cost.
void TileGrid::SetStrong(IVec2 tile, bool strong, float cost) {
  if (!Contains(tile)) return;
  _kinds[Index(tile)] = strong ? TileKind::Strong : TileKind::Empty;
  _costs[Index(tile)] = strong ? cost : 0;
}

std::vector<IVec2> TileGrid::FindPath(IVec2 start, IVec2 goal) const {
  if (!Contains(start) || !Contains(goal)) return {};
  const size_t count = _kinds.size();
  std::vector<float> spent(count, std::numeric_limits<float>::infinity());
  std::vector<size_t> from(count, kNone);
  std::vector<bool> closed(count, false);
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
  uint64_t order = 0;
  spent[Index(start)] = 0;
  open.push({Estimate(start, goal), order++, Index(start)});
  const size_t target = Index(goal);
  while (!open.empty()) {
    const size_t current = open.top().Index;
    open.pop();
    // A tile is pushed again whenever a cheaper way to it turns up; its older entries stay queued
    // and are dropped here.
    if (closed[current]) continue;
    closed[current] = true;
    // Stop only when the goal comes off the queue, since the first way found to it need not be the
    // cheapest.
    if (current == target) break;
    const IVec2 at(static_cast<int>(current % _width), static_cast<int>(current / _width));
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const IVec2 next = at + IVec2(dx, dy);
        if ((dx == 0 && dy == 0) || !Contains(next) || closed[Index(next)]) continue;
        const float step = (dx != 0 && dy != 0) ? kDiagonal : 1;
        const float cost = spent[current] + step + Cost(next);
        if (cost >= spent[Index(next)]) continue;
        spent[Index(next)] = cost;
        from[Index(next)] = current;
        open.push({cost + Estimate(next, goal), order++, Index(next)});
      }
    }
  }
  std::vector<IVec2> path;
  // The start is closed first and so never gets a predecessor, which ends the walk.
  for (size_t tile = target; tile != kNone; tile = from[tile]) {
    path.emplace_back(static_cast<int>(tile % _width), static_cast<int>(tile / _width));
  }
  return path;
}

}  // namespace engine
