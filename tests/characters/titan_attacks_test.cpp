/*
 * Drives a titan's attacks by hand instead of through its mind's own choice. A test spawns
 * characters from templates, picks one attack out of the titan's controller by its C++ type and
 * calls Attack with a target. Where the attack strikes on a clip's key, the test then passes
 * OnAnimEvent a strike event, after Attack and not before it. Results are read from health, the
 * Landed count, particle systems and animator values.
 */
#include "characters/titan/titan_attacks.h"

#include <gtest/gtest.h>

#include "characters/monster/monster_character_controller.h"
#include "characters/titan/attachment_manager.h"
#include "characters/titan/titan_character.h"
#include "characters/titan/titan_jump.h"
#include "characters/titan/titan_weapon_attacks.h"
#include "combat/weapons/hit_scan_weapon.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;

class TitanAttacks : public sandbox::SandboxScopeTest {
 protected:
  TitanAttacks() {
    // The floor is 1 thick and centred at y -0.5, so its top lies at y 0, where characters are
    // spawned.
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 6]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  // Yaw 90 faces +x and -90 faces -x. Two frames have already run when this returns, so a test
  // that times something from the spawn must count them in.
  Ref<Character> Spawn(std::string_view id, Vec3 at, float yaw) {
    const Ref<Character> made =
        scope->Get<world::IMainFactory>().Create<Character>(std::string(id), at, Euler(0, yaw, 0));
    made->EnableColliders();
    RunFrames(2);
    return made;
  }
  // The cast is to a reference, so a character with another kind of controller throws
  // std::bad_cast here instead of giving null.
  static MonsterCharacterController& Mind(Character& character) {
    return dynamic_cast<MonsterCharacterController&>(character.Locomotion());
  }
  // Returns the first attack in the controller's list that is an A or derives from it, so asking
  // for a base type picks whichever such attack is listed first.
  template <class A>
  static A& AttackOf(Character& character) {
    for (const auto& attack : Mind(character).Attacks()) {
      if (auto* found = dynamic_cast<A*>(attack.get())) return *found;
    }
    throw std::runtime_error("no such attack");
  }
  static BTreeTarget TargetOf(Character& character) {
    BTreeTarget target(&character.Body(), &character.Self(), &character.Health(), &character);
    target.IsCharacter = true;
    // HasAny tests for one flag among several, so a titan that has also taken on another team's
    // flag still counts as a titan.
    target.IsTitan = HasAny(character.CharacterTeam, TeamTypes::Titan);
    return target;
  }
  // A strike key at a point, as a clip's event would give it.
  MeleeEventObject StrikeAt(Vec3 at) {
    const Ref<SceneObject> bone = SandboxScopeTest::Make("{}", {.Position = at});
    return MeleeEventObject(bone, MeleeEventInfo{"RightHand"});
  }
};

TEST_F(TitanAttacks, APunchTakesTwiceItsDamageFromAPersonAndOnceFromATitan) {
  const Ref<Character> titan = Spawn("titan_speaker", {0, 0, 0}, 90);
  const Ref<Character> bob = Spawn("slim", {1.6f, 0, 0}, -90);
  const Ref<Character> other = Spawn("titan", {-2.2f, 0, 0}, 90);
  TitanAttack& punch = AttackOf<TitanAttack>(*titan);
  punch.Attack(TargetOf(*bob));
  punch.OnAnimEvent(StrikeAt(bob->Body().Position() + Vec3(-0.35f, 1.0f, 0)));
  // Slim starts with 100 points, so 50 taken twice leaves exactly 0, while a single count would
  // leave 50.
  EXPECT_FLOAT_EQ(bob->Health().CurrentHealth(), 0) << "a blow of 50 counts double on a person";
  const int landed = punch.Landed();
  EXPECT_GT(landed, 0);
  const float before = other->Health().CurrentHealth();
  // The titan still faces +x, so taking 0.7 of its forward from the chest point moves the strike
  // below from x -1.85 to x -2.55 when the other titan stands at -2.2.
  punch.Attack(TargetOf(*other));
  // Behind the puncher's facing, so the box is set at the other titan's chest by hand.
  punch.OnAnimEvent(StrikeAt(other->Body().Position() + Vec3(0.35f, 1.6f, 0) - titan->Body().Forward() * 0.7f));
  EXPECT_FLOAT_EQ(before - other->Health().CurrentHealth(), 50) << "and once on a titan";
  EXPECT_EQ(titan->Health().CurrentHealth(), titan->Health().MaxHealth()) << "its own blow passes it by";
  EXPECT_GT(punch.Landed(), landed) << "the second blow is counted too";
}

// A ground unit's box stops every shot but a monster's blow and a titan's chest laser, which reach its head.
TEST_F(TitanAttacks, TheChestLaserThatStopsAtAUnitsBoxHurtsItsHead) {
  const Ref<Character> titan = Spawn("titan_speaker", {0, 0, 0}, 90);
  const Ref<Gubba> hopper =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("hopper", {3, 0.5f, 0}).As<Gubba>();
  ASSERT_TRUE(hopper);
  // Switched on, it puts its head out: the only part of it that can be hurt.
  hopper->TreeState(true);
  RunFor(1.5f);
  ASSERT_TRUE(hopper->Head().HeadIsShown());
  Ref<Collider> box;
  for (const Ref<Collider>& collider : hopper->Self().GetAllInChildren<Collider>()) {
    if (!collider->IsTrigger() && collider != hopper->Head().Collider()) box = collider;
  }
  ASSERT_TRUE(box);
  LaserFromBodyAttack& laser = AttackOf<LaserFromBodyAttack>(*titan);
  // Both calls send the same 30 points, with the same laser weapon as sender and the same hit on
  // the box. Only the custom data differs, so the head's loss of health can be put down to the
  // attack object passed there.
  const auto beam = [&](Ref<Object> custom) {
    const RaycastHit hit{box, box->AttachedRigidbody(), box->Self().Position(), {-1, 0, 0}, 2};
    world::DamageArgs args(30, laser.Laser(), hit.Point, world::HitType::Laser, hit, hit.Normal,
                           world::DamageType::Default, custom);
    hopper->GetDamage(args);
  };
  const world::IHealth& health = hopper->Head().Health();
  const float before = health.CurrentHealth();
  beam(nullptr);
  EXPECT_EQ(health.CurrentHealth(), before) << "another shot on the box is shrugged off";
  beam(&laser);
  EXPECT_LT(health.CurrentHealth(), before);
}

TEST_F(TitanAttacks, TheLaserFiresOnceSevenTenthsOfASecondAfterTheStrikeWhereverTheTargetIsThen) {
  const Ref<Character> titan = Spawn("titan_speaker", {0, 0, 0}, 90);
  const Ref<Character> bob = Spawn("slim", {4, 0, 0}, -90);
  LaserFromBodyAttack& laser = AttackOf<LaserFromBodyAttack>(*titan);
  ASSERT_TRUE(laser.Laser());
  EXPECT_TRUE(laser.Laser()->Self().IsUnder(titan->Self())) << "mounted on the chest";
  laser.Attack(TargetOf(*bob));
  laser.OnAnimEvent(StrikeAt(titan->Body().Position()));
  // 0.6 seconds stops short of the 0.7 second charge, and 0.25 more makes 0.85, past it. The
  // margins allow for the frame on which the beam falls.
  RunFor(0.6f);
  EXPECT_EQ(bob->Health().CurrentHealth(), 100) << "still charging";
  EXPECT_EQ(laser.Landed(), 0);
  RunFor(0.25f);
  const float hurt = bob->Health().CurrentHealth();
  EXPECT_LT(hurt, 100);
  EXPECT_GT(laser.Landed(), 0) << "the beam reached the mannequin";
  const int landed = laser.Landed();
  RunFor(1);
  EXPECT_EQ(bob->Health().CurrentHealth(), hurt) << "one beam a strike";
  EXPECT_EQ(laser.Landed(), landed);
}

TEST_F(TitanAttacks, OnlyTheLoudspeakersStillOnBlastAndWithNoneTheBlastIsNeverChosen) {
  const Ref<TitanCharacter> titan = Spawn("titan_speaker", {0, 0, 0}, 90).As<TitanCharacter>();
  const Ref<Character> bob = Spawn("slim", {3, 0, 0}, -90);
  TitanSoundStunAttack& blast = AttackOf<TitanSoundStunAttack>(*titan);
  CharacterAttachmentGroup& speakers = *titan->Attachments().Group("Speakers");
  const auto wave = [&](std::string_view id) { return titan->GetWeaponById(id)->Particle; };
  // Two of the three horns knocked off, a frame apart.
  for (int piece = 0; piece < 2; ++piece) {
    // 150 points is the price of one piece, and a group that has just dropped one refuses damage
    // until the next frame. Without the frame run after each blow the second horn would stay on.
    speakers.OnTriggerGetDamage({150, {}, {}, world::HitType::Explosion, {}, {1, 0, 0}});
    RunFrames(1);
  }
  ASSERT_TRUE(blast.CanBeSelected());
  blast.Attack(TargetOf(*bob));
  blast.OnAnimEvent(StrikeAt(titan->Body().Position()));
  RunFrames(1);
  EXPECT_TRUE(blast.IsBlasting());
  EXPECT_TRUE(wave("HeadSpeaker")->IsPlaying());
  EXPECT_FALSE(wave("RightSpeaker")->IsPlaying());
  EXPECT_FALSE(wave("LeftSpeaker")->IsPlaying());
  blast.End();
  RunFrames(2);
  EXPECT_FALSE(wave("HeadSpeaker")->IsPlaying()) << "the blast ends with the attack";

  // A second blast has to be playing before the last horn goes; otherwise the silence afterwards
  // would not show that the loss stopped it. This time End is not called.
  blast.Attack(TargetOf(*bob));
  blast.OnAnimEvent(StrikeAt(titan->Body().Position()));
  RunFrames(1);
  ASSERT_TRUE(wave("HeadSpeaker")->IsPlaying());
  speakers.OnTriggerGetDamage({150, {}, {}, world::HitType::Explosion, {}, {1, 0, 0}});
  RunFrames(2);
  EXPECT_FALSE(wave("HeadSpeaker")->IsPlaying()) << "losing the last horn ends the blast at once";
  EXPECT_FALSE(blast.CanBeSelected());
}

TEST_F(TitanAttacks, TheBackWeaponsSwingHarderAtATitanThenFoldAndEndTheAttack) {
  const Ref<TitanCharacter> titan = Spawn("titan_speaker", {0, 0, 0}, 90).As<TitanCharacter>();
  const Ref<Character> other = Spawn("titan", {3, 0, 0}, -90);
  const Ref<Character> bob = Spawn("slim", {-3, 0, 0}, 90);
  TitanGlimboBackWeaponAttack& back = AttackOf<TitanGlimboBackWeaponAttack>(*titan);
  const Ref<engine::Animator> arm =
      titan->GetWeaponById("FirstBackWeapon")->WeaponGO->GetInChildren<engine::Animator>();
  const AnimatorId swing{"Attack"};
  // The swing value is set inside Attack itself, so it is read with no frame run between: 2 for a
  // titan, 1 for a person.
  back.Attack(TargetOf(*other));
  EXPECT_EQ(arm->GetInt(swing), 2);
  RunFrames(25);
  EXPECT_EQ(arm->GetInt(swing), 0) << "folded after the third cast";
  back.Attack(TargetOf(*bob));
  EXPECT_EQ(arm->GetInt(swing), 1);
  EXPECT_TRUE(back.CanBeSelected());
  titan->Attachments().Group("Back")->OnTriggerGetDamage({150, {}, {}, world::HitType::Explosion, {}, {1, 0, 0}});
  EXPECT_FALSE(back.CanBeSelected()) << "the first club went with its plate";
}

TEST_F(TitanAttacks, TheGunAttackNeedsATitanWithAGunInItsSlot) {
  const std::string path = "test/gunner";
  // The template gives a plain monster the gun attack meant for a titan's slot, so the attack
  // object exists on a character that has no slots to look in.
  Write(path, R"({"extends": "characters/monsters/monster", "components": {"CustomCharacterController": {
                   "_monsterAttacksData": [{"type": "WeaponAttackData", "WeaponId": "TitanRifle"}]}}})");
  const Ref<Character> monster =
      scope->Get<world::ICharacterFactory>().Create(Template(path), {-4, 0, 0}, Euler(0, 90, 0), "gunner");
  RunFrames(2);
  const Ref<Character> bob = Spawn("slim", {-2, 0, 0}, -90);
  WeaponAttack& refused = AttackOf<WeaponAttack>(*monster);
  EXPECT_FALSE(refused.CanBeSelected()) << "a monster that is no titan has no slots";
  refused.Attack(TargetOf(*bob));

  const Ref<Character> titan = Spawn("titan", {3, 0, 0}, -90);
  WeaponAttack& aimed = AttackOf<WeaponAttack>(*titan);
  EXPECT_FALSE(aimed.CanBeSelected()) << "not before its rifle comes";
  // The rifle is handed over about a second after the titan appears. Spawn has run only two frames
  // by the check above, and 1.2 seconds takes it past that.
  RunFor(1.2f);
  EXPECT_TRUE(aimed.CanBeSelected());
}

TEST_F(TitanAttacks, TheJetsBurnOnlyWhileTheTitanIsInTheAir) {
  const Ref<TitanCharacter> titan = Spawn("titan", {0, 0, 0}, 90).As<TitanCharacter>();
  const auto active = [](const std::vector<Ref<ParticleSystem>>& jets) {
    return std::ranges::all_of(jets, [](const Ref<ParticleSystem>& jet) { return jet->Self().IsActive(); });
  };
  // SwitchJet is called directly, so no jump is needed. The swap between the two lists is complete
  // as soon as the call returns.
  TitanJumpAvoidObstacle::SwitchJet(true, *titan);
  EXPECT_TRUE(active(titan->JetOn()));
  EXPECT_FALSE(std::ranges::any_of(titan->JetOff(), [](const auto& jet) { return jet->Self().IsActive(); }));
  TitanJumpAvoidObstacle::SwitchJet(false, *titan);
  EXPECT_TRUE(active(titan->JetOff()));
  EXPECT_FALSE(std::ranges::any_of(titan->JetOn(), [](const auto& jet) { return jet->Self().IsActive(); }));
}

}  // namespace
}  // namespace cast
