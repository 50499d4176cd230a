// The survival arena's arithmetic: the countdown's text, the spawner's gaps, the tile's steps, the crowd's
// separation and steering, the circle test, and the event a scene plays.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/container/scope_builder.h"
#include "engine/content/template.h"
#include "engine/platform/preferences.h"
#include "frame/audio/audio_service.h"
#include "modes/survival/survival_attack.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_drops.h"
#include "modes/survival/survival_endless.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_services.h"
#include "modes/survival/survival_spawner.h"
#include "modes/survival/survival_timer.h"
#include "modes/survival/survival_titans.h"
#include "support/silent_audio.h"
#include "support/world_test.h"

namespace modes::survival {
namespace {

TEST(SurvivalTimerText, ShowsMinutesAndSecondsWithLeadingZeros) {
  // 599 is 9 * 60 + 59, the last value before the minutes need both digits for themselves.
  const std::pair<int, const char*> cases[] = {{120, "02:00"}, {119, "01:59"}, {7, "00:07"}, {0, "00:00"},
                                               {599, "09:59"}, {600, "10:00"}, {61, "01:01"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimerText(seconds), text) << seconds;
}

TEST(SurvivalSpawnerGaps, OpeningCrowdSlowsAndReplacementsQuickenButNeverGoNegative) {
  EXPECT_EQ(OpeningGap(0), 516);
  EXPECT_EQ(OpeningGap(1), 531);
  EXPECT_EQ(OpeningGap(10), 647);
  EXPECT_EQ(OpeningGap(30), 832);
  EXPECT_EQ(OpeningGap(90), 1200);
  // The replacement values fit 600 - 2 * n with a floor at zero: 50 gives 500, 300 gives exactly
  // 0, and 1000 would give -1400 but stays at 0.
  EXPECT_EQ(ReplacementGap(1), 598);
  EXPECT_EQ(ReplacementGap(50), 500);
  EXPECT_EQ(ReplacementGap(300), 0);
  EXPECT_EQ(ReplacementGap(1000), 0);
  // The distance is the sum of the differences along the axes, 2 + 2 + 3 = 7, with no square root;
  // the straight line would be about 4.1.
  EXPECT_EQ(FastDistance({1, 2, 3}, {-1, 0, 6}), 7);
}

TEST(SurvivalTileShift, StepsOneTileTowardTheHeroAndBack) {
  // The edges are relative to the tile's centre, the third argument: with the tile at 40 they
  // stand at 20 and 60. The result is what is taken away from the centre, so its sign is opposite
  // to the move: -40 carries a tile from 0 to 40.
  const Vec2 edges{-20, 20};
  EXPECT_EQ(TileShift(0, edges, 0, 40), 0);
  EXPECT_EQ(TileShift(21, edges, 0, 40), -40);    // off the right edge: the tile follows to 20..60
  EXPECT_EQ(TileShift(19, edges, 40, 40), 40);    // back over the old edge: it returns
  EXPECT_EQ(TileShift(-21, edges, 0, 40), 40);    // off the left edge
  EXPECT_EQ(TileShift(59, edges, 40, 40), 0);     // still on the moved tile
  // One step brings the tile to 80, covering 60..100, which still does not hold 101; the next look
  // has to take the second step.
  EXPECT_EQ(TileShift(101, edges, 40, 40), -40);  // far ahead: one step per look
}

// A circle of the separation step, for tests.
class Disc final : public Component, public IVervletCollisionBody {
 public:
  float Radius() const override { return RadiusValue; }
  bool IsMovable() const override { return Movable; }
  // The separation moves whatever object this returns, so the tests read the result from the
  // disc's own position.
  SceneObject& MainTransform() const override { return Self(); }

  float RadiusValue = 0.5f;
  bool Movable = true;
};

class SurvivalCrowdTest : public WorldTest {
 protected:
  // Makes a disc and enters it among the bodies in the order of the calls. That order shows in the
  // results: of two discs on one spot, the one added first goes toward +x.
  Ref<Disc> AddDisc(Vec3 at, float radius, bool movable) {
    const Ref<SceneObject> object = SceneObject::Create("Disc");
    object->SetPosition(at);
    const Ref<Disc> disc = object->Add<Disc>();
    disc->RadiusValue = radius;
    disc->Movable = movable;
    _bodies.emplace_back(disc.Get());
    return disc;
  }

  std::vector<Ref<IVervletCollisionBody>> _bodies;
};

// With equal centres there is no direction to push along, so the x axis stands in for it. The
// radii add up to an overlap of 1 and each disc takes half, from 3 to 3.5 and 2.5; they then just
// touch, and a further meeting changes nothing.
TEST_F(SurvivalCrowdTest, TwoOnOneSpotPartAlongX) {
  const Ref<Disc> first = AddDisc({3, 0, 4}, 0.5f, true);
  const Ref<Disc> second = AddDisc({3, 0, 4}, 0.5f, true);
  Separate(_bodies);
  EXPECT_NEAR(first->Self().Position().x, 3.5f, 1e-5);
  EXPECT_NEAR(second->Self().Position().x, 2.5f, 1e-5);
  EXPECT_FLOAT_EQ(first->Self().Position().z, 4);
  EXPECT_FLOAT_EQ(second->Self().Position().z, 4);
}

TEST_F(SurvivalCrowdTest, AFixedBodyStandsAndTheOtherGivesWayTwiceAFrame) {
  const Ref<Disc> hero = AddDisc({0, 0, 0}, 1, false);
  // The overlap is measured on the floor plane: the flat distance is 1 and the radii add up to 2.
  // If the height of 0.7 counted, the distance would be about 1.22 and the push smaller.
  const Ref<Disc> enemy = AddDisc({0, 0.7f, 1}, 1, true);
  const Ref<Disc> far = AddDisc({10, 0, 0}, 1, true);
  Separate(_bodies);
  EXPECT_EQ(hero->Self().Position(), Vec3(0, 0, 0));
  // An overlap of 1: half of it on the first meeting, half of the rest on the second; the height stays.
  EXPECT_NEAR(enemy->Self().Position().z, 1.75f, 1e-5);
  EXPECT_FLOAT_EQ(enemy->Self().Position().y, 0.7f);
  EXPECT_EQ(far->Self().Position(), Vec3(10, 0, 0));
}

TEST_F(SurvivalCrowdTest, SteeringWalksAtSpeedTurnsAndKnowsTheReach) {
  const Ref<SurvivalEnemy> enemy = Template("modes/survival/enemies/enemy").Instantiate<SurvivalEnemy>();
  // The reach runs from centre to centre: the enemy's radius, its attack distance, and the 0.5
  // that Steer is given below as its third argument.
  const float reach = enemy->Radius() + enemy->AttackDist() + 0.5f;
  // False means the target is still out of reach, and only then is a step taken: the enemy's speed
  // times the 0.1 seconds passed in.
  EXPECT_FALSE(Steer(*enemy, {10, 0, 0}, 0.5f, 0.1f));
  EXPECT_NEAR(enemy->Self().Position().x, enemy->Speed() * 0.1f, 1e-5);
  EXPECT_GT(Dot(enemy->Self().Forward(), Vec3(1, 0, 0)), 0);
  // Exactly at the reach it attacks.
  enemy->Self().SetPosition({0, 0, 0});
  // A time step of zero leaves the distance check alone, so the edge is tested without any
  // movement blurring it.
  EXPECT_TRUE(Steer(*enemy, {0, 0, reach}, 0.5f, 0));
  // Standing on the target: no way to go, so it stays, facing as it was.
  enemy->Self().SetPosition({2, 0, 2});
  const Quat facing = enemy->Self().Rotation();
  // The direction to the target has zero length here, and dividing by that length would spoil both
  // the position and the rotation; hence the exact comparisons.
  EXPECT_TRUE(Steer(*enemy, {2, 0, 2}, 0.5f, 0.1f));
  EXPECT_EQ(enemy->Self().Position(), Vec3(2, 0, 2));
  EXPECT_EQ(enemy->Self().Rotation(), facing);
}

TEST(SurvivalVolley, OneShotThenTwoFromPlasmaThreeAndThreeFromFive) {
  // The pairs stand on both sides of each step, 2 and 3, then 4 and 5; level 9 still gives three.
  for (const auto& [level, shots] : {std::pair{0, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {9, 3}}) {
    EXPECT_EQ(VolleySize(level), shots) << "plasma level " << level;
  }
}

TEST(SurvivalWaves, GrowFromTheirFirstPulseToTheirFifteenthFasterAtEachLevel) {
  struct Case {
    int level;
    float growth;
    float first;
    float last;
  };
  // The hammer grows 0.06 a level, the stun waves 0.1.
  for (const Case& c : {Case{1, 0.06f, 1.2667f, 5.0f}, Case{2, 0.06f, 1.3533f, 5.9267f}, Case{3, 0.06f, 1.44f, 6.8533f},
                        Case{1, 0.1f, 1.2667f, 5.0f}, Case{2, 0.1f, 1.3933f, 6.5267f}, Case{3, 0.1f, 1.52f, 8.0533f}}) {
    EXPECT_NEAR(WaveRadius(c.level, 1, c.growth), c.first, 1e-4f) << c.level << " " << c.growth;
    EXPECT_NEAR(WaveRadius(c.level, 15, c.growth), c.last, 1e-4f) << c.level << " " << c.growth;
  }
}

// The turn is kept by the caller in a flag that NextPurpleSpecial takes by reference and changes,
// so the answer depends on the calls before it. A level of 0 means that special is not bought, and
// with neither bought the answer is None.
TEST(SurvivalPurpleSpecials, TakeTurnsBackWeaponFirstWhenBothAreBoughtAndRepeatTheOneThatIs) {
  using enum PurpleSpecial;
  struct Case {
    int hummer;
    int stun;
    std::array<PurpleSpecial, 4> specials;
  };
  for (const Case& c :
       {Case{1, 1, {BackWeapon, Stun, BackWeapon, Stun}}, Case{2, 0, {BackWeapon, BackWeapon, BackWeapon, BackWeapon}},
        Case{0, 3, {Stun, Stun, Stun, Stun}}, Case{0, 0, {None, None, None, None}}}) {
    // A fresh flag for each case, since a turn left over from the case before would shift the
    // whole row. False puts the back weapon first.
    bool stunNext = false;
    for (size_t i = 0; i < c.specials.size(); ++i) {
      EXPECT_EQ(NextPurpleSpecial(stunNext, c.hummer, c.stun), c.specials[i]) << c.hummer << " " << c.stun << " #" << i;
    }
  }
  // A stun bought after a run of back weapons plays at the very next special, and then they take turns.
  bool stunNext = false;
  // The results are not needed, only what the calls leave in the flag: after a back weapon the
  // turn is the stun's, even though no stun can be played yet.
  NextPurpleSpecial(stunNext, 1, 0);
  NextPurpleSpecial(stunNext, 1, 0);
  EXPECT_EQ(NextPurpleSpecial(stunNext, 1, 1), Stun);
  EXPECT_EQ(NextPurpleSpecial(stunNext, 1, 1), BackWeapon);
}

// The right side is the direction with x and z exchanged, and the left side is its negative: (1,
// 0, 0) gives (0, 0, 1) and (0, 0, -1). On the diagonal the exchange changes nothing, so the side
// lies along the path itself, and a direction straight up has no side at all.
TEST(SurvivalBlades, BulgeToTheSideTheirAxesExchangedGiveAndRunAlongADiagonal) {
  struct Case {
    Vec3 toward;
    Vec3 left;
    Vec3 right;
  };
  const float half = std::sqrt(0.5f);
  for (const Case& c : {Case{{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}}, Case{{1, 0, 0}, {0, 0, -1}, {0, 0, 1}},
                        Case{{half, 0, half}, {-half, 0, -half}, {half, 0, half}}, Case{{0, 1, 0}, {}, {}}}) {
    for (const bool isLeft : {true, false}) {
      // Each case is tried for both blades, so a sign lost on one of them cannot hide behind the
      // other.
      const Vec3 side = BladeSide(c.toward, isLeft), want = isLeft ? c.left : c.right;
      EXPECT_NEAR(Distance(side, want), 0, 1e-5f) << c.toward.x << " " << c.toward.z << (isLeft ? " left" : " right");
    }
  }
  // Thrown 10 along +z: level with the ends, 5 out at the middle.
  const Vec3 side = BladeSide({0, 0, 1}, false);
  // The last argument is the share of the way covered, from 0 at the start; the offset to the side
  // is nothing there and greatest in the checks at 0.5.
  EXPECT_EQ(BladeAt({}, {0, 0, 10}, side, 0), Vec3());
  EXPECT_NEAR(Distance(BladeAt({}, {0, 0, 10}, side, 0.5f), Vec3(5, 0, 5)), 0, 1e-5f);
  // Along the diagonal the right blade runs 5 ahead of its straight path at the middle, with no curve aside.
  const Vec3 point{10, 0, 10};
  // This throw is about 14.1 long and the one before it 10, yet both are 5 off their straight path
  // at the middle, so the offset does not grow with the length. The side is made from the
  // normalized direction; an unnormalized one would scale the offset.
  const Vec3 middle = BladeAt({}, point, BladeSide(Normalized(point), false), 0.5f);
  EXPECT_NEAR(Distance(middle, point * 0.5f + Normalized(point) * 5.0f), 0, 1e-4f);
}

// An enemy counts as in front when its offset has no negative part along the facing, so one
// exactly beside, with a dot product of 0, is kept. Ties keep the order of the list, which a sort
// that is not stable would not promise.
TEST_F(SurvivalCrowdTest, TargetsAreTheEnemiesInFrontNearestFirstAndBesideCounts) {
  const auto at = [](Vec3 position) {
    return Template("modes/survival/enemies/enemy").Instantiate<SurvivalEnemy>({.Position = position});
  };
  const Ref<SurvivalEnemy> far = at({0, 0, 9});
  const Ref<SurvivalEnemy> behind = at({0, 0, -1});
  const Ref<SurvivalEnemy> beside = at({3, 0, 0});
  const Ref<SurvivalEnemy> nearAhead = at({1, 0, 2});
  // Equally far as `beside`, listed after it.
  const Ref<SurvivalEnemy> besideToo = at({-3, 0, 0});
  const std::vector<Ref<SurvivalEnemy>> enemies{far, behind, beside, nearAhead, besideToo};

  // Besides returning the list, the call writes DistToPlayer into the enemies: infinity for one
  // behind, otherwise the squared distance, 1 + 4 = 5 for nearAhead. The marks are read before the
  // call further down, which looks from another spot.
  const std::vector<Ref<SurvivalEnemy>> targets = TargetsInFront(enemies, Vec3(), Vec3(0, 0, 1));

  EXPECT_EQ(targets, (std::vector<Ref<SurvivalEnemy>>{nearAhead, beside, besideToo, far}));
  EXPECT_TRUE(std::isinf(behind->DistToPlayer));
  EXPECT_FLOAT_EQ(nearAhead->DistToPlayer, 5);
  // Seen from z = 20 facing +z, all five are behind, and the result is an empty list and no error.
  EXPECT_TRUE(TargetsInFront(enemies, Vec3(0, 0, 20), Vec3(0, 0, 1)).empty());
}

// Gives the repository the spawn service it asks for, with no hero in it; the circle test takes
// its centre as an argument and needs none.
class NoHero final : public Object, public ISurvivalPlayerSpawnService {
 public:
  Ref<SurvivalPlayerScope> Player() const override { return {}; }
};

// The size of the span passed in is the limit, and the return value is the number of slots filled.
TEST_F(SurvivalCrowdTest, SphereCastFillsTheBufferInListOrderAndStops) {
  NoHero noHero;
  SurvivalRepository repository(noHero);
  SurvivalPhysicService physics(repository);
  std::vector<Ref<SurvivalEnemy>> enemies;
  for (int i = 0; i < 6; ++i) {
    enemies.push_back(
        Template("modes/survival/enemies/enemy").Instantiate<SurvivalEnemy>({.Position = Vec3(i * 0.2f, 0, 0)}));
    repository.AddEnemy(*enemies.back());
  }
  const Ref<SurvivalEnemy> outside =
      Template("modes/survival/enemies/enemy").Instantiate<SurvivalEnemy>({.Position = Vec3(9, 0, 0)});
  repository.AddEnemy(*outside);
  std::array<Ref<SurvivalEnemy>, 4> four;
  // The centre is 5 above the enemies with a radius of 1, so height must not count. Four are found
  // because the buffer holds four. The check stops the test on failure, since the loop after it
  // reads every slot.
  ASSERT_EQ(physics.SphereCast({0, 5, 0}, 1, four), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four[i], enemies[i]) << i;
  std::array<Ref<SurvivalEnemy>, 10> ten;
  // With room for ten, the six near enemies are found and the one at x = 9 is left out.
  EXPECT_EQ(physics.SphereCast({0, 0, 0}, 1, ten), 6);
}

class SurvivalEventTest : public WorldTest {};

TEST_F(SurvivalEventTest, AStaleEventNamePlaysTheDefault) {
  // A null pointer stands for a key that is absent, which the loop produces by deleting it and
  // writing nothing.
  const std::pair<const char*, const char*> cases[] = {{nullptr, "TitanGlimbo_event"},
                                                       {"Titan_event", "Titan_event"},
                                                       {"TitanHollin_event", "TitanHollin_event"},
                                                       {"Katana_event", "TitanGlimbo_event"},
                                                       {"", "TitanGlimbo_event"}};
  for (const auto& [stored, played] : cases) {
    // The preferences carry over from one case to the next, so the name the last case stored has
    // to go first.
    Prefs().DeleteKey("CURRENT_EVENT_NAME");
    if (stored) Prefs().SetString("CURRENT_EVENT_NAME", stored);
    SurvivalPrefsController prefs;
    EXPECT_EQ(prefs.CurrentEvent(), played) << (stored ? stored : "(none)");
  }
  // The stale name's stage count is never the one written.
  Prefs().SetString("CURRENT_EVENT_NAME", "Katana_event");
  SurvivalPrefsController prefs;
  prefs.SetCompletedEventCount(3);
  // The count is stored under the name that is played followed by _STAGE, so the fallback's key
  // gets the 3 and the stored name's key is not even created.
  EXPECT_EQ(Prefs().GetInt("TitanGlimbo_event_STAGE"), 3);
  EXPECT_FALSE(Prefs().HasKey("Katana_event_STAGE"));
  EXPECT_EQ(prefs.OnEventLevelChanged().Value(), 3);
}

// Counts the crystals given back.
class DropsBack final : public Object, public IDropsFactory {
 public:
  Ref<SurvivalDrop> CreateDrops(Vec3) override { return {}; }
  void Release(SurvivalDrop&) override { ++Released; }
  int Released = 0;
};

class SurvivalDropTest : public WorldTest {
 protected:
  // A crystal made directly from its template, without a factory's help. It has to be handed the
  // factory it goes back to before it is started, for that is where its Release calls are counted.
  Ref<SurvivalDrop> Drop() {
    const Ref<SurvivalDrop> drop =
        Make(R"({"extends": "modes/survival/drops/crystal"})", {.Position = Vec3(0, 1, 0)})->Get<SurvivalDrop>();
    drop->OnCreate(_factory);
    drop->Init();
    return drop;
  }

  // Release here only counts and leaves the crystal running in the scene, so going back a second
  // time would show as a count of 2.
  DropsBack _factory;
};

// The two runs put their checks at 29.8 and 30.2 seconds, on either side of the thirty. The last
// run is longer than a whole further wait, so a timer that started again would be caught.
TEST_F(SurvivalDropTest, ACrystalLeftOnTheFloorGoesBackOnceAfterThirtySeconds) {
  const Ref<SurvivalDrop> drop = Drop();
  RunFor(29.8f);
  EXPECT_TRUE(drop->OnFloor());
  EXPECT_EQ(_factory.Released, 0);
  RunFor(0.4f);
  EXPECT_EQ(_factory.Released, 1);
  RunFor(31);
  EXPECT_EQ(_factory.Released, 1);
}

TEST_F(SurvivalDropTest, ALatePickUpCountsOnceFliesIntoThePickerAndGoesBackOnce) {
  const Ref<SurvivalDrop> drop = Drop();
  const Ref<SceneObject> hero = SceneObject::Create("Hero");
  hero->SetPosition({3, 0, 2});
  // The pick up comes a tenth of a second before the floor's wait would end, the moment at which
  // the two ways back could both fire.
  RunFor(29.9f);
  int crystals = 0;
  drop->PickUp([&crystals] { ++crystals; }, *hero);
  // The crystal is already in flight, so this second call must not run its callback; a pair of
  // overlaps in one frame would otherwise pay twice.
  drop->PickUp([&crystals] { ++crystals; }, *hero);
  EXPECT_EQ(crystals, 1);
  EXPECT_TRUE(drop->Flying());
  // The floor's wait is over: the flight is its one way back.
  RunFor(0.5f);
  EXPECT_EQ(_factory.Released, 0);
  RunFor(0.4f);
  EXPECT_EQ(_factory.Released, 1);
  // The flight ends 1 above the picker's origin, not at its feet.
  EXPECT_LT(Distance(drop->Self().Position(), hero->Position() + Vec3(0, 1, 0)), 0.01f);
  RunFor(31);
  EXPECT_EQ(_factory.Released, 1);
}

}  // namespace
}  // namespace modes::survival

namespace modes::survival {
namespace {

class StillRun final : public Object, public ISurvivalPauseService {
 public:
  bool PauseStatus() const override { return Paused; }
  // Flips the state whatever it is asked for; the tests set Paused directly.
  void Pause(bool) override { Paused = !Paused; }
  bool Paused = false;
};

// Finds no one on any cast, so the damage in these tests can only reach the target a shot was
// given.
class NoCrowd final : public Object, public ISurvivalPhysicService {
 public:
  int SphereCast(Vec3, float, std::span<Ref<SurvivalEnemy>>) const override { return 0; }
  int LineCast(Vec3, Vec3, float, std::span<Ref<SurvivalEnemy>>) const override { return 0; }
};

class Returns final : public Object, public IProjectileFactory {
 public:
  Ref<SurvivalProjectile> CreateProjectile(const Template&, world::IDamagable&, SceneObject&, Vec3, Quat,
                                           int) override {
    return {};
  }
  void Release(SurvivalProjectile&) override { ++Released; }
  int Released = 0;
};

// Adds up the damage taken, so a shot that landed twice would show as 20 and not 10.
class Target final : public Component, public world::IDamagable {
 public:
  void GetDamage(world::DamageArgs& args) override { Taken += args.Amount; }
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Medium; }
  float Taken = 0;
};

class SurvivalShotTest : public WorldTest {
 protected:
  Ref<SurvivalProjectile> Fire(float speed, float lifeTime, Vec3 from, Target& target) {
    // The doubled braces are how fmt writes a single one; only the plain pairs take the speed and
    // the life time.
    const Ref<SurvivalProjectile> shot =
        Make(fmt::format(
                 R"({{"components": {{"SurvivalProjectile": {{"_speed": {}, "_damage": 10, "_lifeTime": {}}}}}}})",
                 speed, lifeTime),
             {.Position = from})
            ->Get<SurvivalProjectile>();
    // The services go in first and the target after them. The factory is the counting one, so a
    // finished shot shows up in Released.
    shot->Init(_pause, _crowd, _audio, _factory);
    shot->SetTarget({&target, &target.Self()}, 1);
    return shot;
  }
  Ref<Target> StandingTarget(Vec3 at) {
    const Ref<SceneObject> object = SceneObject::Create("Target");
    object->SetPosition(at);
    return object->Add<Target>();
  }

  StillRun _pause;
  NoCrowd _crowd;
  SilentAudio _audio;
  Returns _factory;
};

TEST_F(SurvivalShotTest, AFastShotLandsOnAStandingTargetInsteadOfCirclingIt) {
  // 60 units a second at 30 frames steps 2 units a frame: more than the last stretch of its way.
  const Ref<Target> target = StandingTarget({5, 0, 0});
  // The way is about 5.1 long, so at 2 units a frame the third step would pass the target. The
  // life of 600 seconds rules out that running out of time is what ends the shot.
  const Ref<SurvivalProjectile> shot = Fire(60, 600, {0, 1, 0}, *target);
  RunFrames(5);
  EXPECT_TRUE(shot->Complete);
  EXPECT_EQ(target->Taken, 10);
  // The shot is complete at the hit but is given back later; the wait covers that delay and would
  // also show a second release.
  RunFor(1.1f);
  EXPECT_EQ(_factory.Released, 1);
}

TEST_F(SurvivalShotTest, APauseHoldsAShotAndItsTimeAndAShotOutOfTimeHurtsNobody) {
  const Ref<Target> target = StandingTarget({30, 0, 0});
  // The target is 30 away, three seconds at this speed, while the shot lives for 2.5 at most, so
  // it cannot arrive before its time is up.
  const Ref<SurvivalProjectile> shot = Fire(10, 0.5f, {0, 1, 0}, *target);
  RunFrames(2);
  const Vec3 held = shot->Self().Position();
  _pause.Paused = true;
  // Five seconds of pause are longer than the shot's whole life, so it is still incomplete
  // afterwards only if its clock stood still along with it.
  RunFor(5);
  EXPECT_EQ(shot->Self().Position(), held);
  EXPECT_FALSE(shot->Complete);
  _pause.Paused = false;
  // Its life is half a second and up to two more, then it ends where it is, harming no one.
  RunFor(3);
  EXPECT_TRUE(shot->Complete);
  EXPECT_EQ(target->Taken, 0);
}

}  // namespace
}  // namespace modes::survival
