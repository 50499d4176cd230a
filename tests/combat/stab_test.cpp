/*
 * Throws blades at blocks and checks when a stab begins, what joint holds it and how it ends.
 * Thrown starts the tip 0.5 short of the block's face, and the frames run after it let the blade
 * arrive: at speed 6 that takes about 0.08 s. The blade's Stabber and the block's Stabbable both
 * report a stab, so the tests look at either side, along with the joint and the ignored collision
 * between the two colliders. Loops destroy both objects and run on before the next case, which
 * uses the same place.
 */
#include "combat/stab_test.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"

namespace cast {
namespace {

// Pulls its body every physics step, as a hand would.
class Puller final : public Component {
 public:
  void PhysicsStep() override { Self().Get<Rigidbody>()->AddForce(Force); }
  Vec3 Force{};
};
REGISTER_TYPE(Puller);

// One throw: Speed and Yaw, in degrees, go to Thrown, and Stabber is JSON text added to the
// blade's Stabber fields.
struct EntryCase {
  const char* Name;
  float Speed;
  float Yaw;
  const char* Stabber;
  bool Sticks;
};

TEST_F(StabTest, ABladeSticksOnlyEndOnAndFastEnough) {
  // The second row keeps the speed and turns the blade, and the cosine of 78 degrees is about
  // 0.21. The last two rows differ only in the speed test, so it alone decides between them.
  const EntryCase cases[] = {
      {"head-on", 6, 0, "", true},
      {"flat: the alignment is 0.2 of a needed 0.5", 6, 78, "", false},
      {"slowly: 0.5 of a needed 1", 0.5f, 0, "", false},
      {"slowly, without the speed test", 0.5f, 0, R"("IgnoreVelocityCheck": true)", true},
  };
  for (const EntryCase& entry : cases) {
    SCOPED_TRACE(entry.Name);
    const Ref<SceneObject> block = Block();
    const Ref<Stabber> blade = Thrown(entry.Speed, entry.Yaw, entry.Stabber);
    // The slow blades need 0.5 / 0.5 = 1 s to cross the gap, so 1.5 s gives them time to meet the
    // block.
    RunFor(1.5f);
    EXPECT_EQ(blade->IsStabbing(), entry.Sticks);
    EXPECT_EQ(block->Get<Stabbable>()->IsStabbed(), entry.Sticks);
    if (entry.Sticks) {
      // Held in the block, past the shell when thrown hard, short of its full length, and no longer touching it.
      if (entry.Speed > 1) EXPECT_GT(blade->Depth, 0.025f);
      EXPECT_LT(blade->Depth, 0.4f);
      EXPECT_TRUE(IsIgnoringCollision(*blade->Self().Get<BoxCollider>(), *block->Get<BoxCollider>()));
    } else {
      EXPECT_FALSE(JointOf(*blade));
    }
    block->Destroy(), blade->Self().Destroy();
    RunFrames();
  }
}

TEST_F(StabTest, TheJointLetsTheBladeSlideItsLengthOrFurtherWhenItCanPassThrough) {
  // Base at -0.2 and Tip at 0.2 make the 0.4 of a plain blade.
  const std::pair<const char*, float> cases[] = {
      {"", 0.4f}, {R"("IsDualStabber": true)", 0.7f}, {R"("CanRunThrough": true)", 0.7f}};
  for (const auto& [fields, travel] : cases) {
    SCOPED_TRACE(fields);
    const Ref<SceneObject> block = Block();
    const Ref<Stabber> blade = Thrown(6, 0, fields);
    RunFrames(6);
    ASSERT_TRUE(blade->IsStabbing());
    ASSERT_TRUE(JointOf(*blade));
    EXPECT_NEAR(JointOf(*blade)->LinearLimit(), travel, 1e-4f);
    EXPECT_EQ(JointOf(*blade)->ConnectedBody(), block->Get<Rigidbody>());
    block->Destroy(), blade->Self().Destroy();
    RunFrames();
  }
}

TEST_F(StabTest, ObjectsWithoutATargetTakeABladeOnlyWhenItStabsAnythingAndNeverWhenMarked) {
  // Target components, blade fields, and whether it sticks. NotStabbable beats both StabAnything
  // and a Stabbable on the same object.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"", "", false},
      {"", R"("StabAnything": true)", true},
      {R"("NotStabbable": {})", R"("StabAnything": true)", false},
      {R"("Stabbable": {}, "NotStabbable": {})", "", false},
  };
  for (const auto& [components, stabber, sticks] : cases) {
    SCOPED_TRACE(std::string(components) + " / " + stabber);
    const Ref<SceneObject> wall = Block(components, false);
    const Ref<Stabber> blade = Thrown(6, 0, stabber);
    RunFor(0.3f);
    EXPECT_EQ(blade->IsStabbing(), sticks);
    // The wall is made without a Rigidbody, so the joint has no body to name.
    if (sticks) EXPECT_FALSE(JointOf(*blade)->ConnectedBody());
    wall->Destroy(), blade->Self().Destroy();
    RunFrames();
  }
}

TEST_F(StabTest, AStillBladeLocksAndAYankAfterTheDelayPullsItOut) {
  const Ref<SceneObject> block = Block();
  const Ref<Stabber> blade = Thrown(6);
  int outs = 0;
  blade->UnStabbed().Subscribe(*blade, [&](Ref<Stabber>, Ref<Stabbable> target) {
    EXPECT_EQ(target.Get(), block->Get<Stabbable>().Get());
    ++outs;
  });
  RunFor(1);
  ASSERT_TRUE(blade->IsStabbing());
  EXPECT_EQ(JointOf(*blade)->Motion(0), JointMotion::Locked);
  // Pulled back hard, frame after frame, until the lock gives and the tip comes out.
  blade->Self().Add<Puller>()->Force = {-400, 0, 0};
  // The bound of 30 frames turns a blade that stays stuck into a failure instead of an endless
  // loop.
  for (int frame = 0; frame < 30 && blade->IsStabbing(); ++frame) RunFrames();
  EXPECT_FALSE(blade->IsStabbing());
  EXPECT_EQ(outs, 1);
  EXPECT_FALSE(block->Get<Stabbable>()->IsStabbed());
  EXPECT_FALSE(IsIgnoringCollision(*blade->Self().Get<BoxCollider>(), *block->Get<BoxCollider>()));
}

TEST_F(StabTest, AStabEndsCleanlyWhenTheTargetOrTheBladeIsDestroyed) {
  {
    const Ref<SceneObject> block = Block();
    const Ref<Stabber> blade = Thrown(6);
    RunFrames(5);
    ASSERT_TRUE(blade->IsStabbing());
    block->Destroy();
    RunFrames(2);
    EXPECT_FALSE(blade->IsStabbing());
    EXPECT_TRUE(blade->StabbedObjects().empty());
    blade->Self().Destroy();
  }
  {
    const Ref<SceneObject> block = Block();
    const Ref<Stabber> blade = Thrown(6);
    RunFrames(5);
    ASSERT_TRUE(block->Get<Stabbable>()->IsStabbed());
    int outs = 0;
    block->Get<Stabbable>()->UnStabbed().Subscribe(*block->Get<Stabbable>(), [&] { ++outs; });
    blade->Self().Destroy();
    RunFrames(2);
    EXPECT_EQ(outs, 1);
    EXPECT_FALSE(block->Get<Stabbable>()->IsStabbed());
  }
}

TEST_F(StabTest, ATargetMeasuresItsVelocityFromWhereItStarted) {
  // Made far from the origin, a still target is still from its first step on: a blade entering it then is not
  // flung by a velocity measured from the origin.
  const Ref<SceneObject> block = Make(R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 1},
                                          "Stabbable": {}}})",
                                      {.Position = Vec3(40, 3, 0)});
  // Measured from the origin, 40 units in one frame of 1/30 s would read as about 1200.
  RunFrames(1);
  EXPECT_LT(Length(block->Get<Stabbable>()->Velocity()), 0.01f);
}

// What counts is the position along the line from A to B: (0.5, 3, 0) is inside though 3 off that
// line. A point on A itself is outside, and when A and B coincide the answer is false.
TEST(StabTrackerTest, APointIsBetweenTwoOthersOnlyStrictlyInsideTheirPlanes) {
  const std::tuple<Vec3, Vec3, Vec3, bool> cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0.5f, 3, 0}, true}, {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, false},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, false},   {{0, 0, 0}, {1, 0, 0}, {-0.1f, 0, 0}, false},
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, false},
  };
  for (const auto& [a, b, c, between] : cases) EXPECT_EQ(StabTracker::IsCBetweenAB(a, b, c), between);
}

}  // namespace
}  // namespace cast
