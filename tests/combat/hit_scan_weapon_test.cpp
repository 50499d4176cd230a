/*
 * Checks the basic gun: the timing of its trigger, and what one ray hits, hurts and pushes. Timing
 * tests pull the trigger and count records frame by frame. Ray tests call Shoot or CreateRayCast,
 * after which the records are there at once, while a push shows in a body's velocity only after a
 * frame has run. A ray works from near to far with a budget of hits, and most of the cases set up
 * a row of targets to show what spends that budget or ends the ray.
 */
#include "combat/gun_test.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/drag/drag_behaviours.h"

namespace cast {
namespace {

TEST_F(HitScan, FiresInTheNextFrameThenOnceEveryFireRateRoundedUpToFrames) {
  const Ref<HitScanWeapon> gun = Gun(R"("_fireRate": 0.12)");
  const Ref<ShotTarget> target = Target(3);
  RunFrames(5);
  EXPECT_TRUE(target->Records.empty()) << "an idle gun does not fire";

  gun->StartShooting();
  std::vector<int> shotFrames;
  for (int frame = 1; frame <= 12; ++frame) {
    // Comparing the count before and after a single frame tells in which frame a shot was fired.
    const size_t before = target->Records.size();
    RunFrames(1);
    if (target->Records.size() > before) shotFrames.push_back(frame);
  }
  // 0.12 s is 3.6 frames and is rounded up to 4, so shots fall in frames 1, 5 and 9; the next
  // would be in frame 13, after the loop.
  EXPECT_EQ(shotFrames, (std::vector<int>{1, 5, 9})) << "0.12 s is four frames of 1/30 s";

  gun->StopShooting();
  RunFrames(10);
  EXPECT_EQ(target->Records.size(), 3u);
}

TEST_F(HitScan, AutoFireIgnoresTheTriggerAndTogglingTwiceRestoresIt) {
  const Ref<HitScanWeapon> gun = Gun();
  const Ref<ShotTarget> target = Target(3);
  gun->ToggleAutoShoot();
  gun->StartShooting();
  // Under auto-fire both trigger calls are without effect, so this stop neither ends the fire nor
  // leaves a mark for when auto-fire is switched off.
  gun->StopShooting();
  EXPECT_TRUE(gun->IsShooting()) << "stop is ignored under auto-fire";
  RunFrames(1);
  EXPECT_EQ(target->Records.size(), 1u);

  gun->ToggleAutoShoot();
  EXPECT_FALSE(gun->IsShooting()) << "the trigger was never pulled";
  RunFrames(30);
  EXPECT_EQ(target->Records.size(), 1u);
}

TEST_F(HitScan, TheSecondFingerPullsTheTriggerAndAReEnabledGunHearsItAgain) {
  const Ref<HitScanWeapon> gun = Gun();
  const Ref<MultiTouchDrag> drag = gun->Drag().As<MultiTouchDrag>();
  ASSERT_TRUE(drag);
  // The commands are executed directly, in place of a real second finger on the screen.
  drag->OnSecondTouchBeginDrag.Execute({.PointerId = 1});
  EXPECT_TRUE(gun->IsShooting());
  drag->OnSecondEndDragCommand.Execute({.PointerId = 1});
  EXPECT_FALSE(gun->IsShooting());

  // Switching off and on must connect the gun to its drag again. The trigger was released before,
  // so the shooting seen below can come only from the new touch.
  gun->Self().SetActive(false);
  gun->Self().SetActive(true);
  drag->OnSecondTouchBeginDrag.Execute({.PointerId = 1});
  EXPECT_TRUE(gun->IsShooting());
}

TEST_F(HitScan, ARecordCarriesTheGunsDamageAndTheHitAndABodyIsPushedAway) {
  const Ref<HitScanWeapon> gun = Gun(R"("_damage": 25)");
  const Ref<ShotTarget> target = Target(3, "", true);
  gun->Shoot();
  ASSERT_EQ(target->Records.size(), 1u);
  const DamageArgs& args = target->Records[0];
  EXPECT_EQ(args.Amount, 25);
  EXPECT_EQ(args.Sender, gun);
  EXPECT_EQ(args.HitType, HitType::RayCast);
  EXPECT_EQ(args.DamageType, DamageType::Default);
  // The box is half a unit wide, so its face toward the gun is at 3 - 0.25 = 2.75, and the normal
  // there points back along -x.
  EXPECT_NEAR(args.HitPoint.x, 2.75f, 0.02f);
  EXPECT_NEAR(args.Normal.x, -1, 1e-3f);
  EXPECT_EQ(args.RaycastHit.Collider, target->Self().Get<Collider>());
  RunFrames(1);
  EXPECT_GT(target->Self().Get<Rigidbody>()->Velocity().x, 0.01f);
}

TEST_F(HitScan, TheBudgetCountsHitsNearToFarAndACappedSweepKeepsTheNearest) {
  const Ref<HitScanWeapon> gun = Gun(R"("_maxCollisions": 2)");
  // Made far to near, so that the order of making is not the order of distance.
  std::vector<Ref<ShotTarget>> targets;
  // Inserting at the front leaves the list sorted from near to far, x = 2 to 11, although the
  // targets were made the other way round.
  for (int i = 9; i >= 0; --i) targets.insert(targets.begin(), Target(2 + i));
  const Vec3 end = gun->CreateRayCast(0);
  EXPECT_EQ(Counts(targets), (std::vector<size_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The second target stands at x = 3, so its face is at 2.75.
  EXPECT_NEAR(end.x, 2.75f, 0.02f) << "the shot ends at the hit that spent its budget";

  // With a range of 1 the ray ends before the face of the nearest target at 1.75, so the miss is
  // real although the row still stands.
  const Ref<HitScanWeapon> far = Gun(R"("_maxCollisions": 1, "_maxDistance": 1)");
  EXPECT_NEAR(far->CreateRayCast(0).x, far->ShootOrigin().Position().x + 1, 1e-3f) << "a miss flies full range";
}

TEST_F(HitScan, OnlyAStrongTargetEndsTheRay) {
  for (const auto& [blocking, expected] :
       {std::pair{"Strong", std::vector<size_t>{1, 1, 0}}, std::pair{"Medium", std::vector<size_t>{1, 1, 1}}}) {
    SCOPED_TRACE(blocking);
    // A budget of 3 is enough for all three targets, so if the last one is missed it is the
    // blocking that ended the ray. The strong target itself still takes its hit.
    const Ref<HitScanWeapon> gun = Gun(R"("_maxCollisions": 3)");
    const std::vector<Ref<ShotTarget>> targets{Target(3), Target(4, fmt::format(R"("_blocking": "{}")", blocking)),
                                               Target(5)};
    gun->CreateRayCast(0);
    EXPECT_EQ(Counts(targets), expected);
    // The next round puts its targets in the same places, so these must be gone first or they
    // would take its hits.
    for (const Ref<ShotTarget>& target : targets) target->Self().Destroy();
    gun->Self().Destroy();
    RunFrames(1);
  }
}

TEST_F(HitScan, AHitOnSomethingThatTakesNoDamageSpendsBudgetAndPushesIt) {
  const Ref<SceneObject> crate = Make(R"({"components": {"Rigidbody": {"useGravity": false, "interpolate": false},
                                                        "BoxCollider": {"size": 0.5}}})",
                                      {.Position = Vec3(3, kLine, 0)});
  const Ref<ShotTarget> behind = Target(5);
  // With a budget of 1 the crate uses it up; with 2 there is one hit left for the target behind.
  // No frame runs between the two shots, so the crate's push has not yet moved it out of the line.
  Gun(R"("_maxCollisions": 1)")->CreateRayCast(0);
  EXPECT_TRUE(behind->Records.empty());
  Gun(R"("_maxCollisions": 2)")->CreateRayCast(0);
  EXPECT_EQ(behind->Records.size(), 1u);
  RunFrames(1);
  EXPECT_GT(crate->Get<Rigidbody>()->Velocity().x, 0.01f);
}

TEST_F(HitScan, AStrongBodyRefusesABulletsPushButNotAPellets) {
  const Ref<ShotTarget> block = Target(3, R"("_blocking": "Strong")", true);
  Gun()->CreateRayCast(0);
  RunFrames(1);
  EXPECT_NEAR(Length(block->Self().Get<Rigidbody>()->Velocity()), 0, 1e-4f);
  Gun("", "weapons/shotgun")->Shoot();
  // The list already holds the pistol's record, so more than 2 means that at least two pellets
  // struck.
  EXPECT_GT(block->Records.size(), 2u) << "pellets of the middle of the fan";
  RunFrames(1);
  EXPECT_GT(block->Self().Get<Rigidbody>()->Velocity().x, 0.01f);
}

TEST_F(HitScan, ARayHurtsEachCharacterOnceWithoutSpendingBudgetOnItsOtherParts) {
  const Ref<HitScanWeapon> gun = Gun(R"("_maxCollisions": 2)");
  const std::vector<Ref<ShotTarget>> parts{Target(3, R"("_characterId": 7)"), Target(3.6f, R"("_characterId": 7)"),
                                           Target(4.2f, R"("_characterId": 9)"), Target(5, R"("_characterId": 11)")};
  gun->CreateRayCast(0);
  // The first part of character 7 spends one hit, its second part is passed over for free, and
  // character 9 spends the other. If the second part cost a hit, character 9 would be missed;
  // character 11 is beyond the budget.
  EXPECT_EQ(Counts(parts), (std::vector<size_t>{1, 0, 1, 0}));
}

TEST_F(HitScan, ASweepThatStartsInsideATargetHitsItAtTheMuzzle) {
  const Ref<HitScanWeapon> gun = Gun();
  // The box is centred on the muzzle's x, so the ray begins inside it and there is no face to
  // meet; the muzzle itself becomes the hit point.
  const Ref<ShotTarget> around = Target(gun->ShootOrigin().Position().x);
  gun->CreateRayCast(0);
  ASSERT_EQ(around->Records.size(), 1u);
  EXPECT_LT(Length(around->Records[0].HitPoint - gun->ShootOrigin().Position()), 1e-4f);
}

}  // namespace
}  // namespace cast

namespace cast {
namespace {

TEST_F(HitScan, TheYardsSteelBlockStopsAPiercingShotAndIsNotPushed) {
  const Ref<SceneObject> block = Template("props/strong_block").Instantiate({.Position = Vec3(3, 5, 0)});
  const Ref<ShotTarget> behind = Target(5);
  const Ref<HitScanWeapon> gun = Gun("", "weapons/piercer");
  RunFrames(1);
  const Vec3 end = gun->CreateRayCast(0);
  EXPECT_TRUE(behind->Records.empty());
  EXPECT_NEAR(end.x, 2.4f, 0.02f);
  RunFrames(1);
  // The product drops the vertical part, so a block that has begun to fall doesn't count as
  // pushed.
  EXPECT_LT(Length(block->Get<Rigidbody>()->Velocity() * Vec3(1, 0, 1)), 1e-3f);
}

}  // namespace
}  // namespace cast
