/*
 * Tests the shared behaviour of flyers through a minimal kind that only counts its deaths and
 * strikes. Each test spawns flyers from JSON into the yard, injects them into its scope and steps
 * the world to watch hovering, target choice, path flight, braking and death. Hunting needs
 * TreeState switched on, whereas hovering works without it, and some tests call
 * GetClosestCharacter directly to see a choice without running the tree.
 */
#include "units/flying/base_flying.h"

#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "engine/content/fields.h"
#include "engine/physics/rigidbody.h"
#include "units/flyer_yard.h"
#include "units/flying/grid_builder.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/repository/factory.h"

namespace cast {

// The smallest kind: it counts its deaths and the ticks it spends attacking within range.
class TestFlyer final : public BaseFlying {
 public:
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  int Deaths = 0;
  int Attacks = 0;

 protected:
  void OnDeath(const world::DamageArgs&) override { ++Deaths; }
  // The sequence stops at a failed condition, so Strike is not reached out of range. Attacks
  // therefore counts ticks in range, not separate assaults.
  BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder) override {
    return builder.Sequence("attack")
        .Condition("In Range", [this] { return DistanceToTarget() <= _range; })
        .Do("Strike",
            [this] {
              ++Attacks;
              return NodeStatus::Success;
            })
        .End();
  }
};

// Registration lets the JSON in Spawn name this class as a component.
REGISTER_TYPE(TestFlyer);

namespace {

using namespace engine;

class Flyer : public FlyerYard {
 protected:
  // `teams` is a JSON array pasted into the template as it stands, so it must bring its own
  // brackets and quotes.
  Ref<TestFlyer> Spawn(Vec3 at, std::string teams = R"(["Defaults"])") {
    const Ref<SceneObject> made = Make(R"({"components": {
        "Rigidbody": {"mass": 10, "locks": ["PositionZ", "RotationX", "RotationY"]},
        "SphereCollider": {"radius": 0.3},
        "TestFlyer": {"_rigidbody": ".", "_range": 3, "_flySpeed": 30, "_stoppingMultiplayer": 0.5,
                      "_targetedTeams": )" +
                                           teams + R"(,
                      "_health": {"CurrentHealth": 50, "MaxHealth": 50, "ReceptiveHits": ["RayCast"]}}}})",
                                       {.Position = at});
    // Dependencies are injected before the first frame runs.
    scope->InjectTree(*made);
    RunFrames(1);
    return made->Get<TestFlyer>();
  }
  // Raises the death event directly, with empty arguments and no damage dealt first. Health()
  // hands out a const reference, hence the cast.
  static void Kill(const world::IHealth& health) { const_cast<world::IHealth&>(health).Died({}); }
};

TEST_F(Flyer, ItHoversSwitchedOffHuntsOnceSwitchedOnAndStaysDownOnceDead) {
  // Gives the flyer something to hunt, so that having no target while switched off means
  // something.
  Person({8, 0, 0});
  const Ref<TestFlyer> flyer = Spawn({0, 3, 0});
  RunFor(1);
  EXPECT_NEAR(flyer->Self().Position().y, 3, 0.5f) << "gravity is cancelled below the ceiling: a fall would be 5";
  EXPECT_FALSE(flyer->CurrentClosest.IsActive()) << "no hunting while off";
  flyer->TreeState(true);
  RunFrames(1);
  EXPECT_TRUE(flyer->CurrentClosest.IsActive());

  Kill(flyer->Health());
  EXPECT_EQ(flyer->Deaths, 1);
  EXPECT_FALSE(flyer->IsAiEnabled());
  flyer->TreeState(true);
  EXPECT_FALSE(flyer->IsAiEnabled()) << "a dead flyer stays off";
  RunFor(1);
  EXPECT_LT(flyer->Self().Position().y, 1.5f) << "it falls";
  // The count is read again after the fall, so a second death report from the switch-on attempt or
  // the landing would show.
  EXPECT_EQ(flyer->Deaths, 1);
}

// Frames of 1/30 s over physics steps of 1/50 once crept a hovering flyer upward by a unit every twenty seconds.
TEST_F(Flyer, ItHoldsItsHeightSinksBackToItsCeilingAndStopsThere) {
  const Ref<TestFlyer> still = Spawn({-4, 3, 0});
  const Ref<TestFlyer> high = Spawn({4, 7, 0});
  // If the grid capped the ceiling lower, the heights checked below would not be measured from the
  // right place.
  ASSERT_FLOAT_EQ(high->Ceiling(), BaseFlying::kCeiling) << "the yard's grid reaches higher than the ceiling";
  // Twenty seconds are 600 frames, so even a drift of 0.0001 a frame would add up to 0.06 and
  // break the 0.02 limit.
  RunFor(20);
  EXPECT_NEAR(still->Self().Position().y, 3, 0.02f);
  EXPECT_LT(high->Self().Position().y, BaseFlying::kCeiling);
  EXPECT_GT(high->Self().Position().y, BaseFlying::kCeiling - 0.5f) << "it came to rest, not down to the floor";
  EXPECT_NEAR(high->Body().Velocity().y, 0, 0.01f);

  Kill(still->Health());
  RunFor(1.5f);
  EXPECT_LT(still->Self().Position().y, 0.5f) << "a dead flyer gets its gravity back";
}

TEST_F(Flyer, ItChoosesTheNearestValidTarget) {
  // From the flyer at (0, 1, 0) this person is about 3.2 units away and the other about 6.1, so
  // without the stun this one would be the nearest.
  const Ref<Character> near = Person({3, 0, 0});
  const Ref<Character> far = Person({-6, 0, 0});
  const Ref<TestFlyer> flyer = Spawn({0, 1, 0});
  // A stunned person is passed over, however near.
  near->Locomotion().Stun(10, world::StunType::Default);
  flyer->GetClosestCharacter();
  EXPECT_EQ(flyer->CurrentClosest.SceneObject, Ref<SceneObject>(&far->Self()));

  // A person of a team it does not hunt is never chosen; a switched-off ground unit neither, one switched on is.
  const Ref<TestFlyer> monsterHunter = Spawn({0, 5, 0}, R"(["Monsters"])");
  const Ref<Gubba> unit =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("hopper", {-2, 0.5f, 0}).As<Gubba>();
  RunFrames(2);
  monsterHunter->GetClosestCharacter();
  EXPECT_FALSE(monsterHunter->CurrentClosest.IsActive());
  // Nothing but the switch changes between the two choices, so it alone decides whether the unit
  // counts as a target.
  unit->TreeState(true);
  monsterHunter->GetClosestCharacter();
  EXPECT_EQ(monsterHunter->CurrentClosest.SceneObject, Ref<SceneObject>(&unit->Self()));
  EXPECT_GT(monsterHunter->CurrentClosest.Offset.y, 0) << "it aims above the unit's pivot";
}

TEST_F(Flyer, ItFliesAPathToATargetOutOfRangeAndAttacksOnlyInRange) {
  Person({10, 0, 0});
  const Ref<TestFlyer> flyer = Spawn({-6, 2, 0});
  flyer->TreeState(true);
  // The flyer starts 16 units to the side of its target with a range of 3, so after these few
  // frames it should have a path and speed but no strike.
  RunFrames(12);
  EXPECT_TRUE(flyer->PathIsValid());
  EXPECT_EQ(flyer->Attacks, 0) << "out of range";
  EXPECT_GT(flyer->CurrentSpeed(), 0);
  // Flyers face +z, turned toward the side they fly; the path may start with a detour round the flyer's own cells.
  const float side = flyer->Body().Velocity().x;
  // With almost no sideways speed, the sign test on the next line would prove nothing.
  ASSERT_GT(std::abs(side), 0.01f);
  // The product is positive when facing and flight point to the same side, so it holds for left
  // and right alike.
  EXPECT_GT(Dot(flyer->Self().Forward(), kRight) * side, 0);
  // The length of the flight depends on the path found, so this waits for the first strike, for at
  // most 600 frames or 20 seconds.
  for (int frame = 0; frame < 600 && flyer->Attacks == 0; ++frame) RunFrames(1);
  EXPECT_GT(flyer->Attacks, 0);
  // Half a unit over the range of 3 leaves room for movement after the tick that checked the
  // distance.
  EXPECT_LE(flyer->DistanceToTarget(), 3.5f);

  // Braking keeps a share of the speed, not none.
  const float speed = flyer->CurrentSpeed();
  flyer->ResetPathfinding();
  // The half is the stopping factor of 0.5 given in Spawn. It applies to the eased speed, while
  // the body's own velocity drops to zero, so the two are kept apart.
  EXPECT_FLOAT_EQ(flyer->CurrentSpeed(), speed * 0.5f);
  EXPECT_EQ(flyer->Body().Velocity(), Vec3(0));
}

TEST_F(Flyer, TheTargetsDeathEndsTheHuntAndTheFollowingEndsWithTheFlyer) {
  const Ref<Character> first = Person({8, 0, 0});
  const Ref<Character> second = Person({-8, 0, 0});
  // From x = 4 the first person is 4 units to the side and the second 12, which leaves no doubt
  // about the first choice.
  const Ref<TestFlyer> flyer = Spawn({4, 2, 0});
  flyer->TreeState(true);
  RunFrames(3);
  ASSERT_EQ(flyer->CurrentClosest.SceneObject, Ref<SceneObject>(&first->Self()));
  Kill(first->Health());
  // Checked before another frame runs: the target and the path are dropped inside the death event
  // itself, and the next target is chosen on the following tick.
  EXPECT_FALSE(flyer->CurrentClosest.IsActive());
  EXPECT_FALSE(flyer->PathIsValid());
  RunFrames(1);
  EXPECT_EQ(flyer->CurrentClosest.SceneObject, Ref<SceneObject>(&second->Self())) << "the next choice";

  flyer->Self().Destroy();
  RunFrames(1);
  // This person was the flyer's current target when the flyer was destroyed, so a subscription
  // left behind would be called now.
  Kill(second->Health());
  RunFrames(1);
  EXPECT_TRUE(TakeErrors().empty()) << "a destroyed flyer hears no more deaths";
}

TEST_F(Flyer, AnIdleFlyersSpeedStopsAtZeroAndItKeepsToThePlaneUnlessBlocked) {
  const Ref<TestFlyer> flyer = Spawn({0, 2, 0});
  flyer->TreeState(true);
  RunFor(3);
  EXPECT_EQ(flyer->CurrentSpeed(), 0) << "the decay of the eased speed stops at standing still";

  // Setting the position directly puts the flyer off the plane despite its locked z axis, and one
  // frame must bring z back to 0.
  flyer->Self().SetPosition({0, 7, 0.5f});
  RunFrames(1);
  EXPECT_EQ(flyer->Self().Position().z, 0);
  RunFor(2);
  EXPECT_LT(flyer->Self().Position().y, 6) << "above the ceiling it sinks";

  // With updates blocked, the pull back to the plane stops too, so z keeps the 0.5 it is given
  // here.
  flyer->BlockUpdate = true;
  flyer->Self().SetPosition({0, 3, 0.5f});
  RunFrames(1);
  EXPECT_EQ(flyer->Self().Position().z, 0.5f);
}

}  // namespace
}  // namespace cast
