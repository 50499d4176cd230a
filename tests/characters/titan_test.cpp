/*
 * Checks a titan's armour, weapon slots and rifle. Most tests send blows straight to a named group
 * of armour pieces, which adds up points until 150 are reached, drops one piece, starts again from
 * zero and then refuses damage until the next frame. That is why frames are run between blows.
 * Losing a piece can switch off a weapon slot, and losing the last piece of the head kills.
 */
#include <gtest/gtest.h>

#include "characters/infection/character_infected.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "characters/titan/attachment_manager.h"
#include "characters/titan/character_attachment.h"
#include "characters/titan/titan_character.h"
#include "combat/weapon.h"
#include "combat/weapons/anti_parasite_weapon.h"
#include "engine/physics/collider.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/zorbin_parasite.h"
#include "world/damage/melee_custom_data.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;
using world::DamageArgs;
using world::HitType;

class Titan : public sandbox::SandboxScopeTest {
 protected:
  Titan() {
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 4]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
    titan =
        scope->Get<world::IMainFactory>().Create<Character>("titan", {0, 0, 0}, Euler(0, 90, 0)).As<TitanCharacter>();
    RunFrames(2);
  }

  CharacterAttachmentGroup& Group(std::string_view name) { return *titan->Attachments().Group(name); }
  // A blow of `amount` that reaches the group through its volume, pushing along +x.
  static DamageArgs Blow(float amount, Ref<Object> sender = {}) {
    // Hit data is left empty, so the blow carries no collider; the normal is the direction in
    // which a dropped piece is thrown.
    return {amount, sender, {}, HitType::Explosion, {}, {1, 0, 0}};
  }
  void Hit(std::string_view group, float amount, Ref<Object> sender = {}) {
    Group(group).OnTriggerGetDamage(Blow(amount, sender));
  }
  Ref<CharacterAttachment> Piece(std::string_view path) { return titan->Self().Find(path)->Get<CharacterAttachment>(); }

  Ref<TitanCharacter> titan;
};

TEST_F(Titan, EveryHundredAndFiftyPointsKnockOneNextPieceOffAndAFrameTakesNoMore) {
  CharacterAttachmentGroup& chest = Group("Chest");
  const Ref<CharacterAttachment> plate = Piece("Ragdoll/Chest/ChestPlate");
  EXPECT_FLOAT_EQ(chest.Health().MaxHealth(), 400) << "150 a piece, and 100 more";
  // With two pieces the group has 2 x 150 + 100 = 400 points. A hit of all 400 would pay for both,
  // yet one drops and the 250 left over are discarded.
  Hit("Chest", 400);
  EXPECT_EQ(chest.PiecesLeft(), 1u) << "one piece at most a hit";
  EXPECT_FLOAT_EQ(chest.AccumulatedDamage, 0);
  EXPECT_TRUE(plate->IsDropped()) << "the first listed goes first";
  RunFrames(1);

  CharacterAttachmentGroup& legs = Group("Legs");
  for (int hit = 0; hit < 3; ++hit) Hit("Legs", 100);
  EXPECT_EQ(legs.PiecesLeft(), 1u) << "the second blow reaches 150 and drops one; the third is refused";
  EXPECT_FLOAT_EQ(legs.AccumulatedDamage, 0);
  RunFrames(1);
  Hit("Legs", 100);
  EXPECT_FLOAT_EQ(legs.AccumulatedDamage, 100) << "a new frame takes blows again";

  CharacterAttachmentGroup& shoulders = Group("Shoulders");
  int dropped = 0;
  // The sum goes 60, 120, 180 and returns to 0, so pieces fall on frames 3 and 6. Were the 30 left
  // over carried on, the second would fall on frame 5 (90, then 150).
  for (int frame = 1; frame <= 6; ++frame) {
    Hit("Shoulders", 60);
    if (2 - shoulders.PiecesLeft() > static_cast<size_t>(dropped)) {
      ++dropped;
      EXPECT_EQ(frame % 3, 0) << "60 a frame drops a piece every third frame";
    }
    RunFrames(1);
  }
  EXPECT_EQ(dropped, 2);
  Hit("Head", 500, titan);
  EXPECT_FLOAT_EQ(Group("Head").AccumulatedDamage, 0) << "its own blows pass its armour";
  EXPECT_EQ(Group("Head").PiecesLeft(), 2u);

  world::MeleeCustomData& details =
      world::MeleeCustomData::GetOne({}, "club", true, true, true, false, world::MeleeDamageType::Blunt, {});
  DamageArgs blow = Blow(20);
  blow.CustomData = &details;
  Group("Head").OnTriggerGetDamage(blow);
  // The details come from a pool and are given back here, after the group has handled the blow. A
  // kept record still pointing at them could later show another blow's details, so the group's
  // copy must hold none while keeping the amount.
  details.Release();
  EXPECT_FALSE(Group("Head").LastArgs().CustomData) << "the kept record lets go of the pooled details";
  EXPECT_FLOAT_EQ(Group("Head").LastArgs().Amount, 20);
}

TEST_F(Titan, LosingAPieceSwitchesOffOnlyItsSlotAndLosingTheHeadKills) {
  Hit("Shoulders", 150);
  ASSERT_TRUE(titan->GetWeaponById("RightShoulder"));
  EXPECT_FALSE(titan->GetWeaponById("RightShoulder")->IsEnable);
  EXPECT_TRUE(titan->GetWeaponById("LeftShoulder")->IsEnable);
  EXPECT_TRUE(titan->GetWeaponById("TitanRifle")->IsEnable);
  EXPECT_EQ(titan->GetWeaponById("rightshoulder"), nullptr) << "names are matched exactly";
  RunFrames(1);
  Hit("Shoulders", 150);
  EXPECT_EQ(Group("Shoulders").PiecesLeft(), 0u);
  EXPECT_FALSE(titan->Health().IsDead()) << "a bare group other than the head does not kill";
  RunFrames(1);

  Hit("Head", 150);
  RunFrames(1);
  EXPECT_FALSE(titan->Health().IsDead());
  // No frame runs between this blow and the check: death comes within the hit itself.
  Hit("Head", 150);
  EXPECT_TRUE(titan->Health().IsDead()) << "the last head piece kills, whatever the points";
}

TEST_F(Titan, AKnockedPieceLandsFiveUnitsAlongTheBlowAndVanishesThreeSecondsLater) {
  const Ref<CharacterAttachment> plate = Piece("Ragdoll/Chest/ChestPlate");
  const Ref<CharacterAttachment> back = Piece("Ragdoll/Chest/BackPlate");
  const float bodyX = titan->Body().Position().x;
  const size_t colliders = titan->AllColliders().size();
  Hit("Chest", 150);
  RunFrames(1);
  DamageArgs still = Blow(150);
  // A zero normal gives no direction to throw along, so this piece must come down at the titan's
  // own x.
  still.Normal = Vec3(0);
  Group("Chest").OnTriggerGetDamage(still);
  // The hop runs at a steady 1.25 a second over at most a few units.
  RunFor(6);
  EXPECT_NEAR(plate->Self().Position().x, bodyX + 5, 0.1f);
  EXPECT_NEAR(plate->Self().Position().y, 0, 0.05f);
  EXPECT_NEAR(back->Self().Position().x, bodyX, 0.1f) << "without a normal it drops straight below";
  EXPECT_EQ(titan->AllColliders().size(), colliders) << "a dropped piece keeps its collider while it exists";
  // Five units at 1.25 a second take 4 seconds, somewhat more with the drop in height. At 6
  // seconds the piece has landed but is still there; its three seconds on the ground are over
  // before 9.
  RunFor(3);
  EXPECT_FALSE(plate->Self().IsActive());
}

TEST_F(Titan, ItIsHandedItsRifleAfterASecondNeverSavedAndACureOnItsArmourThrowsAParasiteOff) {
  EXPECT_FALSE(titan->PropHandler().IsPickedUp());
  RunFor(1.2f);
  ASSERT_TRUE(titan->PropHandler().IsPickedUp());
  const Ref<Weapon> rifle = titan->PropHandler().Prop()->Self().GetInParents<Weapon>();
  EXPECT_EQ(rifle->NameKey(), "TitanRifle");
  EXPECT_FALSE(rifle->CanSave());
  EXPECT_EQ(titan->GetWeaponById("TitanRifle")->WeaponGO, Ref<SceneObject>(&titan->PropHandler().Prop()->Self()));

  world::IMainFactory& factory = scope->Get<world::IMainFactory>();
  const Ref<ZorbinParasite> bug =
      factory.Create<world::AbstractObject>("ZorbinParasite", {6, 0.3f, 0}).As<ZorbinParasite>();
  RunFrames(2);
  CharacterInfected& infection = *titan->Self().Get<CharacterInfected>();
  ASSERT_TRUE(bug->Infect(infection, false));
  // Infection adds the parasite's team flag to the titan's own instead of replacing it, and the
  // cure below must take off that flag alone.
  EXPECT_EQ(titan->CharacterTeam, TeamTypes::Titan | TeamTypes::Zorbin);
  const Ref<Weapon> cure = factory.Create<Weapon>("AntiParasiteWeapon", {-4, 0.3f, 0});
  const Ref<CharacterAttachment> plate = Piece("Ragdoll/Chest/ChestPlate");
  RaycastHit hit;
  hit.Collider = plate->Collider;
  DamageArgs shot(10, cure, hit.Collider->Self().Position(), HitType::RayCast, hit, {-1, 0, 0});
  // The shot is given to the plate itself, where Hit goes to the group. So the 10 points leave the
  // group's health alone, while the cure weapon named as sender still ends the infection.
  plate->GetDamage(shot);
  EXPECT_FALSE(infection.IsInfected());
  EXPECT_EQ(titan->CharacterTeam, TeamTypes::Titan);
  EXPECT_TRUE(bug->Health().IsDead());
  EXPECT_FLOAT_EQ(Group("Chest").Health().CurrentHealth(), 400) << "a shot on a plate only rings it";
}

}  // namespace
}  // namespace cast
