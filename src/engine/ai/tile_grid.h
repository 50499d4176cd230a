#pragma once

// A grid of weighted tiles and the shortest path over it. Tiles are addressed by (x, y) from (0, 0); every tile can be
// entered, and a strong tile costs its own price on top of the step, so paths bend round costly tiles without being
// shut out of them. Steps go to the eight neighbours: 1 straight, the square root of 2 diagonally.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class TileKind : uint8_t { Empty = 0, Road = 1, Block = 2, Strong = 3 };

class TileGrid {
 public:
  TileGrid() = default;
  // Every tile starts empty. A count below 1 on either axis gives a grid without tiles.
  TileGrid(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Contains(IVec2 tile) const { return tile.x >= 0 && tile.y >= 0 && tile.x < _width && tile.y < _height; }

  // Empty outside the grid.
  TileKind Kind(IVec2 tile) const;
  // What entering the tile costs beyond the step: its price while strong, else 0.
  float Cost(IVec2 tile) const;
  // Strong with that price, or back to empty (the price is then forgotten). Outside the grid it does nothing.
  void SetStrong(IVec2 tile, bool strong, float cost);

  // The cheapest path, from the goal back to the start: the goal first, the start last. A start equal to the goal
  // gives the start alone; a start or goal outside the grid gives nothing.
  std::vector<IVec2> FindPath(IVec2 start, IVec2 goal) const;

 private:
  size_t Index(IVec2 tile) const { return static_cast<size_t>(tile.y) * _width + tile.x; }

  int _width = 0;
  int _height = 0;
  std::vector<TileKind> _kinds;
  std::vector<float> _costs;
};

}  // namespace engine
