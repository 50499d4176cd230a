#include "blast_test.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/drag/abstract_draggable.h"

namespace cast {

namespace {

class SnapTest : public BlastTest {
 protected:
  // A held-still block; `tag` and `body` say whether charges may stick to it.
  Ref<SceneObject> Block(Vec3 position, bool tag = true, bool body = true) {
    return Make(fmt::format(R"({{{} "components": {{{} "BoxCollider": {{"size": [2, 0.4, 2]}}}}}})",
                            tag ? R"("tag": "C4Target",)" : "", body ? R"("Rigidbody": {"kinematic": true},)" : ""),
                {.Position = position});
  }
  Ref<C4Weapon> Charge(Vec3 position) { return Explosive<C4Weapon>("c4", position, true); }
  static Snap& SnapOf(const ExplosionWeapon& weapon) { return *weapon.Self().Get<Snap>(); }
  // Begins a drag of the charge as a finger would, which pulls it off.
  static void Pull(const ExplosionWeapon& weapon) { weapon.Drag()->world::AbstractDraggable::OnBeginDrag({}); }
  // A touch of the block's top, as the physics reports it to the charge.
  static Collision Touch(const ExplosionWeapon& weapon, SceneObject& block) {
    Collision touch;
    touch.This = weapon.Collider();
    touch.ThisBody = weapon.Self().Get<Rigidbody>();
    touch.Other = block.Get<Collider>();
    touch.OtherBody = block.Get<Rigidbody>();
    touch.Contacts.push_back({.Point = block.Position() + Vec3(0.3f, 0.2f, 0.3f), .Normal = {0, 1, 0}});
    return touch;
  }
};

TEST_F(SnapTest, ADroppedChargeSticksOnThePlayPlaneAndRidesItsTarget) {
  const Ref<SceneObject> block = Block({0, 1, 0});
  const Ref<C4Weapon> charge = Charge({0.4f, 2, 0.3f});
  RunFrames(30);
  ASSERT_TRUE(SnapOf(*charge).IsSnapped());
  EXPECT_EQ(charge->Self().Parent(), block);
  EXPECT_TRUE(charge->Self().Get<Rigidbody>()->IsKinematic());
  EXPECT_EQ(charge->Self().Position().z, 0);
  // Onto the first contact, which lies under the charge.
  const float x = charge->Self().Position().x;
  EXPECT_NEAR(x, 0.4f, 0.2f);
  block->SetPosition({3, 1, 0});
  RunFrames(1);
  EXPECT_NEAR(charge->Self().Position().x, x + 3, 1e-3f);
}

// A surface needs the tag and a body of its own; without either the charge falls past it as anything would.
TEST_F(SnapTest, AnUntaggedOrBodilessSurfaceIsNoTarget) {
  for (const auto& [tag, body] : {std::pair{false, true}, {true, false}}) {
    const Ref<SceneObject> block = Block({tag ? 10.0f : 20.0f, 1, 0}, tag, body);
    const Ref<C4Weapon> charge = Charge(block->Position() + Vec3(0, 1, 0));
    RunFrames(30);
    EXPECT_FALSE(SnapOf(*charge).IsSnapped()) << tag << body;
    EXPECT_FALSE(charge->Self().Parent());
  }
}

TEST_F(SnapTest, PullingOffWaitsHalfASecondBeforeItSticksAgain) {
  const Ref<SceneObject> block = Block({0, 1, 0});
  const Ref<C4Weapon> charge = Charge({0, 3, 0});
  charge->Self().Get<Rigidbody>()->SetUseGravity(false);
  RunFrames(1);
  Snap& snap = SnapOf(*charge);
  snap.CollisionEnter(Touch(*charge, *block));
  ASSERT_TRUE(snap.IsSnapped());
  Pull(*charge);
  EXPECT_FALSE(charge->Self().Parent());
  EXPECT_FALSE(charge->Self().Get<Rigidbody>()->IsKinematic());
  snap.CollisionEnter(Touch(*charge, *block));
  EXPECT_FALSE(charge->Self().Parent());
  RunFor(0.3f);
  // A second pull while the first restore waits: two restores are due, at 0.5 s and at 0.8 s.
  Pull(*charge);
  RunFor(0.3f);
  ASSERT_FALSE(snap.IsSnapped());
  snap.CollisionEnter(Touch(*charge, *block));
  ASSERT_TRUE(snap.IsSnapped());
  // The older restore must not undo the new snap.
  RunFor(0.6f);
  EXPECT_TRUE(snap.IsSnapped());
  EXPECT_EQ(charge->Self().Parent(), block);
}

TEST_F(SnapTest, AChargeOnAnArmFollowsItsBone) {
  const Ref<Character> person = Spawn("slim");
  RunFrames(10);
  const Ref<CharacterPart> arm = PartNamed(*person, "ForearmL");
  const Ref<C4Weapon> charge = Charge({0, 8, 0});
  charge->Self().Get<Rigidbody>()->SetUseGravity(false);
  RunFrames(1);
  Collision touch;
  touch.This = charge->Collider();
  touch.ThisBody = charge->Self().Get<Rigidbody>();
  touch.Other = arm->PartCollider();
  touch.OtherBody = arm->Body();
  touch.Contacts.push_back({.Point = arm->Self().Position(), .Normal = {-1, 0, 0}});
  SnapOf(*charge).CollisionEnter(touch);
  ASSERT_TRUE(SnapOf(*charge).IsSnappedToChar());
  const Ref<SceneObject> bone = person->RagdollRig().MuscleAt(arm->MuscleIndex()).Target;
  EXPECT_EQ(charge->Self().Parent(), bone);
  const Vec3 local = charge->Self().LocalPosition();
  person->Locomotion().Stun(1, world::StunType::Default);
  RunFrames(20);
  EXPECT_NEAR(Distance(charge->Self().LocalPosition(), local), 0, 1e-4f);
  EXPECT_NEAR(Distance(charge->Self().Position(), bone->ToWorld(local)), 0, 1e-3f);
  // And it goes off there, taking the person with it.
  charge->StartTimer(1);
  RunFrames(33);
  EXPECT_TRUE(person->Health().IsDead());
}

}  // namespace

}  // namespace cast
