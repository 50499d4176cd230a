#pragma once

// The yard's coarse obstacle map in the play plane, for the flying units' paths. While something holds a `Lease` on
// it, it scans one row of cells a frame with box overlaps, at the frame's first physics step; the first lease after a
// time without any has every row scanned at once, so that its paths never go by a stale map. A yard with no flyer
// scans nothing, yet Bullet still catches up with the scene where the scan's first query would have made it: where in
// a step that happens steers the order Bullet solves in, and so a yard without flyers plays out as it always did. A
// paused game scans nothing, and nothing moves in it either. A blocked cell costs a great deal to enter and the free
// cells around it a little, so paths bend round obstacles and keep clear of them, yet never find the way shut. Cell (x,
// y) has its centre at the lower-left corner plus half a cell, plus (x, y) cells.

#include <utility>
#include <vector>

#include "engine/ai/tile_grid.h"
#include "engine/scene/component.h"

namespace cast {

using namespace engine;

class GridBuilder : public Component {
 public:
  // Keeps the grid scanning for as long as it is held; an empty lease, or one on a grid that is gone, holds nothing.
  class Lease {
   public:
    Lease() = default;
    explicit Lease(GridBuilder* grid);
    Lease(Lease&& other) noexcept : _grid(std::exchange(other._grid, nullptr)) {}
    Lease& operator=(Lease&& other) noexcept;
    ~Lease() { Release(); }
    void Release();

   private:
    Ref<GridBuilder> _grid;
  };

  // What entering a blocked cell costs, and a free cell beside one.
  static constexpr float kBlockedCost = 50000;
  static constexpr float kNearCost = 500;

  void Describe(Fields& fields) override;
  void StartStep() override;
  void PhysicsStep() override;

  // Empties `pointPath` and fills it with the centres of the cells from the one under `from` up to the one before
  // the cell under `to`, in flight order. Nothing when both lie in one cell, either lies off the grid, or the grid
  // has not started yet.
  void Pathfinding(std::vector<Vec3>& pointPath, Vec3 from, Vec3 to) const;
  // The cell a point lies in, counted from the centre of cell (0, 0): between the centres of i and i + 1 is i.
  IVec2 GetGridPos(Vec3 position) const;
  // The centre of a cell, on the play plane.
  Vec3 GetWorldPos(IVec2 cell) const;
  Vec3 GetWorldPos(int x, int y) const { return GetWorldPos(IVec2(x, y)); }
  // Blocked at its latest scan; false off the grid.
  bool IsObstacle(int x, int y) const;
  // Whether anything overlaps the cell now.
  bool OverlapCheck(int x, int y) const;
  // The blocked neighbours as bits: 1 for (x-1, y-1), 2 (x-1, y), 4 (x-1, y+1), 8 (x, y-1), 16 (x, y+1),
  // 32 (x+1, y-1), 64 (x+1, y), 128 (x+1, y+1). Neighbours off the grid count as free.
  int GetNeighborsCount(int x, int y) const;
  // Marks a free tile as near an obstacle; a tile already costly keeps its cost.
  void SetNeighborsCost(int x, int y);
  // A free inner cell beside a blocked one marks itself and its eight neighbours as near.
  void CollisionAvoidenc(int x, int y);
  // Scans one row: each cell's overlap, then its avoidance step, left to right.
  void ScanRow(int y);

  // The height of the grid's top edge: the flyers' paths keep below it, and so do they.
  float Top() const { return _gridOffset.y + _gridSize.y; }
  IVec2 GridCount() const { return _gridCount; }
  Vec2 CellSize() const { return _cellSize; }
  const TileGrid& Tiles() const { return _tiles; }
  bool IsStarted() const { return _started; }
  // Whether a lease is held, so that the scan runs.
  bool InUse() const { return _leases > 0; }

 private:
  // The next row's scan, once a frame.
  void UpdateGrid();
  bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < _gridCount.x && y < _gridCount.y; }

  IVec2 _gridCount{1, 1};
  Vec2 _gridSize{1, 1};
  Vec2 _gridOffset{0, 0};
  bool _showDebugGrid = false;

  // Row by row: x + y × width.
  std::vector<bool> _obstacles;
  Vec2 _cellSize{1, 1};
  Vec2 _localOffset{0, 0};
  TileGrid _tiles;
  bool _started = false;
  int _nextRow = 0;
  int64_t _scannedFrame = -1;
  int _leases = 0;
  // Rows went unscanned while no lease was held: the next scan covers them all.
  bool _stale = false;
};

}  // namespace cast
