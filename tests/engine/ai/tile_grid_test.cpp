/*
 * Checks path search on a grid whose tiles can carry a price. A path lists its tiles from goal to
 * start, both included, and is empty when there is none. Prices only steer the search: a dear tile
 * is avoided while a cheaper way exists, but can still be crossed.
 */
#include "engine/ai/tile_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

bool Passes(const std::vector<IVec2>& path, IVec2 tile) {
  return std::find(path.begin(), path.end(), tile) != path.end();
}

TEST(TileGrid, APathRunsFromTheGoalBackToTheStartInSingleSteps) {
  const TileGrid grid(8, 5);
  const std::vector<IVec2> path = grid.FindPath({0, 0}, {6, 3});
  // The longer axis sets the number of steps, max(6, 3) = 6, and the start tile makes it 7.
  ASSERT_EQ(path.size(), 7u) << "six steps, three of them diagonal";
  EXPECT_EQ(path.front(), IVec2(6, 3));
  EXPECT_EQ(path.back(), IVec2(0, 0));
  for (size_t i = 1; i < path.size(); ++i) {
    const IVec2 step = path[i] - path[i - 1];
    EXPECT_LE(std::max(std::abs(step.x), std::abs(step.y)), 1) << "step " << i;
  }
}

TEST(TileGrid, EndsOffTheGridGiveNothingAndOneTileGivesItself) {
  const TileGrid grid(4, 4);
  struct Case {
    IVec2 Start, Goal;
    size_t Length;
  };
  // Column 4 is already off a grid 4 wide, whose last column is 3. Only the last case has both
  // ends on the grid.
  for (const Case& c :
       {Case{{-1, 0}, {2, 2}, 0}, Case{{0, 0}, {4, 0}, 0}, Case{{1, 1}, {1, -1}, 0}, Case{{2, 3}, {2, 3}, 1}}) {
    EXPECT_EQ(grid.FindPath(c.Start, c.Goal).size(), c.Length) << c.Start.x << "," << c.Start.y;
  }
  EXPECT_TRUE(TileGrid(0, 3).FindPath({0, 0}, {0, 0}).empty()) << "a grid without tiles";
}

TEST(TileGrid, CostlyTilesAreGoneRoundButNeverShut) {
  // A wall across x = 3 with one gap at the top.
  TileGrid grid(7, 6);
  for (int y = 0; y < 5; ++y) grid.SetStrong({3, y}, true, 50000);
  const std::vector<IVec2> round = grid.FindPath({0, 0}, {6, 0});
  EXPECT_TRUE(Passes(round, {3, 5})) << "through the gap";
  for (int y = 0; y < 5; ++y) EXPECT_FALSE(Passes(round, {3, y}));

  grid.SetStrong({3, 5}, true, 50000);
  const std::vector<IVec2> through = grid.FindPath({0, 0}, {6, 0});
  ASSERT_FALSE(through.empty()) << "a closed wall is dear, not shut";
  // Crossing two wall tiles would cost 100000 instead of 50000, so the path goes straight through
  // one.
  EXPECT_EQ(std::count_if(through.begin(), through.end(), [](IVec2 tile) { return tile.x == 3; }), 1);

  // A goal inside the costly tiles is still reached.
  EXPECT_EQ(grid.FindPath({0, 0}, {3, 2}).front(), IVec2(3, 2));
}

TEST(TileGrid, AFreedTileForgetsItsPrice) {
  TileGrid grid(3, 3);
  grid.SetStrong({1, 1}, true, 500);
  EXPECT_EQ(grid.Kind({1, 1}), TileKind::Strong);
  EXPECT_EQ(grid.Cost({1, 1}), 500);
  // When a tile is freed the price passed along is ignored, and its cost returns to 0.
  grid.SetStrong({1, 1}, false, 500);
  EXPECT_EQ(grid.Kind({1, 1}), TileKind::Empty);
  EXPECT_EQ(grid.Cost({1, 1}), 0);
  grid.SetStrong({5, 5}, true, 500);
  EXPECT_EQ(grid.Kind({5, 5}), TileKind::Empty) << "off the grid nothing is kept";
  EXPECT_TRUE(Passes(grid.FindPath({0, 0}, {2, 2}), {1, 1})) << "the straight diagonal again";
}

}  // namespace
}  // namespace engine
