/*
 * Drops plungers on crates, hoppers and people, and checks what each one holds, how it is attached
 * and whether it pumps. A target is made and left to settle, then a plunger is made above it and
 * given a second to fall and snap. Its head tells what it caught, while its parent, rigidbody and
 * animator show the effect. Letting go, by a drag or by deletion, has to undo the hold on the unit
 * too.
 */
#include "sandbox/objects/plunger.h"

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "world/repository/factory.h"

namespace sandbox {
namespace {

// Plungers dropped cup first on the shipped targets, on the yard's floor.
class PlungerTest : public SandboxScopeTest {
 protected:
  // The box is one unit high and centred at -0.5, which puts the floor's surface at y = 0.
  PlungerTest() { Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})"); }

  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  Ref<Plunger> DropOn(Vec3 above) {
    const Ref<Plunger> plunger = Factory().Create<world::AbstractObject>("plunger", above).As<Plunger>();
    RunFor(1);
    return plunger;
  }
  static bool Pumps(const Plunger& plunger) { return plunger.Self().Get<Animator>()->IsInState(AnimatorId("Pumping")); }
  // A finger's drag from the plunger's stick, which pulls it off what it holds.
  void DragOff(const Plunger& plunger) {
    // The grab point is given in the plunger's own space, so it stays on the stick however the
    // plunger came to rest.
    const Vec2 at = OnScreen(plunger.Self().ToWorld({0, 0.5f, 0}));
    Touch(0, TouchPhase::Began, at);
    // Six moves of 25 pixels each way end at 150, 150, the same point where the finger then lifts.
    for (int i = 1; i <= 6; ++i) Touch(0, TouchPhase::Moved, at + Vec2(25.0f * i, 25.0f * i));
    Touch(0, TouchPhase::Ended, at + Vec2(150, 150));
  }
};

TEST_F(PlungerTest, OnACrateOrAHopperItSitsOnTopPumpsAndTellsAUnitUntilPulledOff) {
  for (const char* id : {"crate", "hopper"}) {
    const Ref<world::AbstractObject> target = Factory().Create<world::AbstractObject>(id, {1, 0.5f, 0});
    // The target settles first, since the drop height is measured from where it rests and not from
    // where it was made.
    RunFor(0.5f);
    const Ref<Plunger> plunger = DropOn(target->Self().Position() + Vec3(0, 1.4f, 0));
    ASSERT_TRUE(plunger->Head()->IsSnapped()) << id;
    EXPECT_EQ(plunger->Self().Parent(), &target->Self()) << id;
    EXPECT_LT(Length(plunger->Self().LocalPosition() - PlungerSnap::kSeat), 0.01f) << id;
    EXPECT_TRUE(plunger->Self().Get<Rigidbody>()->IsKinematic()) << id;
    EXPECT_TRUE(Pumps(*plunger)) << id;
    const Ref<cast::Gubba> unit = target.As<cast::Gubba>();
    // A crate is no Gubba, so the cast gives an empty reference and the head must have no
    // receiver; a hopper gives one on both sides.
    EXPECT_EQ(static_cast<bool>(plunger->Head()->Receiver()), static_cast<bool>(unit)) << id;
    if (unit) EXPECT_TRUE(unit->IsPlunged());

    DragOff(*plunger);
    EXPECT_FALSE(plunger->Self().Parent()) << id;
    EXPECT_FALSE(plunger->Self().Get<Rigidbody>()->IsKinematic()) << id;
    EXPECT_FALSE(Pumps(*plunger)) << id;
    EXPECT_FALSE(plunger->Head()->Receiver()) << id;
    if (unit) EXPECT_FALSE(unit->IsPlunged());
    // Both go before the next id is tried, as its target is made at the same place.
    plunger->Self().Destroy();
    target->Self().Destroy();
    RunFrames(2);
  }
}

TEST_F(PlungerTest, OnAPersonItRidesTheBoneWithoutPumpingOrAReceiver) {
  const Ref<cast::Character> slim = Factory().Create<cast::Character>("slim", {0, 0, 0}, Euler(0, 90, 0));
  RunFor(0.5f);
  const Ref<Plunger> plunger = DropOn(slim->Self().Find("Head")->Position() + Vec3(0, 0.6f, 0));
  // A person is reported by a check of its own, apart from the IsSnapped used for crates and
  // hoppers.
  ASSERT_TRUE(plunger->Head()->IsSnappedToChar());
  EXPECT_FALSE(Pumps(*plunger));
  EXPECT_FALSE(plunger->Head()->Receiver());
  EXPECT_GT(plunger->Self().Position().y, 1.6f);
}

// Deleted while it holds a hopper, it lets the hopper go as a pull would.
TEST_F(PlungerTest, ADeletedPlungerLetsItsHopperGo) {
  const Ref<cast::Gubba> hopper = Factory().Create<world::AbstractObject>("hopper", {1, 0.5f, 0}).As<cast::Gubba>();
  RunFor(0.5f);
  const Ref<Plunger> plunger = DropOn(hopper->Self().Position() + Vec3(0, 1.4f, 0));
  ASSERT_TRUE(hopper->IsPlunged());
  plunger->Self().Destroy();
  RunFrames(2);
  EXPECT_FALSE(hopper->IsPlunged());
}

}  // namespace
}  // namespace sandbox
