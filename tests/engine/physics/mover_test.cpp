/*
 * Moves a CharacterMover about a floor with walls, ramps, platforms and triggers, and checks where
 * each move leaves it. Hero() builds the mover and Wall() the static boxes in its way. Most tests
 * call Move() directly in a loop, where each call takes effect at once, while Walk() issues one
 * move per physics step for tests that need the world to run as well. Expected positions come from
 * the mover's radius and skin and the faces of the boxes, so a change to Hero()'s settings shifts
 * many of the numbers below.
 */
#include "engine/content/fields.h"
#include "engine/physics/character_mover.h"
#include "physics_test.h"

namespace engine {
namespace {

// Writes down the triggers it hears.
class TriggerLog : public Component, public ITriggerListener {
 public:
  // Nothing is merged or dropped, so the size of each list is the number of events heard, and a
  // repeated enter shows up as a second entry.
  void TriggerEnter(Collider& other) override { Entered.push_back(&other); }
  void TriggerExit(Collider& other) override { Exited.push_back(&other); }
  std::vector<Ref<Collider>> Entered, Exited;
};
REGISTER_TYPE(TriggerLog);

// A mover 2 tall and 0.5 wide standing on the floor, its object at its feet.
class Movers : public PhysicsTest {
 protected:
  // Repeats the radius written in Hero()'s JSON, as kSkin does the skin; the expected positions
  // are wrong if only one of the two is changed.
  static constexpr float kRadius = 0.5f;
  static constexpr float kSkin = 0.02f;

  // The capsule's centre is 1 above the object and its height is 2, so the object's position is
  // the lowest point of the capsule. Calling it again makes another mover and leaves the earlier
  // one standing in the world.
  Ref<CharacterMover> Hero(Vec3 feet = {}) {
    _hero = Make(R"({"components": {"CharacterMover": {"radius": 0.5, "height": 2, "center": [0, 1, 0],
                                                       "skin": 0.02, "slopeLimit": 45, "stepOffset": 0.3,
                                                       "interpolate": false}}})",
                 {.Position = feet});
    return _hero->Get<CharacterMover>();
  }
  // `extra` goes in after the BoxCollider, among the components, so it has to begin with a comma.
  // Without a Rigidbody there the wall is static.
  Ref<SceneObject> Wall(Vec3 position, Vec3 size, Quat rotation = {}, std::string extra = "") {
    return Make(fmt::format(R"({{"components": {{"BoxCollider": {{"size": [{}, {}, {}]}} {}}}}})", size.x, size.y,
                            size.z, extra),
                {.Position = position, .Rotation = rotation});
  }
  // Moves the hero by `step` in every physics step from now on.
  void Walk(Ref<CharacterMover> mover, Vec3 step) {
    // The handler holds its own Ref and tests it at each step, since the mover may be destroyed
    // while the subscription is still alive.
    _walking = OnPhase(Phase::Physics).Subscribe([mover, step] {
      if (mover) mover->Move(step);
    });
  }

  Ref<SceneObject> _hero;
  // Keeps the walk going; disposing of it stops the moves.
  Subscription _walking;
};

TEST_F(Movers, SlidesAlongAWallAt45DegreesWithoutEnteringOrShaking) {
  const Ref<CharacterMover> mover = Hero();
  const Ref<SceneObject> wall = Wall({3, 1, 0}, {20, 3, 0.2f}, Euler(0, 45, 0));
  // The wall is thin along its own z, so its turned forward axis is the normal of the face the
  // mover slides on.
  const Vec3 normal = wall->Rotation() * kForward;
  const Vec3 along = Normalized(ProjectOnPlane(kRight, normal));
  // Distance from the wall's middle plane, less half its thickness (0.1) and the mover's radius,
  // so 0 means touching and a negative value means inside. The normal is level, so the mover's
  // height does not count.
  const auto gap = [&] { return std::abs(Dot(mover->Self().Position() - wall->Position(), normal)) - 0.1f - kRadius; };
  std::vector<float> gaps, progress;
  // The mover starts 2.12 from the wall's middle plane, a gap of 1.52, and closes 0.071 a move. It
  // arrives after about 22 moves, so the samples from 60 on are all of sliding.
  for (int i = 0; i < 80; ++i) {
    mover->Move({0.1f, 0, 0});
    gaps.push_back(gap());
    progress.push_back(Dot(mover->Self().Position(), along));
  }
  EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), -1e-3f);
  // Against the wall it keeps its distance and slides at the speed the wall leaves it: 0.1 cos 45.
  for (size_t i = 60; i < gaps.size(); ++i) {
    EXPECT_NEAR(gaps[i], gaps[59], 1e-3f);
    EXPECT_NEAR(progress[i] - progress[i - 1], 0.1f * std::cos(Radians(45)), 0.01f);
  }
  EXPECT_LT(gaps.back(), 0.05f);
  EXPECT_NEAR(mover->Self().Position().y, kSkin, 0.03f);
}

TEST_F(Movers, StopsAtAWallItRunsIntoAndTellsOfTheHit) {
  // 0.05 creeps up to the wall, 0.3 is longer than the wall is thick, and 12 would land far beyond
  // it in a single move if only the end position were tested.
  for (const float step : {0.05f, 0.3f, 12.0f}) {
    SCOPED_TRACE(step);
    const Ref<CharacterMover> mover = Hero();
    const Ref<SceneObject> wall = Wall({3, 1.5f, 0}, {0.2f, 3, 10});
    std::vector<MoverHit> hits;
    mover->Hit().Subscribe(*mover, [&](const MoverHit& hit) { hits.push_back(hit); });
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
      mover->Move({step, 0, 0});
      xs.push_back(mover->Self().Position().x);
    }
    // The wall's near face is at 3 - 0.1 = 2.9, so the mover's centre may come no further than
    // 2.4. It must also stop within two skins of that, at 2.36 or more.
    const float face = 2.9f - kRadius;
    EXPECT_LE(xs.back(), face);
    EXPECT_GE(xs.back(), face - 2 * kSkin);
    // The last x is also the greatest, so the mover never went deeper and was then pushed back
    // out.
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), xs.back());
    // Even the 0.05 steps cover the 2.4 to the wall in 48 moves, so the last ten samples must all
    // be at rest.
    EXPECT_NEAR(xs[xs.size() - 10], xs.back(), 1e-4f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().Collider, wall->Get<Collider>());
    EXPECT_FALSE(hits.back().Body);
    EXPECT_NEAR(hits.back().Normal.x, -1, 1e-3f);
    EXPECT_NEAR(hits.back().MoveDirection.x, 1, 1e-3f);
    EXPECT_NEAR(hits.back().Point.x, 2.9f, 0.01f);
    // The next round builds its mover and wall in the same places, so this pair has to be gone
    // first.
    mover->Self().Destroy();
    wall->Destroy();
    RunFrames(1);
  }
}

TEST_F(Movers, IsGroundedAfterAMoveThatEndsOnTheFloorAndNotInTheAir) {
  const Ref<CharacterMover> mover = Hero({0, 3, 0});
  mover->Move({0.1f, 0, 0});
  EXPECT_FALSE(mover->IsGrounded());
  // Far more than the 3 units of air below, so the floor ends the move and leaves the feet one
  // skin above it.
  mover->Move({0, -10, 0});
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(mover->Self().Position().y, kSkin, 1e-3f);
  EXPECT_NEAR(mover->GroundNormal().y, 1, 1e-3f);
  // Walking along the floor without falling keeps it grounded; going up leaves the ground.
  mover->Move({0.2f, 0, 0.1f});
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(mover->Self().Position().y, kSkin, 1e-3f);
  mover->Move({0, 0.5f, 0});
  EXPECT_FALSE(mover->IsGrounded());
  // No gravity of its own: it stays up there.
  RunFor(1);
  EXPECT_NEAR(mover->Self().Position().y, 0.5f + kSkin, 1e-3f);
  // Over the floor's edge there is nothing to stand on.
  mover->Self().SetPosition({25, 0.5f, 0});
  // The floor is 40 wide and ends at x = 20, so nothing lies under x = 25.
  mover->Move({0, -0.1f, 0});
  EXPECT_FALSE(mover->IsGrounded());
}

TEST_F(Movers, RidesAKinematicPlatformAndIsPushedAsideByOne) {
  const Ref<SceneObject> platform = Box({0, 1, 0}, {4, 0.2f, 4}, R"(, "kinematic": true)");
  // The platform's top is at 1.1. The mover starts just above it, and the move down by 0.5 sets it
  // on top, which it must be before it can be carried.
  const Ref<CharacterMover> mover = Hero({0, 1.2f, 0});
  mover->Move({0, -0.5f, 0});
  ASSERT_TRUE(mover->IsGrounded());
  const Ref<Rigidbody> body = platform->Get<Rigidbody>();
  // At 50 steps a second this takes the platform 1 along x and 0.5 up in the second that follows.
  // It stays subscribed to the end of the test, so the platform also travels on after its jump.
  const Subscription carrying = OnPhase(Phase::Physics).Subscribe([body] {
    body->MovePosition(body->Self().Position() + Vec3(0.02f, 0.01f, 0));
  });
  RunFor(1);
  EXPECT_NEAR(platform->Position().x, 1, 0.05f);
  EXPECT_NEAR(mover->Self().Position().x, platform->Position().x, 0.03f);
  EXPECT_NEAR(mover->Self().Position().y, platform->Position().y + 0.1f + kSkin, 0.03f);
  // Ground put somewhere else in one jump is left behind.
  const Vec3 before = mover->Self().Position();
  // The platform reaches only 2 from its middle along z, so a jump of 20 takes it wholly out from
  // under the mover.
  platform->SetPosition(platform->Position() + Vec3(0, 0, 20));
  RunFrames(2);
  EXPECT_NEAR(Distance(mover->Self().Position(), before), 0, 0.05f);

  // A wall of a kinematic body that walks into it shoves it along, and never through.
  const Ref<CharacterMover> standing = Hero({-6, 0, 0});
  const Ref<SceneObject> pusher = Box({-8, 1, 0}, {1, 2, 4}, R"(, "kinematic": true)");
  const Ref<Rigidbody> pushing = pusher->Get<Rigidbody>();
  // The gap between box and mover is 1 at first, closed in 25 steps. Sixty frames of 1/30 s make
  // about 100 steps, or 4 units of travel, so the mover must be shoved well past x = -4.5.
  const Subscription shoving = OnPhase(Phase::Physics).Subscribe([pushing] {
    pushing->MovePosition(pushing->Self().Position() + Vec3(0.04f, 0, 0));
  });
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    // Half the pusher's width plus the mover's radius is the least distance between their centres
    // without overlap. It is checked after every frame, because a mover that sank in and came out
    // again would pass a check made only at the end.
    EXPECT_GE(standing->Self().Position().x - pusher->Position().x, 0.5f + kRadius - 0.01f);
  }
  EXPECT_GT(standing->Self().Position().x, -6 + 1.5f);
}

TEST_F(Movers, SetsOffATriggerWithoutBodiesGoingInAndOut) {
  const Ref<CharacterMover> mover = Hero({-3, 0, 0});
  const Ref<SceneObject> pickUp =
      Make(R"({"position": [0, 0.5, 0], "components": {"SphereCollider": {"radius": 0.4, "trigger": true}}})");
  const Ref<TriggerLog> crystal = pickUp->Add<TriggerLog>();
  const Ref<TriggerLog> hero = mover->Self().Add<TriggerLog>();
  Walk(mover, {0.05f, 0, 0});
  // Fifty steps of 0.05 bring the mover from -3 to about -0.5. It touches the trigger from x =
  // -0.9, the two radii added, so it is inside by now and has not left.
  RunFor(1);
  ASSERT_EQ(crystal->Entered.size(), 1u);
  EXPECT_EQ(crystal->Entered[0], Ref<Collider>(mover));
  ASSERT_EQ(hero->Entered.size(), 1u);
  EXPECT_EQ(hero->Entered[0], pickUp->Get<Collider>());
  EXPECT_TRUE(hero->Exited.empty());
  // Another second takes it to about x = 2, past the 0.9 at which it leaves the trigger on the far
  // side.
  RunFor(1);
  // A trigger does not stop it.
  EXPECT_GT(mover->Self().Position().x, 1.5f);
  EXPECT_EQ(crystal->Exited.size(), 1u);
  EXPECT_EQ(hero->Exited.size(), 1u);
  EXPECT_EQ(hero->Entered.size(), 1u);
}

TEST_F(Movers, ATriggerSwitchedOnAroundAStillMoverIsEntered) {
  const Ref<CharacterMover> mover = Hero();
  const Ref<SceneObject> zone = Make(
      R"({"position": [0, 1, 0], "components": {"BoxCollider": {"size": [3, 3, 3], "trigger": true, "enabled": false}}})");
  const Ref<TriggerLog> heard = zone->Add<TriggerLog>();
  const Ref<TriggerLog> hero = mover->Self().Add<TriggerLog>();
  RunFor(1);
  // The mover never calls Move() here, so the enter event has to come from the collider being
  // switched on.
  zone->Get<Collider>()->SetEnabled(true);
  RunFrames(2);
  ASSERT_EQ(heard->Entered.size(), 1u);
  EXPECT_EQ(heard->Entered[0], Ref<Collider>(mover));
  EXPECT_EQ(hero->Entered.size(), 1u);
  // Staying inside, neither hears it again.
  RunFor(1);
  EXPECT_EQ(heard->Entered.size(), 1u);
  EXPECT_TRUE(hero->Exited.empty());
}

TEST_F(Movers, ClimbsASlopeWithinTheLimitAndNotOneBeyondIt) {
  for (const float degrees : {30.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    Quat tilt = Euler(0, 0, degrees);
    // The ramp's up axis must lean toward -x for its surface to rise toward +x. If this sign of
    // the angle leans it the other way, the opposite sign is taken.
    if ((tilt * kUp).x > 0) tilt = Euler(0, 0, -degrees);
    // A ramp rising toward +x from the floor at x = 2.
    const float run = 4;
    // Goes half the ramp's length up the slope from (2, 0, 0), which puts the lower edge on the
    // floor there. At 30 degrees the middle is (3.73, 1, 0) and the top edge is 2 high.
    const Vec3 middle = Vec3(2, 0, 0) + (tilt * kRight) * (run / 2) * Sign((tilt * kRight).y);
    const Ref<SceneObject> ramp = Wall(middle, {run, 0.01f, 6}, tilt);
    const Ref<CharacterMover> mover = Hero({-1, 0, 0});
    // Each move also presses down, which keeps the mover on the surface. The 6 units of walk would
    // end at x = 5, well up the 30 degree ramp, whereas the 60 degree one must hold it at its
    // foot.
    for (int i = 0; i < 120; ++i) mover->Move({0.05f, -0.05f, 0});
    if (degrees < 45) {
      EXPECT_GT(mover->Self().Position().y, 1);
      EXPECT_TRUE(mover->IsGrounded());
    } else {
      EXPECT_LT(mover->Self().Position().y, 0.1f);
      EXPECT_LT(mover->Self().Position().x, 2);
    }
    mover->Self().Destroy();
    ramp->Destroy();
    RunFrames(1);
  }
}

TEST_F(Movers, StepsOntoALedgeNoHigherThanItsStepOffset) {
  // The heights lie on either side of the 0.3 step offset set in Hero().
  for (const auto& [height, onTop] : {std::pair(0.25f, true), std::pair(0.45f, false)}) {
    SCOPED_TRACE(height);
    const Ref<SceneObject> ledge = Wall({3, height / 2, 0}, {2, height, 6});
    const Ref<CharacterMover> mover = Hero();
    mover->Move({0, -0.1f, 0});
    // Walks 3 units, to x = 3 if nothing stops it, which is the middle of a ledge spanning 2 to 4.
    for (int i = 0; i < 60; ++i) mover->Move({0.05f, -0.05f, 0});
    if (onTop) {
      EXPECT_NEAR(mover->Self().Position().y, height + kSkin, 0.01f);
      EXPECT_GT(mover->Self().Position().x, 2.5f);
    } else {
      EXPECT_NEAR(mover->Self().Position().y, kSkin, 0.01f);
      EXPECT_LT(mover->Self().Position().x, 2 - kRadius);
    }
    mover->Self().Destroy();
    ledge->Destroy();
    RunFrames(1);
  }
}

TEST_F(Movers, ClimbsAWallItIsMovedUpAgainstAsOnALadder) {
  const Ref<CharacterMover> mover = Hero();
  Wall({1, 3, 0}, {0.2f, 6, 4});
  // The wall stops the sideways part after about 8 moves, at x = 0.4, but the upward part must go
  // through in full: 40 * 0.05 = 2.
  for (int i = 0; i < 40; ++i) mover->Move({0.05f, 0.05f, 0});
  EXPECT_NEAR(mover->Self().Position().y, 2, 0.01f);
  EXPECT_LE(mover->Self().Position().x, 0.9f - kRadius);
  EXPECT_FALSE(mover->IsGrounded());
}

TEST_F(Movers, FramesBetweenStepsDrawItBetweenItsLastTwoSteps) {
  const Ref<CharacterMover> mover = Hero();
  mover->SetInterpolate(true);
  // Steps of 0.02 s under frames of 1/30 s: one or two steps a frame, drawn as an even walk all the same.
  Walk(mover, {0.05f, 0, 0});
  RunFrames(3);
  std::vector<float> xs;
  for (int i = 0; i < 30; ++i) {
    RunFrames(1);
    xs.push_back(mover->Self().Position().x);
  }
  // A frame holds 1.67 steps on average, so x should grow by 0.083 each time. Drawing the bare
  // steps would give 0.05 or 0.1, both outside the tolerance.
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 0.05f * kFrame / 0.02f, 0.005f);
  // A move starts from where the last step left it, not from where it was drawn.
  _walking.Dispose();
  // The walk goes toward +x, so the drawn x is at or behind the one the last step reached. The
  // move below has no x part, so x may stay or jump forward but not fall back.
  const float drawn = mover->Self().Position().x;
  mover->Move({0, 0, 0.1f});
  EXPECT_GE(mover->Self().Position().x, drawn);
  // A pose written by the game is a teleport, and stays.
  mover->Self().SetPosition({-4, 0, 0});
  RunFrames(2);
  EXPECT_NEAR(mover->Self().Position().x, -4, 1e-4f);
}

TEST_F(Movers, QueriesFindTheMoverOnItsLayer) {
  const Ref<CharacterMover> mover = Hero({0, 0, 0});
  const std::optional<RaycastHit> ray = Raycast({{-5, 1, 0}, kRight});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->Collider, Ref<Collider>(mover));
  EXPECT_NEAR(ray->Point.x, -kRadius, 0.005f);
  // The sweep is long enough to reach the floor too, but the top of the mover, at 2, comes first.
  const std::vector<RaycastHit> swept = SphereCastAll({{0, 5, 0}, -kUp}, 0.2f, 10);
  ASSERT_FALSE(swept.empty());
  EXPECT_EQ(swept.front().Collider, Ref<Collider>(mover));
  // Only the mover's own layer is left out. The ray passes 1 above the floor, so nothing else is
  // there to hit.
  EXPECT_FALSE(Raycast({{-5, 1, 0}, kRight}, kInfinity, {.Layers = ~LayerMask{1u << mover->Self().Layer()}}));
}

TEST_F(Movers, BrokenSettingsAreRefused) {
  Write("movers/trigger", R"({"components": {"CharacterMover": {"trigger": true}}})");
  Write("movers/skin", R"({"components": {"CharacterMover": {"radius": 0.2, "skin": 0.3}}})");
  Write("movers/slope", R"({"components": {"CharacterMover": {"slopeLimit": 95}}})");
  // Writing the templates is outside the check; the refusal has to come when one is instantiated.
  // Each has a single setting at fault.
  for (const char* path : {"movers/trigger", "movers/skin", "movers/slope"}) {
    EXPECT_THROW(Template(path).Instantiate(), std::exception) << path;
  }
  const Ref<CharacterMover> mover = Hero();
  EXPECT_THROW(mover->Move({kInfinity, 0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
