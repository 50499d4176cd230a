/*
 * Drops, throws and drives rigid bodies, then checks their poses, velocities and sleep after a set
 * time or number of frames. Gravity and step length belong to the world, so a test sets them
 * before running the frames they should govern. Tests that measure a plain speed turn gravity off
 * first, leaving the given velocity or force as the cause of motion. The closing part does without
 * the fixture: it builds a separate world for each run and compares hashes of the end states.
 */
#include "engine/content/content.h"
#include "physics_test.h"

namespace engine {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, BoxesFallStackAndSleepOnTheFloor) {
  std::vector<Ref<SceneObject>> boxes;
  // Centres start at 0.5, 1.7 and 2.9, which leaves gaps of 0.2 between unit boxes; settled, they
  // stand at 0.5, 1.5 and 2.5. After 0.15 s the top box is still falling, at about 1.5 m/s.
  for (int i = 0; i < 3; ++i) boxes.push_back(Box({0, 0.5f + 1.2f * i, 0}));
  RunFor(0.15f);
  EXPECT_LT(boxes[2]->Get<Rigidbody>()->Velocity().y, -1);
  RunFor(4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(boxes[i]->Position().y, 0.5f + i, 0.05f) << i;
    EXPECT_NEAR(boxes[i]->Position().x, 0, 0.05f) << i;
    EXPECT_TRUE(boxes[i]->Get<Rigidbody>()->IsSleeping()) << i;
  }
}

TEST_F(Bodies, WritingAPoseTeleportsAndKeepsVelocity) {
  const Ref<SceneObject> box = Box({0, 10, 0});
  const Ref<Rigidbody> body = box->Get<Rigidbody>();
  Physics().SetGravity({});
  body->SetVelocity({1, 0, 0});
  RunFrames(3);
  box->SetPosition({5, 20, 0});
  RunFrames(3);
  EXPECT_NEAR(body->Velocity().x, 1, 1e-4f);
  EXPECT_NEAR(box->Position().y, 20, 1e-4f);
  // Past 5.05, not merely at 5: the body has to go on moving from the place it was put.
  EXPECT_GT(box->Position().x, 5.05f);
}

TEST_F(Bodies, WritingAVelocityWakesASleeper) {
  const Ref<SceneObject> box = Box({0, 0.5f, 0});
  RunFor(3);
  const Ref<Rigidbody> body = box->Get<Rigidbody>();
  ASSERT_TRUE(body->IsSleeping());
  body->SetVelocity({0, 5, 0});
  // Checked before a frame runs, as the write itself must wake the body.
  EXPECT_FALSE(body->IsSleeping());
  RunFrames(3);
  EXPECT_GT(box->Position().y, 0.7f);
}

TEST_F(Bodies, NonFiniteValuesAreRefused) {
  const Ref<Rigidbody> body = Box({0, 2, 0})->Get<Rigidbody>();
  const float nan = std::nanf("");
  EXPECT_THROW(body->SetVelocity({nan, 0, 0}), std::invalid_argument);
  EXPECT_THROW(body->SetAngularVelocity({0, kInfinity, 0}), std::invalid_argument);
  EXPECT_THROW(body->AddForce({0, nan, 0}), std::invalid_argument);
  EXPECT_THROW(body->AddForceAtPosition({0, 1, 0}, {nan, 0, 0}), std::invalid_argument);
  EXPECT_THROW(body->SetMass(nan), std::invalid_argument);
  EXPECT_THROW(body->MovePosition({0, nan, 0}), std::invalid_argument);
  EXPECT_THROW(Raycast({{0, nan, 0}, {0, -1, 0}}), std::invalid_argument);
  // A bad value that had been stored despite the throw would spread into the position once the
  // world steps.
  RunFrames(2);
  EXPECT_TRUE(IsFinite(body->Self().Position()));
}

TEST_F(Bodies, ForceModesChangeVelocityByMassAndStep) {
  Physics().SetGravity({});
  Time().SetPhysicsStep(kFrame);  // One step a frame.
  struct Case {
    ForceMode Mode;
    float Speed;  // After one step, for 1 unit on a 2 kg body.
  };
  // One unit on 2 kg: a force gives 1 / 2 times the step, an acceleration ignores the mass and
  // gives 1 times the step, an impulse gives 1 / 2, and a velocity change gives 1 whatever the
  // mass.
  for (const Case& c : {Case{ForceMode::Force, kFrame / 2}, Case{ForceMode::Acceleration, kFrame},
                        Case{ForceMode::Impulse, 0.5f}, Case{ForceMode::VelocityChange, 1}}) {
    const Ref<Rigidbody> body = Box({0, 10, 0}, Vec3(1), R"(, "mass": 2)")->Get<Rigidbody>();
    RunFrames(1);
    body->AddForce({1, 0, 0}, c.Mode);
    body->AddTorque({0, 1, 0}, c.Mode);
    RunFrames(1);
    EXPECT_NEAR(body->Velocity().x, c.Speed, 1e-4f) << EnumName(c.Mode);
    EXPECT_GT(body->AngularVelocity().y, 0) << EnumName(c.Mode);
    RunFrames(1);
    // A force lasts one step; the others act at once.
    EXPECT_NEAR(body->Velocity().x, c.Speed, 1e-4f) << EnumName(c.Mode);
    // The next case puts its box in the same place, so this one has to go first.
    body->Self().Destroy();
  }
}

// A slingshot draws its throw as origin + v t + g t^2 / 2 and then launches by a velocity change: without drag the
// body flies that curve, to the few centimetres by which short steps trail it (a puppet's world steps by 0.01 s).
TEST_F(Bodies, ALaunchWithoutDragFliesTheCurveItsVelocityDraws) {
  // Both lengths divide the frame evenly, so a frame holds whole steps and the time flown matches
  // the time simulated.
  for (const float step : {kFrame / 3, kFrame / 4}) {
    Time().SetPhysicsStep(step);
    const Vec3 origin(-8, 3, 0);
    const Vec3 velocity(9, 7, 0);
    const Ref<Rigidbody> body = Box(origin, Vec3(0.3f), R"(, "mass": 4)")->Get<Rigidbody>();
    RunFrames(1);
    // The body has already fallen for a frame; place and speed are put back so that the flight
    // starts exactly where the curve does.
    body->Self().SetPosition(origin);
    body->SetVelocity({});
    body->AddForce(velocity, ForceMode::VelocityChange);
    float flown = 0;
    float worst = 0;
    // The top of the curve comes at 7 / 9.81, about 0.7 s, so 1.2 s covers both the rise and part
    // of the fall, and the body is still above its starting height at the end.
    while (flown < 1.2f) {
      RunFrames(1);
      flown += kFrame;
      const Vec3 drawn = origin + velocity * flown + 0.5f * Physics().Gravity() * flown * flown;
      worst = std::max(worst, Distance(body->Self().Position(), drawn));
    }
    EXPECT_LT(worst, 0.08f) << "at a step of " << step;
    body->Self().Destroy();
  }
}

TEST_F(Bodies, AFastThinBodyDoesNotPassAThinWall) {
  Physics().SetGravity({});
  // The wall is 0.05 thick. At 150 m/s even a step of 0.01 s covers 1.5 m, so looking only at
  // where the bullet stands after each step would miss it.
  Make(R"({"position": [5, 1, 0], "components": {"BoxCollider": {"size": [0.05, 4, 4]}}})");
  const Ref<SceneObject> bullet = Box({0, 1, 0}, {0.05f, 0.02f, 0.02f}, R"(, "continuous": true, "mass": 0.01)");
  bullet->Get<Rigidbody>()->SetVelocity({150, 0, 0});
  RunFor(0.5f);
  EXPECT_LT(bullet->Position().x, 5);
}

// A kinematic body perched on a falling one rides along and is found where it is drawn; one moved by MovePosition
// goes where it was sent, whatever its parent does.
TEST_F(Bodies, AKinematicChildRidesOnItsParent) {
  const Ref<SceneObject> box = Box({0, 5, 0});
  const Ref<SceneObject> rider = Make(R"({"components": {"Rigidbody": {"kinematic": true, "interpolate": false},
                                          "SphereCollider": {"radius": 0.2}}})",
                                      {.Position = Vec3(0, 6, 0)});
  rider->SetParent(box);
  RunFor(0.5f);
  // The box must have fallen over a metre first, or a rider that stayed behind could not be told
  // from one that rode along.
  ASSERT_LT(box->Position().y, 4);
  EXPECT_NEAR(rider->Position().y, box->Position().y + 1, 1e-3f);
  const std::optional<RaycastHit> hit = Raycast({{0, 8, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, rider->Get<Collider>()) << "the rider's collider moved with it";

  // The target is a place in the world, not relative to the falling parent.
  rider->Get<Rigidbody>()->MovePosition({3, 7, 0});
  RunFrames(1);
  EXPECT_NEAR(rider->Position().x, 3, 1e-3f);
  EXPECT_NEAR(rider->Position().y, 7, 1e-3f);
}

// A knife is a blade and a handle: a body of several colliders, which Bullet's own continuous clamp leaves out.
TEST_F(Bodies, AFastBodyOfSeveralCollidersDoesNotPassAThinWall) {
  Physics().SetGravity({});
  Make(R"({"position": [5, 1, 0], "components": {"BoxCollider": {"size": [0.05, 4, 4]}}})");
  struct Case {
    float Speed;
    Vec3 Spin;
  };
  for (const Case& c : {Case{40, {}}, Case{150, {}}, Case{300, {0, 0, 20}}}) {
    const Ref<SceneObject> knife = Make(R"({"components": {"Rigidbody": {"continuous": true, "mass": 0.3}},
      "children": {"Blade": {"position": [0.12, 0, 0], "components": {"BoxCollider": {"size": [0.24, 0.03, 0.01]}}},
                   "Handle": {"position": [-0.08, 0, 0], "components": {"BoxCollider": {"size": [0.16, 0.04, 0.03]}}}}})",
                                        {.Position = Vec3(0, 1, 0)});
    RunFrames(1);
    knife->Get<Rigidbody>()->SetVelocity({c.Speed, 0, 0});
    knife->Get<Rigidbody>()->SetAngularVelocity(c.Spin);
    // Long enough for the slowest knife to cover 20 m if nothing stopped it, with the wall only 5
    // m away.
    RunFor(0.5f);
    EXPECT_LT(knife->Position().x, 5) << c.Speed << " m/s";
    // Clears the path before the next knife starts from the same point.
    knife->Destroy();
    RunFrames(1);
  }
}

TEST_F(Bodies, ChangingTheStepLengthStaysStable) {
  std::vector<Ref<SceneObject>> boxes;
  for (int i = 0; i < 4; ++i) boxes.push_back(Box({0, 0.5f + 1.05f * i, 0}));
  // Lengths go up and down, by as much as eight times from 0.005 to 0.04, and the standing stack
  // has a second at each to show any jolt.
  for (const float step : {0.02f, 0.005f, 0.04f, 0.01f, 0.02f}) {
    Time().SetPhysicsStep(step);
    RunFor(1);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(boxes[i]->Position().y, 0.5f + i, 0.06f) << i;
    EXPECT_LT(Length(boxes[i]->Get<Rigidbody>()->Velocity()), 0.3f) << i;
  }
}

TEST_F(Bodies, DrawnPosesLieBetweenTheLastTwoSteps) {
  Physics().SetGravity({});
  const Ref<SceneObject> box =
      Make(R"({"components": {"Rigidbody": {}, "SphereCollider": {}}})", {.Position = Vec3(0, 10, 0)});
  box->Get<Rigidbody>()->SetVelocity({1, 0, 0});
  for (int frame = 0; frame < 12; ++frame) {
    RunFrames(1);
    // With steady motion, the drawn pose runs one step behind the simulated time.
    EXPECT_NEAR(box->Position().x, std::max(0.0, Time().Now() - 0.02), 1e-3f) << frame;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Each run in a world of its own, as the script tool compares them.
uint64_t HashOfATumble(float nudge) {
  // A local world, gone on return, so nothing carries over from one run to the next.
  World world(std::make_unique<Content>(std::vector{Content::ShippedFolder()}));
  world.Files().Add("test/floor", R"({"components": {"BoxCollider": {"size": [40, 1, 40], "center": [0, -0.5, 0]}}})");
  // The sphere sticks out on one side, to 0.8 from the centre where the box ends at 0.5, which
  // makes the boxes tumble unevenly.
  world.Files().Add(
      "test/box",
      R"({"components": {"Rigidbody": {}, "BoxCollider": {}, "SphereCollider#nose": {"radius": 0.3, "center": [0.5, 0, 0]}}})");
  Template("test/floor").Instantiate();
  for (int i = 0; i < 8; ++i) {
    const Ref<SceneObject> box =
        Template("test/box").Instantiate({.Position = Vec3(0.1f * i + nudge, 0.6f + 1.2f * i, 0.05f * i)});
    box->Get<Rigidbody>()->SetAngularVelocity({0.3f * i, 0, 1});
  }
  // A fixed frame length, 2 s in all, keeps the real clock out of the result.
  for (int frame = 0; frame < 60; ++frame) world.Step(1.0f / 30);
  return SystemOf<PhysicsWorld>().StateHash();
}

TEST(PhysicsRuns, TheSameStartGivesTheSameHash) {
  const uint64_t first = HashOfATumble(0);
  EXPECT_EQ(first, HashOfATumble(0));
  // Shows that the hash depends on the state: a constant would pass the check above, but a shift
  // of a millimetre has to change it.
  EXPECT_NE(first, HashOfATumble(0.001f));
}

}  // namespace
}  // namespace engine
