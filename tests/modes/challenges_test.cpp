// The slingshot challenges' bookkeeping on the shipped packs: which pack and level plays, the analytics step, the
// endless pack's playlist and its kept count, and the preview's points.

#include <gtest/gtest.h>

#include "engine/content/asset.h"
#include "engine/platform/preferences.h"
#include "engine/render/line_renderer.h"
#include "frame/data/level_data.h"
#include "frame/services/progression.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_slingshot.h"
#include "support/world_test.h"

namespace modes::challenges {
namespace {

using ChallengePacks = WorldTest;

frame::LevelSelector ShippedSelector() {
  std::vector<Asset<frame::ILevelsData>> packs;
  for (const char* path : {"data/levels/default_level", "data/levels/butch_levels", "data/levels/deadhead_levels",
                           "data/levels/infinity_level"}) {
    packs.push_back(std::dynamic_pointer_cast<const frame::ILevelsData>(LoadAsset<DataAsset>(path)));
  }
  return frame::LevelSelector(std::move(packs));
}

TEST(ChallengeSteps, NameThePackAndStopCountingAtTen) {
  EXPECT_EQ(LevelStep("DefaultLevel", 0), "DefaultLevel_0");
  EXPECT_EQ(LevelStep("DefaultLevel", 3), "DefaultLevel_3");
  EXPECT_EQ(LevelStep("DefaultLevel", 12), "DefaultLevel_10");
  EXPECT_EQ(LevelStep("ButchLevels", 10), "ButchLevels_10");
}

TEST_F(ChallengePacks, ACharacterPackIsFoundByItsKeyOrItsNameAndAnUnknownNameGivesTheFirst) {
  frame::LevelSelector selector = ShippedSelector();
  EXPECT_EQ(selector.GetLevel().LevelName(), "DefaultLevel");
  EXPECT_EQ(selector.GetLevel("BUTCH_CHAR")->LevelName(), "ButchLevels");
  EXPECT_EQ(selector.GetLevel("DeadheadLevels")->LevelName(), "DeadheadLevels");
  selector.SetLevel("NO_SUCH_PACK");
  EXPECT_EQ(selector.GetLevel().LevelName(), "DefaultLevel");
}

// The frail person unlocks by the endless pack's count: choosing the pack again shuffles its levels but keeps it.
TEST_F(ChallengePacks, TheEndlessPackPlaysTheUnlockedPacksAndKeepsItsWins) {
  frame::LevelSelector selector = ShippedSelector();
  selector.SetLevel("Infinity Level");
  EXPECT_TRUE(selector.GetLevel().InfinityTries());
  EXPECT_EQ(selector.GetLevel().LevelInfos().size(), 5u) << "the main pack alone while no character is won";
  Prefs().SetInt("BUTCH_CHAR", 1);
  Prefs().SetInt(std::string(frame::InfinityLevel::kName), 1);
  selector.SetLevel("Infinity Level");
  EXPECT_EQ(selector.GetLevel().LevelInfos().size(), 8u) << "and Butch's three once he is won";
  EXPECT_EQ(Prefs().GetInt(std::string(frame::InfinityLevel::kName)), 1);
}

TEST_F(ChallengePacks, TheLevelIsThePacksCountModuloItsSize) {
  frame::LevelSelector selector = ShippedSelector();
  frame::ProgressionService progression;
  LevelRepository repository;
  LevelSpawner spawner(repository, selector, progression);
  progression.SetChallengesCount(7);
  spawner.CreateLevel();
  EXPECT_EQ(spawner.levelName, "DefaultLevel");
  EXPECT_EQ(spawner.completedCount, 7);
  EXPECT_EQ(spawner.levelIndex, 2);
  ASSERT_TRUE(repository.LevelInfo);
  EXPECT_EQ(repository.ActiveEnemyCount, 2) << "the wall level's two goons";
  EXPECT_EQ(repository.AllTriesCount, 3);
  EXPECT_FALSE(repository.IsInfinityLevel);
}

TEST_F(ChallengePacks, ThePreviewEndsAtItsFirstPointBelowTheGroundOrRunsItsHundred) {
  const Ref<SceneObject> line = Make(R"({"components": {"LineRenderer": {"_worldSpace": true},
                                                        "TrajectoryRenderer": {"_lineRenderer": "."}}})");
  const Ref<TrajectoryRenderer> preview = line->Get<TrajectoryRenderer>();
  // From 2 up at 5 a second across, below -1 after 0.78 s: the ninth point, at 0.8 s, is the last.
  preview->ShowTrajectory({0, 2, 0}, {5, 0, 0});
  const std::vector<Vec3>& points = line->Get<LineRenderer>()->Points();
  ASSERT_EQ(points.size(), 9u);
  EXPECT_LT(points.back().y, -1);
  EXPECT_NEAR(points.back().x, 4, 1e-4);
  EXPECT_GT(points[7].y, -1);
  // Straight up at 50: still 15 up at 9.9 s.
  preview->ShowTrajectory({0, 0, 0}, {0, 50, 0});
  EXPECT_EQ(line->Get<LineRenderer>()->Points().size(), 100u);
}

}  // namespace
}  // namespace modes::challenges
