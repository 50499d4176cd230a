#include "units/flying/grid_builder.h"

#include <gtest/gtest.h>

#include "support/world_test.h"

namespace cast {
namespace {

using namespace engine;

// A grid of 10 by 6 cells of one unit over x = -5..5, y = 0..6, and nothing else in the world.
class ObstacleGrid : public WorldTest {
 protected:
  Ref<GridBuilder> MakeGrid(std::string counts = "[10, 6]", std::string size = "[10, 6]") {
    return Make(R"({"components": {"GridBuilder": {"_gridCount": )" + counts + R"(, "_gridSize": )" + size +
                R"(, "_gridOffset": [-5, 0]}}})")
        ->Get<GridBuilder>();
  }
  Ref<SceneObject> Block(Vec3 at, Vec3 size = Vec3(0.8f)) {
    return Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [)" + std::to_string(size.x) + "," +
                    std::to_string(size.y) + "," + std::to_string(size.z) + "]}}}",
                {.Position = at});
  }
  // Every row once, whichever the scan began at: a row a frame.
  void ScanAll(const GridBuilder& grid) { RunFrames(grid.GridCount().y + 1); }
  // One pass from the bottom row up, at once, as the scan runs it.
  static void Pass(GridBuilder& grid) {
    for (int y = 0; y < grid.GridCount().y; ++y) grid.ScanRow(y);
  }
};

TEST_F(ObstacleGrid, APointMapsToTheCellWhoseCentreIsAtOrJustBelowIt) {
  const Ref<GridBuilder> grid = MakeGrid();
  RunFrames(1);
  const Vec3 centre = grid->GetWorldPos(2, 3);
  EXPECT_EQ(centre, Vec3(-2.5f, 3.5f, 0));
  struct Case {
    Vec3 At;
    IVec2 Cell;
  };
  for (const Case& c : {Case{centre, {2, 3}}, Case{centre - Vec3(0.01f, 0, 0), {1, 3}},
                        Case{centre + Vec3(0.99f, 0.99f, 7), {2, 3}}, Case{{-6, -1, 0}, {-2, -2}}}) {
    EXPECT_EQ(grid->GetGridPos(c.At), c.Cell) << c.At.x << "," << c.At.y;
  }
}

TEST_F(ObstacleGrid, ARequestBeforeTheStartOrWithAnEndOffTheGridGivesAnEmptyPath) {
  const Ref<GridBuilder> grid = MakeGrid();
  std::vector<Vec3> path{Vec3(9)};
  const std::vector<Vec3>* before = &path;
  grid->Pathfinding(path, {-4, 1, 0}, {4, 1, 0});
  EXPECT_TRUE(path.empty()) << "not started yet";
  RunFrames(1);
  grid->Pathfinding(path, {-4.5f, 0.5f, 0}, {4.5f, 0.5f, 0});
  ASSERT_EQ(path.size(), 9u) << "the start cell on, without the goal cell";
  EXPECT_EQ(path.front(), grid->GetWorldPos(0, 0));
  EXPECT_EQ(path.back(), grid->GetWorldPos(8, 0));
  grid->Pathfinding(path, {-4.5f, 0.5f, 0}, {40, 0.5f, 0});
  EXPECT_TRUE(path.empty());
  grid->Pathfinding(path, {1.5f, 2.5f, 0}, {1.7f, 2.6f, 0});
  EXPECT_TRUE(path.empty()) << "both ends in one cell";
  EXPECT_EQ(&path, before) << "the caller's list is refilled, not replaced";
  EXPECT_FALSE(grid->IsObstacle(-1, 0));
  EXPECT_FALSE(grid->IsObstacle(10, 0));
  EXPECT_EQ(grid->GetNeighborsCount(-3, 40), 0);
}

TEST_F(ObstacleGrid, ABlockIsFoundWithinAPassCostlyWithABandRoundItAndForgottenOnceGone) {
  const Ref<GridBuilder> grid = MakeGrid();
  const GridBuilder::Lease lease(grid.Get());
  RunFrames(1);
  const Ref<SceneObject> block = Block(grid->GetWorldPos(4, 2));
  ScanAll(*grid);
  EXPECT_TRUE(grid->IsObstacle(4, 2)) << "found within one pass";
  // The band needs the block known when its neighbours are scanned, which a second pass makes sure of.
  Pass(*grid);
  Pass(*grid);
  EXPECT_FALSE(grid->IsObstacle(3, 2));
  EXPECT_EQ(grid->Tiles().Cost({4, 2}), GridBuilder::kBlockedCost);
  EXPECT_EQ(grid->GetNeighborsCount(3, 2), 64) << "its right-hand neighbour";
  for (const IVec2& near : {IVec2(3, 2), IVec2(5, 3), IVec2(2, 2)}) {
    EXPECT_EQ(grid->Tiles().Cost(near), GridBuilder::kNearCost) << near.x << "," << near.y;
  }
  EXPECT_EQ(grid->Tiles().Cost({0, 5}), 0);

  // A path along row 2 bends round it.
  std::vector<Vec3> path;
  grid->Pathfinding(path, grid->GetWorldPos(1, 2), grid->GetWorldPos(8, 2));
  for (const Vec3& point : path) EXPECT_NE(grid->GetGridPos(point), IVec2(4, 2));

  block->Destroy();
  ScanAll(*grid);
  EXPECT_FALSE(grid->IsObstacle(4, 2));
  Pass(*grid);
  Pass(*grid);
  for (const IVec2& cell : {IVec2(4, 2), IVec2(3, 2), IVec2(5, 3)}) EXPECT_EQ(grid->Tiles().Cost(cell), 0);
}

TEST_F(ObstacleGrid, ItScansOnlyWhileLeasedAndTheFirstLeaseAfterAPauseHasTheWholeMapAtOnce) {
  const Ref<GridBuilder> grid = MakeGrid();
  RunFrames(1);
  Block(grid->GetWorldPos(4, 5));
  Block(grid->GetWorldPos(2, 0));
  ScanAll(*grid);
  EXPECT_FALSE(grid->InUse());
  EXPECT_FALSE(grid->IsObstacle(4, 5)) << "no lease, no scan";

  GridBuilder::Lease lease(grid.Get());
  GridBuilder::Lease second(grid.Get());
  EXPECT_TRUE(grid->InUse());
  // Two frames are two rows at most, by row; the rows below and above them are found as well.
  RunFrames(2);
  EXPECT_TRUE(grid->IsObstacle(4, 5) && grid->IsObstacle(2, 0)) << "every row at the first scan";

  // One lease given up leaves the other holding; a moved lease holds as before.
  second.Release();
  GridBuilder::Lease moved = std::move(lease);
  EXPECT_TRUE(grid->InUse());
  moved.Release();
  EXPECT_FALSE(grid->InUse());
  Block(grid->GetWorldPos(7, 3));
  ScanAll(*grid);
  EXPECT_FALSE(grid->IsObstacle(7, 3));

  // A lease that outlives its grid lets go of nothing.
  GridBuilder::Lease orphan(grid.Get());
  grid->Self().Destroy();
  RunFrames(1);
  orphan.Release();
  EXPECT_FALSE(grid);
}

TEST_F(ObstacleGrid, OnAThreeByThreeGridOnlyTheCentreMarksItsNeighbours) {
  const Ref<GridBuilder> grid = MakeGrid("[3, 3]", "[3, 3]");
  RunFrames(1);
  Block(grid->GetWorldPos(0, 0));
  Pass(*grid);
  EXPECT_EQ(grid->GetNeighborsCount(1, 1), 1);
  // The centre's step marks every free cell round it; a border cell scanned after it takes no step of its own and
  // so goes back to free, while one scanned before it keeps the mark.
  EXPECT_EQ(grid->Tiles().Cost({1, 1}), GridBuilder::kNearCost);
  EXPECT_EQ(grid->Tiles().Cost({0, 1}), GridBuilder::kNearCost) << "scanned before the centre";
  EXPECT_EQ(grid->Tiles().Cost({1, 0}), GridBuilder::kNearCost) << "an earlier row";
  EXPECT_EQ(grid->Tiles().Cost({2, 1}), 0) << "scanned after the centre";
  EXPECT_EQ(grid->Tiles().Cost({1, 2}), 0) << "a later row";
  EXPECT_EQ(grid->Tiles().Cost({0, 0}), GridBuilder::kBlockedCost);
}

}  // namespace
}  // namespace cast
