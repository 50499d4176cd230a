#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/collision.h"
#include "engine/ragdoll/prop_slot.h"
#include "ragdoll_test.h"

namespace engine {
namespace {

// Every figure test runs at the slowest and fastest game speeds, at life size and as a giant.
struct Case {
  float Speed;
  float Size;
};

class Figure : public RagdollTest, public ::testing::WithParamInterface<Case> {
 protected:
  Figure() {
    SetSpeed(GetParam().Speed);
    _size = GetParam().Size;
  }
  // How far a walker's pelvis may trail its bone: a tenth of the figure's size, and the distance walked in one physics
  // step, since the bodies stand at the last step and the bone at the frame's own time.
  float WalkSlack(float speed) const { return 0.1f * _size + speed * Time().PhysicsStep(); }

  float _size = 1;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return fmt::format("Speed{}Size{}", static_cast<int>(info.param.Speed * 10), static_cast<int>(info.param.Size * 10));
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndSizes, Figure,
                         ::testing::Values(Case{0.1f, 1}, Case{2, 1}, Case{1, 2.5f}, Case{2, 2.5f}), CaseName);

TEST_P(Figure, StandsAMinuteWithoutDrifting) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  RunGame(0.5f);
  // Sixty seconds are a whole number of idle breaths, so the pose is the same one.
  const std::array<const char*, 3> bones{"Pelvis", "FootL", "FootR"};
  std::vector<Vec3> start;
  for (const char* bone : bones) start.push_back(BodyOf(*puppet, bone));
  RunGame(60);
  for (size_t i = 0; i < bones.size(); ++i)
    EXPECT_LT(Distance(BodyOf(*puppet, bones[i]), start[i]), 0.01f * _size) << bones[i];
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
}

TEST_P(Figure, StandingCalmItHoldsInFewerSolverRoundsUntilABlowOrAWalk) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  const auto rounds = [&] { return puppet->Muscles()[1].Joint->Native()->getOverrideNumSolverIterations(); };
  RunGame(0.2f);
  EXPECT_EQ(rounds(), -1) << "still settling";
  RunGame(1.5f);
  EXPECT_GT(rounds(), 0);
  EXPECT_LT(rounds(), SystemOf<PhysicsWorld>().SolverIterations());
  // Calm, every joint stays shut and every body on its bone: on the fewer rounds within 1.1 mm and 6.4 mm a metre of
  // size, where all of them give 0.7 and 7.2.
  float gap = 0, off = 0;
  Subscription watch = OnPhase(Phase::Late).Subscribe([&] {
    gap = std::max(gap, WidestGap(*puppet));
    for (const Muscle& muscle : puppet->Muscles())
      off = std::max(off, Distance(muscle.Object().Position(), muscle.Target->Position()));
  });
  RunGame(3);
  EXPECT_LT(gap, 0.002f * _size);
  EXPECT_LT(off, 0.01f * _size);
  EXPECT_GT(rounds(), 0);

  const int chest = puppet->FirstMuscleIn(MuscleGroup::Spine);
  puppet->Hit(chest, 0.2f, {}, puppet->Muscles()[chest].Object().Position());
  RunFrames(1);
  EXPECT_EQ(rounds(), -1) << "shaken";
  RunGame(2);
  EXPECT_GT(rounds(), 0) << "calm again";
  Subscription walk = Walk(*puppet, 2 * _size);
  RunGame(0.5f);
  EXPECT_EQ(rounds(), -1) << "walking";
}

TEST_P(Figure, WalksWithTheClipWithoutHardContacts) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  RunGame(0.5f);
  float hardest = 0;
  puppet->MuscleCollided().Subscribe(*puppet,
                                     [&](const MuscleCollision& hit) { hardest = std::max(hardest, hit.Impulse); });
  float worst = 0;
  Subscription watch = OnPhase(Phase::Late).Subscribe([&] {
    worst = std::max(worst, Distance(PelvisOf(*puppet), puppet->Muscles()[0].Target->Position()));
  });
  Subscription walk = Walk(*puppet, 2 * _size);
  RunGame(5);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
  EXPECT_GT(PelvisOf(*puppet).x, 9 * _size);
  EXPECT_LT(worst, WalkSlack(2 * _size));
  // A contact's impulse is summed over its first step, which the game speed lengthens.
  EXPECT_LT(hardest, 60 * _size * _size * _size * std::max(1.0f, Time().PhysicsStep() / Clock::kDefaultPhysicsStep));
}

TEST_P(Figure, FallsAtAHardHitAndStandsAgainWithinFiveSeconds) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  RunGame(0.5f);
  const int chest = puppet->FirstMuscleIn(MuscleGroup::Spine);
  const float mass = _size * _size * _size;
  std::vector<PuppetState> states;
  puppet->State().Subscribe(*puppet, [&](PuppetState state) {
    states.push_back(state);
    // A game that also fires the get-up trigger must not make it rise twice.
    if (state == PuppetState::GetUp) AnimatorOf(*puppet).SetTrigger(puppet->GetUpClip());
  });
  // As hard for a giant: its mass and its reach both grow.
  puppet->Hit(chest, 1, Vec3(300 * mass * _size, 0, 0), puppet->Muscles()[chest].Object().Position());
  RunGame(5);
  EXPECT_EQ(states, (std::vector{PuppetState::Puppet, PuppetState::Unpinned, PuppetState::GetUp, PuppetState::Puppet}));
  EXPECT_LT(Distance(PelvisOf(*puppet), puppet->Muscles()[0].Target->Position()), 0.1f * _size);
  EXPECT_NEAR(puppet->Muscles()[2].Object().Position().y, 1.5f * _size, 0.1f * _size);
  EXPECT_TRUE(AnimatorOf(*puppet).IsInState("Idle"));
}

TEST_P(Figure, DraggedByAHandOrBlownAwayKeepsItsJointsShut) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  Make(R"({"position": [6, 2, 0], "components": {"BoxCollider": {"size": [1, 4, 10]}}})");
  RunGame(0.5f);
  puppet->SetState(PuppetState::Unpinned);
  puppet->SetPinWeight(0);
  puppet->SetMuscleWeight(0);
  const Ref<Rigidbody> hand = puppet->Muscles()[puppet->FirstMuscleIn(MuscleGroup::Hand)].Body;
  float widest = 0;
  bool finite = true;
  Subscription drag = OnPhase(Phase::Physics).Subscribe([&] {
    const float t = static_cast<float>(Time().Now());
    const float side = static_cast<int>(t / 0.5f) % 2 == 0 ? 1.0f : -1.0f;
    hand->SetVelocity(Vec3(side * 10 * _size, 3 * _size * std::sin(t * 10), 0));
    for (const Muscle& muscle : puppet->Muscles()) {
      if (muscle.Body != hand) muscle.Body->SetVelocity(muscle.Body->Velocity() * 0.96f);
    }
    widest = std::max(widest, WidestGap(*puppet));
    finite = finite && AllFinite(*puppet);
  });
  RunGame(3);
  drag.Dispose();
  EXPECT_LT(widest, 0.15f * _size) << "dragged";
  // Now a blast into the wall.
  for (const Muscle& muscle : puppet->Muscles()) muscle.Body->SetVelocity({30 * _size, 5 * _size, 0});
  Subscription watch = OnPhase(Phase::Physics).Subscribe([&] {
    widest = std::max(widest, WidestGap(*puppet));
    finite = finite && AllFinite(*puppet);
  });
  RunGame(2);
  EXPECT_TRUE(finite);
  EXPECT_LT(widest, 0.15f * _size);
}

TEST_P(Figure, KilledItSleepsWithinFiveSecondsAndLiesStill) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  RunGame(0.5f);
  puppet->Hit(1, 1, Vec3(0, 0, 0), {});
  puppet->Kill();
  EXPECT_FALSE(puppet->IsAlive());
  EXPECT_EQ(puppet->State().Value(), PuppetState::Unpinned);
  RunGame(5);
  EXPECT_TRUE(AllAsleep(*puppet));
  // Nothing pulls toward the animated copy any more, so it stops too: what hangs on its bones (a person's hit
  // volumes) would otherwise move among the sleeping bodies every frame.
  std::vector<Vec3> poses, bones;
  for (const Muscle& muscle : puppet->Muscles()) {
    poses.push_back(muscle.Object().Position());
    bones.push_back(muscle.Target->Position());
  }
  RunGame(3);
  for (const Muscle& muscle : puppet->Muscles()) {
    EXPECT_LT(Distance(muscle.Object().Position(), poses[muscle.Index]), 1e-3f) << muscle.Object().Name();
    EXPECT_EQ(muscle.Target->Position(), bones[muscle.Index]) << muscle.Target->Name();
  }
  // The dead stay down.
  puppet->SetState(PuppetState::Puppet);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Unpinned);
}

TEST_P(Figure, LosesAnArmAndKeepsWalking) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  RunGame(0.5f);
  const int arm = puppet->FirstMuscleIn(MuscleGroup::Arm);
  const Muscle& hand = puppet->Muscles()[arm + 2];
  puppet->Sever(arm);
  EXPECT_TRUE(hand.Severed);
  RunGame(1);
  Subscription walk = Walk(*puppet, 2 * _size);
  float worst = 0;
  Subscription watch = OnPhase(Phase::Late).Subscribe([&] {
    worst = std::max(worst, Distance(PelvisOf(*puppet), puppet->Muscles()[0].Target->Position()));
  });
  RunGame(3);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
  EXPECT_LT(worst, WalkSlack(2 * _size));
  EXPECT_GT(PelvisOf(*puppet).x, 5 * _size);
  // The arm stays behind on the floor.
  EXPECT_LT(puppet->Muscles()[arm].Object().Position().y, 0.5f * _size);
  EXPECT_LT(puppet->Muscles()[arm].Object().Position().x, 2 * _size);

  walk.Dispose();
  AnimatorOf(*puppet).SetBool("Walk", false);
  puppet->Reconnect(arm);
  RunGame(1);
  EXPECT_FALSE(hand.Severed);
  EXPECT_LT(WidestGap(*puppet), 0.02f * _size);
  EXPECT_LT(Distance(hand.Object().Position(), hand.Target->Position()), 0.05f * _size);
}

TEST_P(Figure, HoldsAHeavyPropSteady) {
  const Ref<Puppet> puppet = Mannequin({0, 0, 0}, _size);
  const Ref<SceneObject> bat = Make(fmt::format(R"({{"scale": {}, "components": {{"Rigidbody": {{"mass": {}}},
    "PuppetProp": {{}}, "BoxCollider": {{"size": [0.06, 0.06, 0.7], "center": [0, 0, 0.3]}}}}}})",
                                                _size, 3 * _size * _size * _size),
                                    {.Position = Vec3(3 * _size, 0.2f * _size, 0)});
  RunGame(0.5f);
  const Ref<PropSlot> slot = puppet->PropSlots()[0];
  slot->SetRequestedProp(bat->Get<PuppetProp>());
  RunGame(0.5f);
  ASSERT_EQ(slot->ActiveProp(), bat->Get<PuppetProp>());
  const SceneObject& hand = slot->Self();
  const Vec3 held = hand.ToLocal(bat->Position());
  float slip = 0;
  float handOff = 0;
  const Muscle& holder = puppet->Muscles()[puppet->MuscleIndexOf(*hand.GetInParents<Rigidbody>())];
  Subscription watch = OnPhase(Phase::Late).Subscribe([&] {
    slip = std::max(slip, Distance(hand.ToLocal(bat->Position()), held));
    handOff = std::max(handOff, Distance(holder.Object().Position(), holder.Target->Position()));
  });
  RunGame(3);
  EXPECT_LT(slip, 0.01f);
  EXPECT_LT(handOff, 0.05f * _size);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
}

}  // namespace
}  // namespace engine
