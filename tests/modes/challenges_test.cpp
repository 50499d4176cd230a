// The slingshot challenges' bookkeeping on the shipped packs: which pack and level plays, the analytics step, the
// endless pack's playlist and its kept count, the preview's points, the props' and walls' breaks, and the end of a
// won level in its scene.

#include <gtest/gtest.h>

#include "engine/container/scope_root.h"
#include "engine/content/asset.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/world.h"
#include "frame/adverts/adv_services.h"
#include "frame/audio/audio_service.h"
#include "frame/data/level_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/progression.h"
#include "frame/windows/window_messages.h"
#include "frame/windows/windows_controller.h"
#include "meta/kit/lose_controller.h"
#include "meta/kit/stage_step.h"
#include "modes/challenges/challenges_controller.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_slingshot.h"
#include "modes/challenges/challenges_targets.h"
#include "modes/challenges/challenges_windows.h"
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
  EXPECT_EQ(meta::StageStep("DefaultLevel", 0), "DefaultLevel_0");
  EXPECT_EQ(meta::StageStep("DefaultLevel", 3), "DefaultLevel_3");
  EXPECT_EQ(meta::StageStep("DefaultLevel", 12), "DefaultLevel_10");
  EXPECT_EQ(meta::StageStep("ButchLevels", 10), "ButchLevels_10");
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

// The scene's effects and sounds as a prop sees them: it counts the breaks' sounds and has no effects to lend.
struct CountedSounds final : public Object, public frame::IAudioService, public frame::IVFXFactory {
  void PlayOneShot(const Asset<SoundClip>&, Vec3, float) override { ++played; }
  void PlayOneShot(const Asset<SoundClip>&, Vec3, const std::function<void(AudioSource&)>&) override { ++played; }
  void PlayOneShot(std::span<const Asset<SoundClip>>, Vec3, float) override { ++played; }
  void Release(Ref<AudioSource>) override {}
  void Mute(bool) override {}
  void SetPlaySpeed(float) override {}
  Ref<AudioSource> Play(const Asset<SoundClip>&, Vec3, float) override { return {}; }
  bool TryGetParticle(std::string_view, Ref<ParticleSystem>&) override { return false; }
  bool TryGetParticle(std::string_view, Ref<ParticleSystem>&, Lifetime&) override { return false; }
  void Release(std::string_view, Ref<ParticleSystem>) override {}
  void AutoRelease(std::string_view, Ref<ParticleSystem>) override {}
  int played = 0;
};

using Breakables = WorldTest;

// A wooden prop breaks past 30 (m/s)^2 of a knock and 64 of a landing; a strongbox never by its own knocks, but always
// by the thrown mannequin's report; and a prop breaks once, even when both come in one step.
TEST_F(Breakables, APropBreaksByItsThresholdsOrByTheThrownBodyAndOnlyOnce) {
  const struct {
    const char* Params;
    bool Immortal;
    bool Ground;
    float Speed;
    bool Breaks;
  } cases[] = {
      {"wood", false, false, 5.4f, false}, {"wood", false, false, 5.6f, true}, {"wood", false, true, 7.9f, false},
      {"wood", false, true, 8.1f, true},   {"steel", true, false, 100, false},
  };
  const Ref<SceneObject> wall = Make(R"({"components": {"BoxCollider": {}}})");
  const Ref<SceneObject> ground = Make(R"({"layer": "Environment", "components": {"BoxCollider": {}}})");
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {} on the {}", c.Params, c.Speed, c.Ground ? "ground" : "wall"));
    const Ref<SceneObject> prop = Make(fmt::format(R"({{"components": {{"BoxCollider": {{}},
        "BreakableMono": {{"_params": "modes/challenges/props/{}", "_isImmortal": {}}}}}}})",
                                                   c.Params, c.Immortal));
    CountedSounds sounds;
    const Ref<BreakableMono> breakable = prop->Get<BreakableMono>();
    breakable->SetUp(sounds, sounds);
    Collision knock{.Other = (c.Ground ? ground : wall)->Get<Collider>(), .RelativeVelocity = {c.Speed, 0, 0}};
    breakable->CollisionEnter(knock);
    EXPECT_EQ(breakable->IsBroken(), c.Breaks);
    EXPECT_EQ(prop->IsActive(), !c.Breaks);
    breakable->Break(prop->Position());
    EXPECT_TRUE(breakable->IsBroken()) << "the thrown mannequin breaks anything";
    EXPECT_EQ(sounds.played, 1) << "and a prop breaks once";
  }
  // One that its level never set up breaks nothing.
  const Ref<BreakableMono> stray =
      Make(R"({"components": {"BoxCollider": {}, "BreakableMono": {"_params": "modes/challenges/props/wood"}}})")
          ->Get<BreakableMono>();
  stray->Break({});
  EXPECT_FALSE(stray->IsBroken());
}

// A blow may already have snapped a brick's joint, which leaves its brick as it breaks: the wall's first break passes
// that one over and loosens the joints still holding.
TEST_F(Breakables, AWallsBreakLoosensTheJointsStillHoldingAndPassesOverSnappedOnes) {
  const Ref<SceneObject> wall = Make(R"({"components": {"WallBrickBreak": {"_fixedJoints": ["Held", "Snapped"],
                                                                          "_clips": ["sounds/wall_crash"]}},
      "children": {
        "Held": {"position": [-1, 0, 0], "components": {"Rigidbody": {}, "BoxCollider": {}, "FixedJoint": {}}},
        "Snapped": {"position": [1, 0, 0], "components": {"Rigidbody": {}, "BoxCollider": {},
                                                          "FixedJoint": {"breakForce": 0.5}}}}})");
  const Ref<FixedJoint> held = wall->Find("Held")->Get<FixedJoint>();
  RunFor(0.2f);
  ASSERT_FALSE(wall->Find("Snapped")->Get<FixedJoint>()) << "its brick's weight is more than it holds";
  const Ref<WallBrickBreak> bricks = wall->Get<WallBrickBreak>();
  EXPECT_EQ(bricks->LooseBricks(), 1);
  CountedSounds sounds;
  bricks->SetUp(sounds, sounds);
  bricks->Break({});
  EXPECT_TRUE(bricks->IsBroken());
  EXPECT_EQ(held->BreakForce(), WallBrickBreak::kLooseForce);
  EXPECT_EQ(sounds.played, 1);
}

// The challenge scene as the game opens it, on the main pack's first level.
class ChallengeScene : public WorldTest {
 protected:
  ChallengeScene() {
    Template("app/project").Instantiate();
    World::Current().LoadScene("Challenges");
    RunFrames(2);
    scope = SceneScope();
    // Its level is won at once here, before the pointing hand would come up over the end window.
    scope->Get<frame::ProgressionService>().ShowChallengesTutorial = false;
  }

  const std::string& TopWindow() const { return scope->Get<frame::WindowState>().CurrentWindowName; }

  // The last goon falls behind the lose panel: the level is won, and the end window is on its way.
  void WinBehindTheLosePanel() {
    frame::OpenWindow<LoseChallengesWindow>();
    RunFrames(1);
    ASSERT_EQ(TopWindow(), "LoseWindow");
    for (const Ref<EnemyCharacter>& enemy : scope->Get<LevelRepository>().aliveEnemies) enemy->DisablePuppet();
    ASSERT_TRUE(scope->Get<ChallengesGameController>().IsWon());
  }

  // However the advert goes, its watchdog opens the end window by then.
  void WaitForTheEndWindow() {
    RunFor(frame::MiniGameAdvService::kWatchdogSeconds + frame::MiniGameAdvService::kEndDelaySeconds + 0.5f);
  }

  Ref<Scope> scope;
};

TEST_F(ChallengeScene, ARevivePaidAfterTheWinLeavesThePanelToTheEndWindow) {
  WinBehindTheLosePanel();
  scope->Get<meta::LoseController>().Revive();
  RunFrames(1);
  EXPECT_EQ(TopWindow(), "LoseWindow");
  WaitForTheEndWindow();
  EXPECT_EQ(TopWindow(), "EndLevelWindow");
}

// Another window over the end window and gone again shows it a second time: the win still counts once.
TEST_F(ChallengeScene, TheEndWindowCountsTheWinOnceHoweverOftenItShows) {
  WinBehindTheLosePanel();
  WaitForTheEndWindow();
  ASSERT_EQ(TopWindow(), "EndLevelWindow");
  for (int again = 0; again < 2; ++again) {
    frame::OpenWindow<ChallengesTutorialWindow>();
    RunFrames(1);
    frame::BackWindow();
    RunFrames(1);
    ASSERT_EQ(TopWindow(), "EndLevelWindow");
  }
  EXPECT_EQ(scope->Get<frame::ProgressionService>().GetChallengesCount(), 1);
}

}  // namespace
}  // namespace modes::challenges
