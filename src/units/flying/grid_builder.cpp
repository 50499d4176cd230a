#include "units/flying/grid_builder.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"
#include "engine/scene/world.h"

namespace cast {

REGISTER_TYPE(GridBuilder);

namespace {
// The neighbours in the order of their bits, which is also the order the avoidance step marks them.
constexpr IVec2 kNeighbours[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
// Depth of a cell's overlap box either side of the play plane.
constexpr float kCellDepth = 0.5f;
}  // namespace

GridBuilder::Lease::Lease(GridBuilder* grid) : _grid(grid) {
  if (grid) ++grid->_leases;
}

GridBuilder::Lease& GridBuilder::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    Release();
    _grid = std::exchange(other._grid, nullptr);
  }
  return *this;
}

void GridBuilder::Lease::Release() {
  if (GridBuilder* grid = _grid.Get()) --grid->_leases;
  _grid = nullptr;
}

void GridBuilder::Describe(Fields& fields) {
  REQUIRED_FIELD(_gridCount);
  REQUIRED_FIELD(_gridSize);
  FIELD(_gridOffset);
  FIELD(_showDebugGrid);
  fields.Check(_gridCount.x >= 1 && _gridCount.y >= 1, "an obstacle grid needs at least one cell each way");
  fields.Check(_gridSize.x > 0 && _gridSize.y > 0, "an obstacle grid must cover some area");
}

void GridBuilder::StartStep() {
  _obstacles.assign(static_cast<size_t>(_gridCount.x) * _gridCount.y, false);
  _cellSize = _gridSize / Vec2(_gridCount);
  _localOffset = _gridOffset + _cellSize * 0.5f;
  _tiles = TileGrid(_gridCount.x, _gridCount.y);
  _started = true;
  _stale = true;
}

void GridBuilder::PhysicsStep() { UpdateGrid(); }

void GridBuilder::UpdateGrid() {
  if (!_started || _scannedFrame == Time().Frame()) return;
  _scannedFrame = Time().Frame();
  if (!InUse()) {
    // Bullet still catches up with the scene here, as the scan's first query would have made it: where in a step that
    // happens steers the order it solves in, and so how every run plays out.
    SystemOf<PhysicsWorld>().Sync();
    _stale = true;
  } else if (_stale) {
    for (int y = 0; y < _gridCount.y; ++y) ScanRow(y);
    _stale = false;
  } else {
    ScanRow(_nextRow);
  }
  // The row to scan moves on whether or not it was scanned; after the top row it begins again at the bottom.
  _nextRow = (_nextRow + 1) % _gridCount.y;
}

void GridBuilder::ScanRow(int y) {
  if (!_started || y < 0 || y >= _gridCount.y) return;
  for (int x = 0; x < _gridCount.x; ++x) {
    const bool blocked = OverlapCheck(x, y);
    _obstacles[static_cast<size_t>(y) * _gridCount.x + x] = blocked;
    _tiles.SetStrong({x, y}, blocked, kBlockedCost);
    CollisionAvoidenc(x, y);
  }
}

bool GridBuilder::OverlapCheck(int x, int y) const {
  const Vec3 halfExtents(_cellSize.x * 0.5f, _cellSize.y * 0.5f, kCellDepth);
  return !OverlapBox(GetWorldPos(x, y), halfExtents, {}, {.MaxHits = 1}).empty();
}

void GridBuilder::CollisionAvoidenc(int x, int y) {
  if (x < 1 || y < 1 || x > _gridCount.x - 2 || y > _gridCount.y - 2) return;
  if (_tiles.Kind({x, y}) == TileKind::Strong || GetNeighborsCount(x, y) == 0) return;
  SetNeighborsCost(x, y);
  for (const IVec2& step : kNeighbours) SetNeighborsCost(x + step.x, y + step.y);
}

void GridBuilder::SetNeighborsCost(int x, int y) {
  if (_tiles.Kind({x, y}) != TileKind::Strong) _tiles.SetStrong({x, y}, true, kNearCost);
}

int GridBuilder::GetNeighborsCount(int x, int y) const {
  int mask = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (IsObstacle(x + kNeighbours[bit].x, y + kNeighbours[bit].y)) mask |= 1 << bit;
  }
  return mask;
}

bool GridBuilder::IsObstacle(int x, int y) const {
  return _started && InGrid(x, y) && _obstacles[static_cast<size_t>(y) * _gridCount.x + x];
}

IVec2 GridBuilder::GetGridPos(Vec3 position) const {
  return {static_cast<int>(std::floor((position.x - _localOffset.x) / _cellSize.x)),
          static_cast<int>(std::floor((position.y - _localOffset.y) / _cellSize.y))};
}

Vec3 GridBuilder::GetWorldPos(IVec2 cell) const {
  const Vec2 centre = _localOffset + _cellSize * Vec2(cell);
  return {centre.x, centre.y, 0};
}

void GridBuilder::Pathfinding(std::vector<Vec3>& pointPath, Vec3 from, Vec3 to) const {
  pointPath.clear();
  if (!_started) return;
  const std::vector<IVec2> tiles = _tiles.FindPath(GetGridPos(from), GetGridPos(to));
  // The goal comes first and is left out; the rest is flown from the start on.
  for (size_t i = tiles.size(); i-- > 1;) pointPath.push_back(GetWorldPos(tiles[i]));
}

}  // namespace cast
