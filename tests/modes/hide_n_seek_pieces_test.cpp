// The hideout's pieces on their own: the key cards a door takes, the alarm's second of quiet, a door's slide, which
// win unlocks the DJ, and the wins that do not count.

#include "modes/hide_n_seek/hide_n_seek_pieces.h"

#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "frame/adverts/adv_services.h"
#include "frame/services/analytics.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "support/silent_audio.h"
#include "support/world_test.h"

namespace modes::hide_n_seek {
namespace {

TEST(HideNSeekKeyCards, ADoorNeedsItsCostInCardsButTakesOne) {
  KeyCardService cards;
  EXPECT_FALSE(cards.TakeKeyCard("red", 1));  // never picked up
  cards.PutKey("red");
  cards.PutKey("red");
  EXPECT_TRUE(cards.TakeKeyCard("red", 2));  // two held, one taken
  EXPECT_EQ(cards.Count("red"), 1);
  EXPECT_FALSE(cards.TakeKeyCard("red", 2));  // one left is short of two, and stays
  EXPECT_EQ(cards.Count("red"), 1);
  EXPECT_FALSE(cards.TakeKeyCard("blue", 1));  // another key's cards do not count
  EXPECT_TRUE(cards.TakeKeyCard("red", 1));
  EXPECT_EQ(cards.Total(), 0);
}

class HideNSeekPieces : public WorldTest {};

TEST_F(HideNSeekPieces, TheAlarmSoundsAtOnceThenDropsCallsForASecond) {
  AlarmService alarm;
  Lifetime listener;
  std::vector<Vec3> heard;
  alarm.Alarm().Subscribe(listener, [&](Vec3 where) { heard.push_back(where); });
  alarm.WakeUp({1, 0, 2});
  alarm.WakeUp({3, 0, 4});  // a second camera in the same frame
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], Vec3(1, 0, 2));
  RunFor(0.8f);
  alarm.WakeUp({5, 0, 6});  // still cooling down: lost, not queued
  RunFor(0.3f);
  EXPECT_EQ(heard.size(), 1u);
  alarm.WakeUp({7, 0, 8});
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], Vec3(7, 0, 8));
  // Ended with the scene mid-cool-down, the wait goes and the flag stays.
  alarm.Dispose();
  RunFor(1.2f);
  EXPECT_TRUE(alarm.CoolingDown());
}

TEST_F(HideNSeekPieces, ADoorSlidesItsLeavesOpenForEachCardItTakesAndStaysShutWithout) {
  const Ref<SceneObject> root =
      Make(R"({"extends": "modes/hide_n_seek/pieces/door", "vars": {"key": "red", "color": "red", "cost": 1}})");
  RunFrames(2);
  const Ref<HideNSeekKeyDoor> door = root->Get<HideNSeekKeyDoor>();
  const Vec3 shut = root->Find("LeafL")->Position();
  KeyCardService cards;
  SilentAudio audio;
  door->TryOpen(cards, audio);
  RunFor(1.2f);
  EXPECT_EQ(root->Find("LeafL")->Position(), shut);
  EXPECT_TRUE(audio.Volumes.empty());
  EXPECT_EQ(door->Openings(), 0);

  cards.PutKey("red");
  door->TryOpen(cards, audio);
  EXPECT_EQ(audio.Volumes, std::vector<float>{1});
  RunFor(0.5f);
  const float halfway = Distance(root->Find("LeafL")->Position(), shut);
  EXPECT_GT(halfway, 0.1f);
  RunFor(0.6f);
  EXPECT_LT(Distance(root->Find("LeafL")->Position(), root->Find("OpenL")->Position()), 1e-3f);
  EXPECT_LT(Distance(root->Find("LeafR")->Position(), root->Find("OpenR")->Position()), 1e-3f);
  EXPECT_GT(Distance(root->Find("LeafL")->Position(), shut), halfway);
  // Touched again with no card left, nothing; with one, it takes it and slides again.
  door->TryOpen(cards, audio);
  EXPECT_EQ(door->Openings(), 1);
  cards.PutKey("red");
  door->TryOpen(cards, audio);
  EXPECT_EQ(door->Openings(), 2);
  EXPECT_EQ(cards.Total(), 0);
}

TEST_F(HideNSeekPieces, TheWinThatTakesTheCountPastFourUnlocksTheDjUnlessItIsAlready) {
  Prefs().SetString("CURRENT_EVENT_NAME", "ZorbinDj_event");
  HideNSeekPrefsController prefs;
  EXPECT_FALSE(prefs.Unlocks(4));
  EXPECT_TRUE(prefs.Unlocks(5));
  EXPECT_TRUE(prefs.Unlocks(7));
  prefs.Unlock();
  EXPECT_EQ(Prefs().GetInt("ZorbinDj_event", 0), 1);
  EXPECT_FALSE(prefs.Unlocks(5));
  // Another mode's event left behind plays the DJ's.
  Prefs().SetString("CURRENT_EVENT_NAME", "Titan_event");
  EXPECT_EQ(HideNSeekPrefsController().CurrentEvent(), "ZorbinDj_event");
}

// Counts the end-of-level adverts asked for, and shows none.
class CountedAdverts final : public Object, public frame::IMiniGameAdvService {
 public:
  void RewardRequest(std::function<void()>, std::string) override {}
  void OnLevelComplete(std::function<void()>, float delay) override { Delays.push_back(delay); }

  std::vector<float> Delays;
};

class OneHero final : public Object, public IHideNSeekPlayerSpawnService {
 public:
  Ref<HideNSeekPlayerScope> Player() const override { return Hero; }

  Ref<HideNSeekPlayerScope> Hero;
};

TEST_F(HideNSeekPieces, ALevelIsWonOnceAndNotByAHeroShotDeadOnTheWayOut) {
  HideNSeekPrefsController prefs;
  CountedAdverts adverts;
  OneHero spawn;
  frame::Analytics analytics;
  spawn.Hero = Make(R"({"extends": "modes/hide_n_seek/hero/hero"})")->Get<HideNSeekPlayerScope>();
  for (const bool dead : {false, true}) {
    spawn.Hero->Health().SetIsDead(dead);
    adverts.Delays.clear();
    HideNSeekWinService win(prefs, adverts, spawn, analytics);
    Lifetime listener;
    int told = 0;
    win.OnWin().Subscribe(listener, [&] { ++told; });
    win.Win();
    win.Win();  // the end zone touched again, or the headphones after it
    EXPECT_EQ(win.IsWin(), !dead) << dead;
    EXPECT_EQ(told, dead ? 0 : 1) << dead;
    EXPECT_EQ(adverts.Delays, dead ? std::vector<float>{} : std::vector<float>{0.5f}) << dead;
  }
}

}  // namespace
}  // namespace modes::hide_n_seek
