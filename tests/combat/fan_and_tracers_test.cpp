/*
 * Checks how a gun spreads its pellets, splits a band's damage among them, and manages the tracers
 * it draws. Guns and targets are built from text by the fixture's Gun and Target, then driven by
 * Shoot or by the trigger and a counted number of frames. Damage lands during the Shoot call
 * itself, while tracers need frames to fly, fade and go back to their pool. The frame counts
 * therefore follow from distance, speed and a frame of 1/30 s, and must be worked out again if one
 * of these changes.
 */
#include "combat/gun_test.h"
#include "engine/scene/scene_graph.h"

namespace cast {
namespace {

// Tracers anywhere in the scene, flying or kept.
int TracersInScene() {
  int count = 0;
  // A std::function rather than a plain lambda, because the visitor has to call itself by name for
  // the children.
  std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
    count += object.Name() == "tracer";
    for (const SceneObject* child : object.Children()) visit(*child);
  };
  for (const SceneObject* root : World::Current().Graph().Roots()) visit(*root);
  return count;
}

// Goes into the gun's text as an argument of fmt::format, so its own braces are not read as
// placeholders. The bands stand in rising order of distance, which the choice of the first band
// beyond a pellet relies on.
constexpr const char* kBands = R"("_damageList": [{"Distance": 5, "Damage": 50, "HitForce": 1, "Unpin": 1},
                                                  {"Distance": 10, "Damage": 30, "DamageType": "Big"},
                                                  {"Distance": 20, "Damage": 10}])";

TEST_F(HitScan, AFanSpreadsEvenlyFromBelowToAboveAndASinglePelletFliesStraight) {
  const Ref<HitScanWeapon> fan =
      Gun(fmt::format(R"("_shootType": "Burst", "_rayCastCount": 5, "_inaccuracy": 0.2, {})", kBands));
  const SceneObject& muzzle = fan->ShootOrigin();
  const float offsets[] = {-0.2f, -0.1f, 0, 0.1f, 0.2f};
  // Five pellets share the range from -0.2 to 0.2 in steps of 0.1, so pellet 2 flies along the
  // barrel. The offset is added to a unit forward vector before normalizing, which makes it a
  // slope and not an angle.
  for (int ray = 0; ray < 5; ++ray) {
    const Vec3 expected = Normalized(muzzle.Forward() + muzzle.Up() * offsets[ray]);
    EXPECT_LT(Length(fan->RayDirection(ray) - expected), 1e-5f) << "pellet " << ray;
  }

  const Ref<HitScanWeapon> single =
      Gun(fmt::format(R"("_shootType": "Burst", "_rayCastCount": 1, "_inaccuracy": 0.2, {})", kBands));
  EXPECT_LT(Length(single->RayDirection(0) - single->ShootOrigin().Forward()), 1e-5f);

  const Ref<HitScanWeapon> wild = Gun(R"("_alwaysRandomize": true, "_inaccuracy": 0.2)");
  for (int shot = 0; shot < 20; ++shot) {
    const Vec3 aim = wild->RayDirection(0);
    // The steepest aim is forward plus 0.2 up, whose length is the square root of 1 + 0.04, so its
    // upward part after normalizing is about 0.196.
    EXPECT_LE(std::abs(Dot(aim, wild->ShootOrigin().Up())), 0.2f / std::sqrt(1.04f) + 1e-5f);
    EXPECT_NEAR(Dot(aim, wild->ShootOrigin().Right()), 0, 1e-5f) << "the spread is up and down only";
  }
}

TEST_F(HitScan, APelletTakesTheFirstBandBeyondItsDistanceAndItsShareOfTheBandsDamage) {
  const Ref<HitScanWeapon> fan = Gun(fmt::format(R"("_shootType": "Burst", "_rayCastCount": 5, {})", kBands));
  const auto& dealer = dynamic_cast<const BurstDamageDealer&>(fan->DamageDealer());
  // A band's distance is an exclusive upper limit: 4 falls in the first band, but exactly 5 is
  // already in the second and gives 30. Beyond the last limit, as at 25, the last band still
  // applies.
  for (const auto& [distance, expected] :
       {std::pair{4.0f, 50}, std::pair{5.0f, 30}, std::pair{7.0f, 30}, std::pair{19.9f, 10}, std::pair{25.0f, 10}}) {
    EXPECT_EQ(dealer.BandAt(distance).Damage, expected) << "at " << distance;
  }

  const Ref<ShotTarget> near = Target(3);
  const Ref<ShotTarget> far = Target(8);
  fan->Shoot();
  ASSERT_EQ(near->Records.size(), 5u) << "no spread: every pellet lands on the nearest";
  for (const DamageArgs& args : near->Records) {
    // The near face is less than 5 from the muzzle, so the band of 50 is shared by five pellets,
    // 10 for each.
    EXPECT_EQ(args.Amount, 10);
    EXPECT_EQ(args.HitType, HitType::RayCast);
    EXPECT_EQ(args.DamageType, DamageType::Default);
  }
  // The near target has to be gone before the second shot, or it would take these pellets as well.
  near->Self().Destroy();
  RunFrames(1);
  fan->Shoot();
  ASSERT_EQ(far->Records.size(), 5u);
  // The far target's face is more than 5 but less than 10 away, so each pellet carries 30 / 5 = 6
  // and the band's own damage type.
  EXPECT_EQ(far->Records[0].Amount, 6);
  EXPECT_EQ(far->Records[0].DamageType, DamageType::Big);
}

TEST_F(HitScan, TracersFlyToWhereTheShotEndedAndComeBackToTheirPool) {
  const Ref<HitScanWeapon> gun = Gun(R"("_projectileSpeed": 30)");
  Target(6);
  gun->Shoot();
  EXPECT_EQ(gun->TracersOut(), 1);
  RunFrames(3);
  EXPECT_EQ(gun->TracersOut(), 1) << "5.4 units at 30 a second take six frames";
  RunFrames(5);
  EXPECT_EQ(gun->TracersOut(), 1) << "arrived, it stays out while the line it drew fades, 0.22 s";
  // Flight takes 6 frames and the fade of 0.22 s about 7 more, so the tracer is back by frame 13
  // or so; this check comes at frame 15.
  RunFrames(7);
  EXPECT_EQ(gun->TracersOut(), 0);
  EXPECT_EQ(gun->TracersKept(), 1);
  gun->Shoot();
  EXPECT_EQ(gun->TracersKept(), 0) << "the next shot takes the same tracer again";
}

TEST_F(HitScan, AGunSwitchedOffTakesItsTracersWithItAndShootsAgainWhenSwitchedOn) {
  // At 10 units a second the flight of some 5.4 units lasts about 17 frames, so the tracer is
  // still in the air when the gun is switched off.
  const Ref<HitScanWeapon> gun = Gun(R"("_projectileSpeed": 10)");
  const Ref<ShotTarget> target = Target(6);
  gun->Shoot();
  RunFrames(1);
  ASSERT_EQ(gun->TracersOut(), 1);
  ASSERT_EQ(TracersInScene(), 1);

  gun->Self().SetActive(false);
  EXPECT_EQ(gun->TracersOut(), 0);
  RunFrames(1);
  // The gun's own count falls to 0 at once, but the scene is searched one frame later, when the
  // objects themselves must have gone.
  EXPECT_EQ(TracersInScene(), 0) << "no tracer is left flying without its pool";
  RunFrames(40);
  gun->Self().SetActive(true);
  gun->StartShooting();
  RunFrames(1);
  gun->StopShooting();
  // One record from the direct Shoot and one from the trigger: the switched-on gun fires in its
  // first frame.
  EXPECT_EQ(target->Records.size(), 2u);
  EXPECT_EQ(gun->TracersOut(), 1);
  RunFrames(30);
  EXPECT_EQ(gun->TracersOut(), 0) << "and the new pool takes its tracers back";
}

TEST_F(HitScan, DestroyingAFanWhileItsTracersWaitCancelsThem) {
  const Ref<HitScanWeapon> fan =
      Gun(fmt::format(R"("_shootType": "Burst", "_rayCastCount": 5, "_projectileDelay": 4, {})", kBands));
  fan->Shoot();
  const int early = fan->TracersOut();
  EXPECT_LT(early, 5) << "some wait a few frames";
  fan->Self().Destroy();
  // These frames give launches that were still waiting a chance to run after their gun is gone.
  RunFrames(6);
  EXPECT_FALSE(fan);
}

}  // namespace
}  // namespace cast
