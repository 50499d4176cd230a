// The blade mode's arithmetic and rules: the choice of head by weight, the level entry of a count of wins, the
// single life, the stage reported in the progression texts, and the content the mode refuses.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/asset.h"
#include "frame/prefs/mini_game_prefs.h"
#include "frame/services/analytics.h"
#include "modes/ninja/ninja_data.h"
#include "modes/ninja/ninja_flow.h"
#include "modes/ninja/ninja_level.h"
#include "modes/ninja/ninja_play.h"
#include "support/mode_progress.h"
#include "support/world_test.h"

namespace modes::ninja {
namespace {

// Each weight is the length of one entry's span, so the spans here add up to 4.
TEST(HeadChoice, ADrawGoesToTheFirstEntryWhoseSpanHoldsIt) {
  const std::vector<HeadChance> heads{{HeadType::Slim, 1}, {HeadType::Butch, 3}};
  // The draw is held against the running sums of the weights: Slim reaches up to 1, Butch from
  // there to 4. The upper end belongs to the span, so a draw of exactly 1 is still Slim, and a
  // draw equal to the total still finds a head.
  const std::pair<float, HeadType> draws[] = {
      {0, HeadType::Slim}, {0.5f, HeadType::Slim}, {1, HeadType::Slim}, {1.2f, HeadType::Butch}, {4, HeadType::Butch}};
  for (const auto& [r, kind] : draws) EXPECT_EQ(ChooseHead(heads, r), kind) << r;
  EXPECT_EQ(TotalWeight(heads), 4);
  // With no entries there is no span to hold the draw, and Slim comes back in place of an error.
  EXPECT_EQ(ChooseHead({}, 0), HeadType::Slim);
  EXPECT_THROW(HeadChance::GetColor(static_cast<HeadType>(3)), std::out_of_range);
}

class NinjaRules : public WorldTest {};

TEST_F(NinjaRules, TheWinsOverEveryEventChooseTheEntryInTurn) {
  Write("test/levels", R"({"type": "NinjaLevelData", "_level": "modes/ninja/levels/yard", "_levelsInfo": [
    {"CountToWin": 10}, {"CountToWin": 12}, {"CountToWin": 14}]})");
  const Asset<NinjaLevelData> data = LoadAsset<NinjaLevelData>("test/levels");
  ModeProgress progress;
  // Built once, before the wins are set, so the factory has to read the progress at each call and
  // not keep a count from its construction.
  const NinjaLevelFactory factory(*data, progress);
  // The entry is the wins modulo the three entries: 7 wins leave 1, whose CountToWin is 10 + 2 * 1
  // = 12.
  for (const auto& [wins, entry] : {std::pair{0, 0}, {2, 2}, {3, 0}, {7, 1}}) {
    progress.All = wins;
    EXPECT_EQ(factory.LevelIndex(), entry) << wins;
    EXPECT_EQ(factory.GetLevelInfo().CountToWin, 10 + 2 * entry) << wins;
  }
}

TEST_F(NinjaRules, TheLifeDiesOnceAtExactlyNoneAndHealsBackToOne) {
  NinjaHealthController life;
  life.Start();
  int died = 0;
  life.OnDiedObservable().Subscribe(life, [&] { ++died; });
  EXPECT_FALSE(life.IsDead());
  life.GetDamage();
  EXPECT_TRUE(life.IsDead());
  // A hit on a life already at none must not announce the death again; the heal below makes a
  // second death possible.
  life.GetDamage();
  EXPECT_EQ(died, 1);
  life.Heal();
  EXPECT_FALSE(life.IsDead());
  life.GetDamage();
  EXPECT_EQ(died, 2);
  life.Dispose();
}

TEST_F(NinjaRules, TheProgressionTextsReportTheStageUpToTen) {
  ModeProgress progress;
  frame::Analytics analytics;
  // Below ten the stage goes into the text as it is; 15 is held at 10.
  for (const auto& [stage, text] : {std::pair{0, "Progression:Fail:Ninja:Katana_event_0"},
                                    {4, "Progression:Fail:Ninja:Katana_event_4"},
                                    {15, "Progression:Fail:Ninja:Katana_event_10"}}) {
    progress.Count.Set(stage);
    NinjaProgress(frame::ProgressionStatus::Fail, progress, analytics);
    EXPECT_EQ(analytics.Sent().back(), text);
  }
}

TEST_F(NinjaRules, ALevelWithoutSpawnPointsLevelDataWithoutEntriesAndABombOfNegativeShakeAreRefused) {
  EXPECT_ANY_THROW(Make(R"({"components": {"NinjaLevel": {"BallSpawnPoints": []}}})"));
  Write("test/empty", R"({"type": "NinjaLevelData", "_level": "modes/ninja/levels/yard", "_levelsInfo": []})");
  EXPECT_ANY_THROW(LoadAsset<NinjaLevelData>("test/empty"));
  Write("test/odds", R"({"type": "NinjaLevelData", "_level": "modes/ninja/levels/yard",
                              "_levelsInfo": [{"CountToWin": 10, "BombChance": 1.5}]})");
  EXPECT_ANY_THROW(LoadAsset<NinjaLevelData>("test/odds"));
  EXPECT_ANY_THROW(Make(R"({"extends": "modes/ninja/bomb", "components": {"Bomb": {"shake": -0.35}}})"));
  // The same bomb without the override is made, so it is the shake that got the one before it
  // refused.
  EXPECT_NO_THROW(Make(R"({"extends": "modes/ninja/bomb"})"));
}

}  // namespace
}  // namespace modes::ninja
