/*
 * Checks when a hard contact hurts a person. Most cases send a HitObject hit straight to the
 * chest, with a collider of a chosen layer as its sender, so layer, timing and the puppet's state
 * can be varied without a real collision; the fall in the first test is left to the physics.
 */
#include "character_test.h"
#include "characters/damage/blast_handlers.h"
#include "engine/physics/collider.h"

namespace cast {

namespace {

class KnockTest : public CharacterTest {
 protected:
  // A knock on the chest from `other`, as the part sends it when a contact is hard enough.
  static void Knock(Character& person, Ref<Collider> other) {
    CharacterPart& chest = *PartNamed(person, "Chest");
    world::DamageArgs args(10, other, chest.Self().Position(), world::HitType::HitObject, {}, {-1, 0, 0});
    chest.GetDamage(args);
  }
  // Stands 30 units away from the people, so it touches nobody: it serves as the sender of a
  // knock, and its layer is what counts.
  Ref<Collider> Thing(std::string_view layer) {
    return Make(fmt::format(R"({{"layer": "{}", "components": {{"BoxCollider": {{}}}}}})", layer),
                {.Position = Vec3(30, 1, 0)})
        ->Get<Collider>();
  }
};

TEST_F(KnockTest, AHardFallHurtsAndWalkingAndGettingUpDoNot) {
  const Ref<Character> walker = Spawn("slim");
  walker->Locomotion().Move(true);
  RunFor(3);
  EXPECT_EQ(walker->Health().CurrentHealth(), 100);
  walker->Locomotion().Move(false);
  // Knocked loose where it stands, it lies down and gets up again.
  walker->SetPuppetState(RagdollState::Unpinned);
  RunFor(0.5f);
  // Being knocked loose may itself cost health, so the later check compares with this value and
  // not with 100.
  const float lying = walker->Health().CurrentHealth();
  walker->SetPuppetState(RagdollState::Puppet);
  // Waits at most 120 frames for the puppet to start rising, since the knock below has to arrive
  // in that state.
  for (int frame = 0; frame < 120 && walker->RagdollRig().State().Value() != PuppetState::GetUp; ++frame) RunFrames(1);
  ASSERT_EQ(walker->RagdollRig().State().Value(), PuppetState::GetUp);
  // Even a hard knock does nothing while it rises.
  Knock(*walker, Thing("Default"));
  RunFor(4);
  EXPECT_EQ(walker->State(), RagdollState::Puppet);
  EXPECT_EQ(walker->Health().CurrentHealth(), lying);

  const Ref<Character> faller = Spawn("slim", {6, 0, 0});
  RunFrames(5);
  faller->RagdollRig().Teleport({6, 9, 0}, faller->Self().Rotation());
  faller->SetPuppetState(RagdollState::Unpinned);
  RunFor(2);
  EXPECT_LT(faller->Health().CurrentHealth(), 100);
}

TEST_F(KnockTest, OneKnockInHalfASecondAndNoneFromBodiesOrThrownWeapons) {
  const Ref<Character> person = Spawn("slim");
  RunFrames(5);
  const Ref<Collider> crate = Thing("Default");
  Knock(*person, Thing("Ragdoll"));
  Knock(*person, Thing("Weapon"));
  EXPECT_EQ(person->Health().CurrentHealth(), 100);
  // The ignored ones started no cool-down.
  Knock(*person, crate);
  const float once = person->Health().CurrentHealth();
  EXPECT_NEAR(once, 90, 1e-3f);
  RunFor(0.3f);
  Knock(*person, crate);
  EXPECT_EQ(person->Health().CurrentHealth(), once);
  // A full cool-down is waited after the ignored knock, so the next one is due however the 0.3
  // seconds before are counted.
  RunFor(kHitObjectCoolDown);
  Knock(*person, crate);
  EXPECT_NEAR(person->Health().CurrentHealth(), 80, 1e-3f);
}

// The same ten points cost a slim person only a tenth of its health; here they kill and take off
// every part that can come off.
TEST_F(KnockTest, AFrailPersonLosesEveryLimbToOneKnock) {
  const Ref<Character> person = Spawn("frail");
  RunFrames(5);
  Knock(*person, Thing("Default"));
  EXPECT_TRUE(person->Health().IsDead());
  EXPECT_TRUE(person->DamageHandler().DisconnectableParts().empty());
  EXPECT_TRUE(PartNamed(*person, "ThighR")->Disconnected);
}

}  // namespace

}  // namespace cast
