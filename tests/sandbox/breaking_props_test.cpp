/*
 * Makes props by id through the sandbox's factory, then shoots, throws, drops and drags them in
 * simulated time to see how they break, hold on and let go. BreakingProps lays the floor and looks
 * objects up in the repository, because a broken wall is gone and its pieces are new objects.
 * PlungerTest builds on it with a drop onto a target and a drag off it. Between an action and its
 * check the tests run frames, since contacts, snaps and destruction take effect only as the world
 * advances. Drags start from the screen position of the part they grab.
 */
#include <fmt/format.h>

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox/objects/brick_wall.h"
#include "sandbox/objects/plunger.h"
#include "sandbox/objects/sandbox_door.h"
#include "sandbox/objects/socket.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "world/repository/factory.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {
namespace {

// The shipped props, made by id in the sandbox's scope on the yard's floor.
class BreakingProps : public SandboxScopeTest {
 protected:
  // The box is 1 high and centred at -0.5, so its top is at height 0 and props created there stand
  // on it.
  BreakingProps() { Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})"); }

  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  // The objects of the repository with that factory id.
  std::vector<Ref<world::AbstractObject>> Named(std::string_view id) {
    std::vector<Ref<world::AbstractObject>> found;
    for (const Ref<world::AbstractObject>& object : scope->Get<world::ISandboxRepository>().AbstractObjects()) {
      // An object already marked for destruction may still be listed, and counting it would find a
      // broken prop beside its replacement; an empty reference is skipped before it is used.
      if (object && object->NameKey() == id && !object->Self().IsDoomed()) found.push_back(object);
    }
    return found;
  }
  int EffectsOut(std::string_view name) {
    // The count is on the concrete factory and not on its interface. The cast is to a reference,
    // so a different factory in the scope would throw here and not give a false zero.
    return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()).CountOut(name);
  }
  // Builds a shot as a ray would deliver it, with the collider's centre as the point struck and
  // the surface facing -z.
  static world::DamageArgs Shot(float amount, Collider& collider) {
    RaycastHit hit{.Collider = &collider, .Point = collider.Self().Position(), .Normal = {0, 0, -1}};
    return world::DamageArgs(amount, {}, hit.Point, world::HitType::RayCast, hit, hit.Normal);
  }
};

TEST_F(BreakingProps, AShotWallBreaksOnceIntoItsNumberedPiecesWhereTheyStood) {
  const Ref<BrickWall> wall = Factory().Create<world::AbstractObject>("wall", {2, 0, 0}).As<BrickWall>();
  ASSERT_TRUE(wall);
  RunFrames(2);
  std::vector<Vec3> places;
  // The places are noted now, because the wall and its children no longer exist when the pieces
  // are checked.
  for (int k = 1; k <= 4; ++k) places.push_back(wall->Self().Find(fmt::format("Piece{}", k))->Position());
  // Shots at a brick wear the wall down; the last two land in one frame, and each would be the end of it.
  Ref<world::IDamagable> brick = wall->Self().Find("Block1")->Get<world::IDamagable>();
  Collider& collider = *wall->Self().Find("Block1")->Get<Collider>();
  world::DamageArgs first = Shot(100, collider);
  brick->GetDamage(first);
  EXPECT_FALSE(wall->IsBroken());
  // The wall survives 100 and falls at 200, so the second shot breaks it and the third strikes a
  // wall already broken but not yet removed. Breaking again there would make every piece twice.
  world::DamageArgs second = Shot(100, collider), third = Shot(100, collider);
  brick->GetDamage(second);
  brick->GetDamage(third);
  EXPECT_TRUE(wall->IsBroken());
  RunFrames(2);
  // The reference turns empty once the object is destroyed, which takes the frames just run.
  EXPECT_FALSE(wall);
  for (int k = 1; k <= 4; ++k) {
    const std::vector<Ref<world::AbstractObject>> pieces = Named(fmt::format("piece{}", k));
    // Exactly one of each: two would mean the wall broke twice. The check also guards the read of
    // the first entry below.
    ASSERT_EQ(pieces.size(), 1u) << k;
    EXPECT_LT(Length(pieces[0]->Self().Position() - places[k - 1]), 0.05f) << k;
  }
  EXPECT_EQ(EffectsOut("BrickBurst"), 3);
  RunFor(2);
  EXPECT_EQ(EffectsOut("BrickBurst"), 0);
}

TEST_F(BreakingProps, AWallStopsShotsAndTakesOnlyAKnockHarderThanItsLimit) {
  const Ref<BrickWall> wall = Factory().Create<world::AbstractObject>("wall", {2, 0, 0}).As<BrickWall>();
  RunFrames(2);
  EXPECT_EQ(wall->Self().Find("Block3")->Get<world::IDamagable>()->HitScanBlocking(), world::HitScanBlocking::Strong);
  // A crate thrown gently leaves it whole; one thrown hard knocks it down.
  for (const auto& [speed, breaks] : {std::pair{8.0f, false}, std::pair{30.0f, true}}) {
    const Ref<world::AbstractObject> crate = Factory().Create<world::AbstractObject>("crate", {-0.5f, 1.2f, 0});
    crate->Self().Get<Rigidbody>()->SetVelocity({speed, 0, 0});
    RunFor(0.4f);
    // A wall that fell may already be gone, so the reference is tested before the wall is asked.
    EXPECT_EQ(!wall || wall->IsBroken(), breaks) << speed;
    // Removed so that it does not lie in the way of the next throw.
    if (crate) crate->Self().Destroy();
  }
}

TEST_F(BreakingProps, AVaseShattersOnAHardKnockButNotWhenSetDown) {
  for (const auto& [height, shatters] : {std::pair{0.02f, false}, std::pair{2.5f, true}}) {
    const Ref<world::AbstractObject> vase = Factory().Create<world::AbstractObject>("vase", {4, height, 0});
    RunFor(1.2f);
    // Either sign will do: the vase may have left the world already, or be dead and still on its
    // way out.
    EXPECT_EQ(!vase || vase->Health().IsDead(), shatters) << height;
    if (vase) vase->Self().Destroy();
    RunFrames(1);
  }
  RunFor(2);
  EXPECT_EQ(EffectsOut("Shards"), 0);
}

TEST_F(BreakingProps, ADraggedDoorCarriesItsPanelStillAndLetGoItSwingsAgain) {
  const Ref<SandBoxDoor> door = Factory().Create<world::AbstractObject>("door", {0, 0, 0}).As<SandBoxDoor>();
  RunFor(0.5f);
  ASSERT_TRUE(door->IsHung());
  const Ref<SceneObject> panel = door->Self().Find("Panel");
  const Ref<HingeJoint> hinge = panel->Get<HingeJoint>();
  // The grip is on a post of the frame, so the drag moves the door as a whole and not its panel.
  const Vec2 post = OnScreen(door->Self().Find("PostR")->Position());
  Touch(0, TouchPhase::Began, post);
  // Eight steps of 12 pixels make 96, the point where the finger is lifted below, so letting go
  // adds no jump of its own.
  for (int i = 1; i <= 8; ++i) Touch(0, TouchPhase::Moved, post + Vec2(12.0f * i, 0));
  EXPECT_FALSE(door->IsHung());
  ASSERT_TRUE(hinge->Limits());
  // Equal limits leave the hinge a single angle, and that is what holds the panel still during the
  // drag.
  EXPECT_EQ(hinge->Limits()->Min, hinge->Limits()->Max);
  // Carried along with the frame, neither left behind nor swinging.
  EXPECT_GT(door->Self().Position().x, 0.2f);
  EXPECT_LT(Length(panel->Position() - door->Self().ToWorld({0, 1.1f, 0})), 0.05f);
  Touch(0, TouchPhase::Ended, post + Vec2(96, 0));
  EXPECT_TRUE(door->IsHung());
  EXPECT_EQ(hinge->Limits()->Min, -100);
  EXPECT_EQ(hinge->Limits()->Max, 100);
  // Let go while moving, the frame slides to a stop and the panel may swing open, but it stays on its hinge.
  RunFor(1);
  // The point at x = -0.49 lies on the hinge line in both the panel's space and the door's, so the
  // two must coincide whatever angle the panel has swung to.
  EXPECT_LT(Length(panel->ToWorld({-0.49f, 0, 0}) - door->Self().ToWorld({-0.49f, 1.1f, 0})), 0.05f);
}

TEST_F(BreakingProps, ASocketTakesTheFirstPieceThatComesAndNoOtherEvenOnceItIsOut) {
  const Ref<world::AbstractObject> pedestal = Factory().Create<world::AbstractObject>("socket", {0, 0, 0});
  RunFor(0.3f);
  const Ref<Socket> socket = pedestal->Self().Find("Slot")->Get<Socket>();
  const Vec3 slot = socket->Self().Position();
  const Ref<Soketable> first =
      Factory().Create<world::AbstractObject>("socket_piece", slot + Vec3(0, 0.6f, 0))->Self().Get<Soketable>();
  RunFor(0.6f);
  ASSERT_TRUE(first->IsSnapped());
  EXPECT_EQ(socket->CurrentSocketable(), first);
  EXPECT_LT(Length(first->Self().Position() - slot), 0.01f);
  // It stays in its slot as time goes on, and when the socket is knocked about.
  RunFor(1);
  EXPECT_LT(Length(first->Self().Position() - slot), 0.01f);
  pedestal->Self().Get<Rigidbody>()->SetVelocity({3, 2, 0});
  RunFor(1);
  // Measured from where the socket is now and not from the stored slot, because the knock has
  // moved the pedestal.
  EXPECT_LT(Length(first->Self().Position() - socket->Self().Position()), 0.02f);

  // Dragged out, it is loose again, but the socket keeps it as its own.
  const Vec2 at = OnScreen(first->Self().Position());
  Touch(0, TouchPhase::Began, at);
  for (int i = 1; i <= 6; ++i) Touch(0, TouchPhase::Moved, at + Vec2(0, 25.0f * i));
  EXPECT_FALSE(first->IsSnapped());
  // The joint is what held the piece in the slot; left on after the drag, it would still tie the
  // piece to the socket.
  EXPECT_FALSE(first->Self().Get<FixedJoint>());
  Touch(0, TouchPhase::Ended, at + Vec2(0, 150));
  first->Self().SetPosition(slot + Vec3(3, 0, 0));
  const Ref<Soketable> second =
      Factory().Create<world::AbstractObject>("socket_piece", slot + Vec3(0, 0.6f, 0))->Self().Get<Soketable>();
  RunFor(0.6f);
  EXPECT_FALSE(second->IsSnapped());
}

// Plungers dropped cup first on the shipped targets, on the yard's floor.
class PlungerTest : public BreakingProps {
 protected:
  // The second that runs here covers both the fall and the snap, so the plunger comes back already
  // attached if it is going to be.
  Ref<Plunger> DropOn(Vec3 above) {
    const Ref<Plunger> plunger = Factory().Create<world::AbstractObject>("plunger", above).As<Plunger>();
    RunFor(1);
    return plunger;
  }
  static bool Pumps(const Plunger& plunger) { return plunger.Self().Get<Animator>()->IsInState(AnimatorId("Pumping")); }
  // A finger's drag from the plunger's stick, which pulls it off what it holds.
  void DragOff(const Plunger& plunger) {
    const Vec2 at = OnScreen(plunger.Self().ToWorld({0, 0.5f, 0}));
    Touch(0, TouchPhase::Began, at);
    // Six steps of 25 pixels each way reach 150, where the touch also ends.
    for (int i = 1; i <= 6; ++i) Touch(0, TouchPhase::Moved, at + Vec2(25.0f * i, 25.0f * i));
    Touch(0, TouchPhase::Ended, at + Vec2(150, 150));
  }
};

TEST_F(PlungerTest, OnACrateOrAHopperItSitsOnTopPumpsAndTellsAUnitUntilPulledOff) {
  // The crate is a plain prop and the hopper is also a unit, so the two together cover a hold with
  // and without someone to tell.
  for (const char* id : {"crate", "hopper"}) {
    const Ref<world::AbstractObject> target = Factory().Create<world::AbstractObject>(id, {1, 0.5f, 0});
    RunFor(0.5f);
    const Ref<Plunger> plunger = DropOn(target->Self().Position() + Vec3(0, 1.4f, 0));
    ASSERT_TRUE(plunger->Head()->IsSnapped()) << id;
    // Being a child of its target is what makes the plunger follow it; the kinematic body checked
    // below keeps physics from pulling it off its seat meanwhile.
    EXPECT_EQ(plunger->Self().Parent(), &target->Self()) << id;
    EXPECT_LT(Length(plunger->Self().LocalPosition() - PlungerSnap::kSeat), 0.01f) << id;
    EXPECT_TRUE(plunger->Self().Get<Rigidbody>()->IsKinematic()) << id;
    EXPECT_TRUE(Pumps(*plunger)) << id;
    // The conversion gives an empty reference for the crate, so the next check asks for a receiver
    // exactly when the target is a unit.
    const Ref<cast::Gubba> unit = target.As<cast::Gubba>();
    EXPECT_EQ(static_cast<bool>(plunger->Head()->Receiver()), static_cast<bool>(unit)) << id;
    if (unit) EXPECT_TRUE(unit->IsPlunged());

    DragOff(*plunger);
    // Each thing the snap set has to be undone: the parent, the kinematic body, the pumping and
    // the receiver. A body left kinematic would hang in the air.
    EXPECT_FALSE(plunger->Self().Parent()) << id;
    EXPECT_FALSE(plunger->Self().Get<Rigidbody>()->IsKinematic()) << id;
    EXPECT_FALSE(Pumps(*plunger)) << id;
    EXPECT_FALSE(plunger->Head()->Receiver()) << id;
    if (unit) EXPECT_FALSE(unit->IsPlunged());
    // Both targets are created at the same place, so the first pair has to be gone before the next
    // is made; the two frames let the destruction finish.
    plunger->Self().Destroy();
    target->Self().Destroy();
    RunFrames(2);
  }
}

TEST_F(PlungerTest, OnAPersonItRidesTheBoneWithoutPumpingOrAReceiver) {
  const Ref<cast::Character> slim = Factory().Create<cast::Character>("slim", {0, 0, 0}, Euler(0, 90, 0));
  RunFor(0.5f);
  const Ref<Plunger> plunger = DropOn(slim->Self().Find("Head")->Position() + Vec3(0, 0.6f, 0));
  ASSERT_TRUE(plunger->Head()->IsSnappedToChar());
  EXPECT_FALSE(Pumps(*plunger));
  EXPECT_FALSE(plunger->Head()->Receiver());
  // Still above 1.6 after the drop, so it sits at the head and has not slid down to the floor.
  EXPECT_GT(plunger->Self().Position().y, 1.6f);
}

// Deleted while it holds a hopper, it lets the hopper go as a pull would.
TEST_F(PlungerTest, ADeletedPlungerLetsItsHopperGo) {
  const Ref<cast::Gubba> hopper = Factory().Create<world::AbstractObject>("hopper", {1, 0.5f, 0}).As<cast::Gubba>();
  RunFor(0.5f);
  const Ref<Plunger> plunger = DropOn(hopper->Self().Position() + Vec3(0, 1.4f, 0));
  ASSERT_TRUE(hopper->IsPlunged());
  // No drag happens here, so the hopper can learn of its release only through the plunger's own
  // removal; otherwise it would stay plunged by an object that no longer exists.
  plunger->Self().Destroy();
  RunFrames(2);
  EXPECT_FALSE(hopper->IsPlunged());
}

}  // namespace
}  // namespace sandbox
