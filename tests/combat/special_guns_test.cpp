/*
 * Fires three special gun prefabs at a target and checks timing, tracers and hits. Gun and Target,
 * from the shared HitScan fixture, set up each shot; the target's Records tell when it landed and
 * how. Time passes through RunFrames at 1/30 s a frame, so delays are checked by counting frames,
 * and a delayed shot needs enough of them before Records is read.
 */
#include <cmath>

#include "combat/gun_test.h"
#include "combat/weapons/hit_scan_burst_weapon.h"
#include "engine/scene/scene_graph.h"

namespace cast {
namespace {

// The dot product is the cosine of half the angle, hence the doubling. Its absolute value makes q
// and -q, the same rotation, compare equal, and min stops rounding above 1 from giving NaN. The
// result runs from 0 to 180, so whole turns drop out.
float DegreesBetween(Quat a, Quat b) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

using SpecialGuns = HitScan;

TEST_F(SpecialGuns, ABurstFiresOneShotADelayApartIgnoringTriggersAndSpinsItsBarrels) {
  const Ref<HitScanWeapon> gun = Gun(R"("_rayCastCount": 3, "_shootDelay": 100)", "weapons/rotary_gun");
  const Ref<HitScanBurstWeapon> burst = gun.As<HitScanBurstWeapon>();
  ASSERT_TRUE(burst);
  const Ref<SceneObject> barrels = gun->Self().Find("Model/Barrels");
  const Quat before = barrels->LocalRotation();
  const Ref<ShotTarget> target = Target(3);

  gun->Shoot();
  std::vector<int> shots;
  for (int frame = 1; frame <= 10; ++frame) {
    const size_t seen = target->Records.size();
    RunFrames(1);
    if (target->Records.size() > seen) shots.push_back(frame);
    // The last trigger comes after frame 8, ahead of the third shot at about frame 9; a later one
    // could start another burst and upset the counts below.
    if (frame < 9) gun->Shoot();  // ignored: the burst still runs
  }
  ASSERT_EQ(shots.size(), 3u);
  // 100 ms is three frames of 1/30 s.
  EXPECT_NEAR(shots[0], 3, 1) << "the first shot waits one delay";
  EXPECT_EQ(shots[1] - shots[0], 3);
  EXPECT_EQ(shots[2] - shots[1], 3);
  EXPECT_EQ(burst->BurstShootsRemaining(), 0);
  // Three turns of 144 degrees: 432, which is 72 past a full turn.
  EXPECT_NEAR(DegreesBetween(barrels->LocalRotation(), before), 72, 0.5f);

  gun->Shoot();
  RunFrames(10);
  EXPECT_EQ(target->Records.size(), 6u) << "a trigger after the last shot starts a new burst";
}

TEST_F(SpecialGuns, AMultiBarrelGunWindsUpThenShowsOneParallelTracerPerBarrelForTwoSeconds) {
  const Ref<HitScanWeapon> gun =
      Gun(R"("_delayAfterAccumulation": 0.5, "_maxCollisions": 1)", "weapons/plasma_gun_red");
  const Ref<ShotTarget> target = Target(4);
  gun->Shoot();
  // The 0.5 s delay is 15 frames: 13 fall short of it, and 16 pass it.
  RunFrames(13);
  EXPECT_TRUE(target->Records.empty()) << "still winding up after 0.43 s";
  RunFrames(3);
  ASSERT_EQ(target->Records.size(), 1u);
  EXPECT_EQ(gun->TracersOut(), 3);

  RunFrames(30);
  const Vec3 hit = target->Records[0].HitPoint;
  const Vec3 muzzle = gun->ShootOrigin().Position();
  const Ref<SceneObject> top = gun->Self().Find("Model/BarrelTop");
  const float above = top->Position().y - muzzle.y;
  // Barrels at one height would let the offset checks below pass without proving anything.
  ASSERT_GT(above, 0.05f);
  // Every tracer has landed by now: each one beside the hit, as far off it as its barrel is off the muzzle.
  std::vector<float> offsets;
  for (const SceneObject* root : World::Current().Graph().Roots()) {
    if (root->Name() != "plasma_bolt_red" || !root->IsActive()) continue;
    EXPECT_NEAR(root->Position().x, hit.x, 0.02f);
    EXPECT_GT(Dot(root->Forward(), Vec3(1, 0, 0)), 0.999f) << "it faces along the shot";
    offsets.push_back(root->Position().y - hit.y);
  }
  std::sort(offsets.begin(), offsets.end());
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_NEAR(offsets[2], above, 1e-3f);
  EXPECT_NEAR(offsets[1], 0, 1e-3f);
  RunFrames(31);
  EXPECT_EQ(gun->TracersOut(), 0) << "every tracer is back two seconds after the shot";
  EXPECT_EQ(gun->TracersKept(), 3);
}

TEST_F(SpecialGuns, ALaserShowsOneBeamOrTwoWithASecondEmitterAndHitsAsALaser) {
  for (const auto& [fields, beams] : {std::pair{R"("_additionalProjectile": null)", 1}, std::pair{"", 2}}) {
    SCOPED_TRACE(beams);
    const Ref<HitScanWeapon> gun = Gun(fields, "weapons/laser_gun");
    const Ref<ShotTarget> target = Target(3);
    gun->Shoot();
    ASSERT_EQ(target->Records.size(), 1u);
    EXPECT_EQ(target->Records[0].HitType, HitType::Laser);
    EXPECT_EQ(gun->TracersOut(), beams);
    RunFrames(61);
    EXPECT_EQ(gun->TracersOut(), 0);
    // Both go before the next pass, so that its shot meets its own target alone.
    gun->Self().Destroy();
    target->Self().Destroy();
    RunFrames(1);
  }
}

}  // namespace
}  // namespace cast
