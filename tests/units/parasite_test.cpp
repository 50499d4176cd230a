/*
 * Follows an infection from the parasite taking a host to the cure or death that ends it. A
 * ZorbinParasite and a character's CharacterInfected work as a pair: Infect ties them together and
 * changes the host's team, while CureInfection or the host's death undoes the tie and kills the
 * rider. For an AI host the targeted teams change too, by the two static mask functions that the
 * first test checks without a scene. The remaining tests cover direct hits on a free parasite and
 * the gun that cures.
 */
#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/infection/character_infected.h"
#include "characters/monster/monster_character_controller.h"
#include "combat/weapons/anti_parasite_weapon.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/zorbin_head.h"
#include "units/ground/zorbin_parasite.h"
#include "world/damage/melee_custom_data.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;
using world::DamageArgs;
using world::HitType;

class Parasite : public sandbox::SandboxScopeTest {
 protected:
  Parasite() {
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [40, 1, 4]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  // By default it starts 6 units along x from where SpawnPerson puts a person, so the two are
  // apart until a test joins them.
  Ref<ZorbinParasite> SpawnParasite(Vec3 at = {6, 0.3f, 0}) {
    const auto made = Factory().Create<world::AbstractObject>("ZorbinParasite", at);
    RunFrames(2);
    return made.As<ZorbinParasite>();
  }
  Ref<Character> SpawnPerson(Vec3 at = {0, 0, 0}) {
    const Ref<Character> person = Factory().Create<Character>("slim", at, Euler(0, 90, 0));
    RunFrames(2);
    return person;
  }
  static CharacterInfected& InfectionOf(Character& person) { return *person.Self().Get<CharacterInfected>(); }
  // The hit type stays RayCast even when custom carries a melee record, so it is that record which
  // marks a blow.
  static DamageArgs On(Ref<Collider> collider, float amount, Ref<Object> sender, Ref<Object> custom = {}) {
    RaycastHit hit;
    hit.Collider = collider;
    hit.Point = collider->Self().Position();
    return {amount, sender, hit.Point, HitType::RayCast, hit, {1, 0, 0}, world::DamageType::Default, custom};
  }
};

TEST(InfectionSides, AnInfectionTurnsAnAiOnMonstersAndTitansAndACureTurnsItBack) {
  using T = TeamTypes;
  struct Case {
    T Before, Infected, Cured;
  };
  // Infecting flips Zorbin and sets Monsters and Titan; curing clears those two and sets Zorbin.
  // So None becomes Monsters, Zorbin and Titan, and is cured to Zorbin alone. A cure does not
  // bring the old mask back: the second case starts with Monsters and ends without it.
  const Case cases[] = {
      {T::Defaults | T::Zorbin, T::Defaults | T::Monsters | T::Titan, T::Defaults | T::Zorbin},
      {T::Defaults | T::Monsters | T::Zorbin, T::Defaults | T::Monsters | T::Titan, T::Defaults | T::Zorbin},
      {T::Defaults, T::Defaults | T::Monsters | T::Zorbin | T::Titan, T::Defaults | T::Zorbin},
      {T::All, T::All ^ T::Zorbin, T::Defaults | T::Zorbin | T::Rivvok},
      {T::None, T::Monsters | T::Zorbin | T::Titan, T::Zorbin},
  };
  for (const Case& c : cases) {
    const T infected = CharacterInfected::InfectedTargets(c.Before);
    EXPECT_EQ(infected, c.Infected) << static_cast<int>(c.Before);
    // The cure is applied to the infected mask, not to the starting one, because that is the order
    // in which the two happen to a host.
    EXPECT_EQ(CharacterInfected::CuredTargets(infected), c.Cured) << static_cast<int>(c.Before);
  }
}

TEST_F(Parasite, ItRidesOneHostAtItsPerchAndACureThrowsItOffAndKillsIt) {
  const Ref<Character> bob = SpawnPerson();
  const Ref<ZorbinParasite> bug = SpawnParasite();
  // The second parasite serves twice: it is refused while the host is ridden, and it takes the
  // same host after the cure.
  const Ref<ZorbinParasite> second = SpawnParasite({-6, 0.3f, 0});
  CharacterInfected& infection = InfectionOf(*bob);
  ASSERT_TRUE(bug->Infect(infection, false));
  EXPECT_TRUE(infection.IsInfected());
  EXPECT_EQ(bob->CharacterTeam, TeamTypes::Defaults | TeamTypes::Zorbin);
  EXPECT_TRUE(bug->Self().IsUnder(*infection.InfectedTransform()));
  EXPECT_TRUE(bug->Self().Get<Rigidbody>()->IsKinematic());
  EXPECT_FALSE(bug->IsEnabled) << "a rider's AI is off";
  EXPECT_FALSE(bug->GetSelection()) << "and it opens no menu";
  EXPECT_FALSE(bug->Infect(infection, false)) << "a parasite rides one host";
  EXPECT_FALSE(second->Infect(infection, false)) << "a host carries one parasite";
  // Source holds an interface, so the parasite is wrapped in a Ref of that type to compare the
  // two.
  EXPECT_EQ(infection.Source(), Ref<world::IInfectionSource>(bug.Get()));
  RunFor(0.6f);
  // Within a step's sway of the head it rides.
  EXPECT_LT(Length(bug->Self().Position() - infection.InfectedTransform()->Position()), 0.08f) << "on the perch";

  const Ref<AntiParasiteWeapon> cure =
      Factory().Create<Weapon>("AntiParasiteWeapon", {-3, 0.3f, 0}).As<AntiParasiteWeapon>();
  ASSERT_TRUE(cure);
  // No frame runs between the cure and its checks, so the team, the parent, the rigidbody and the
  // rider's death must all be settled within this call.
  infection.CureInfection(Ref<world::ICureInfection>(cure.Get()));
  EXPECT_FALSE(infection.IsInfected());
  EXPECT_EQ(bob->CharacterTeam, TeamTypes::Defaults);
  EXPECT_FALSE(bug->Self().Parent());
  EXPECT_FALSE(bug->Self().Get<Rigidbody>()->IsKinematic());
  EXPECT_TRUE(bug->Health().IsDead()) << "a cure kills the parasite";
  infection.CureInfection(Ref<world::ICureInfection>(cure.Get()));  // a second cure finds nothing to do
  EXPECT_EQ(bob->CharacterTeam, TeamTypes::Defaults);

  // A new parasite that takes the host within the second keeps its hold when the old one's restore comes.
  RunFor(0.5f);
  // The host is taken again 0.5 s after the cure, and 0.7 s more makes 1.2 s, past the second at
  // which the old restore is due. A restore that ignored who holds the host now would end the new
  // infection.
  ASSERT_TRUE(second->Infect(infection, false));
  RunFor(0.7f);
  EXPECT_EQ(infection.Source(), Ref<world::IInfectionSource>(second.Get()));
  EXPECT_TRUE(infection.IsInfected());
}

TEST_F(Parasite, TheHostsDeathThrowsTheParasiteOffAndTheDeadAndTheRiddenAreNotHunted) {
  const Ref<Character> bob = SpawnPerson();
  const Ref<ZorbinParasite> bug = SpawnParasite();
  ASSERT_TRUE(bug->Infect(InfectionOf(*bob), false));
  EXPECT_FALSE(bug->CharacterFilter(*bob)) << "a host that is ridden is no prey";
  DamageArgs kill(1000, {}, bob->Body().Position(), HitType::Explosion);
  // The damage goes straight into the health record, without a collider. The host's death alone
  // has to release the rider, and does so before the next frame.
  bob->HealthRecord().GetDamage(kill);
  ASSERT_TRUE(bob->Health().IsDead());
  EXPECT_FALSE(InfectionOf(*bob).IsInfected());
  EXPECT_FALSE(bug->Self().Parent());
  EXPECT_TRUE(bug->Health().IsDead());
  EXPECT_FALSE(bug->Infect(InfectionOf(*bob), false)) << "a dead parasite takes nobody";
  // A fresh parasite is asked because the first is dead. The host is no longer infected either,
  // which leaves its death as the reason for the refusal.
  EXPECT_FALSE(SpawnParasite()->CharacterFilter(*bob)) << "the dead are no prey";
}

TEST_F(Parasite, APersonThatStartsInfectedHatchesItsOwnRiderThatIsNeverSaved) {
  // The template is the slim character with one field changed. The test makes no call to Infect,
  // so the infection has to come from the character's own start.
  Write("test/carrier",
        R"({"extends": "characters/slim", "components": {"CharacterInfected": {"_infectedAtStart": true}}})");
  const Ref<Character> carrier =
      scope->Get<world::ICharacterFactory>().Create(Template("test/carrier"), {0, 0, 0}, Euler(0, 90, 0), "carrier");
  RunFrames(2);
  CharacterInfected& infection = InfectionOf(*carrier);
  ASSERT_TRUE(infection.IsInfected());
  // The test did not spawn this rider, so the infection's source is its way to reach it.
  const Ref<ZorbinParasite> rider = infection.Source().As<ZorbinParasite>();
  ASSERT_TRUE(rider);
  EXPECT_TRUE(rider->InfectedSomeOne());
  EXPECT_FALSE(rider->CanSave());
  EXPECT_EQ(carrier->CharacterTeam, TeamTypes::Defaults | TeamTypes::Zorbin);
  EXPECT_TRUE(rider->IsEnabled) << "switched on again, though it rides and hunts no more";
  // IsEnabled does not tell whether a parasite hunts: here it is true while IsActiveZorbin is
  // false.
  EXPECT_FALSE(rider->IsActiveZorbin());
}

TEST_F(Parasite, AnInfectedMonstersMindTurnsOnMonstersAndTitansAndBack) {
  const Ref<Character> ocullo = Factory().Create<Character>("BigOcullo", {0, 0, 0}, Euler(0, 90, 0));
  RunFrames(2);
  // A reference cast throws std::bad_cast if the monster has another kind of controller, so the
  // test cannot go on with a null mind.
  auto& mind = dynamic_cast<MonsterCharacterController&>(ocullo->Locomotion());
  // The mask is read from the spawned monster, so the expectations below follow its content and
  // need no fixed value.
  const TeamTypes before = mind.TargetedTeams();
  const Ref<ZorbinParasite> bug = SpawnParasite();
  ASSERT_TRUE(bug->Infect(InfectionOf(*ocullo), false));
  EXPECT_EQ(mind.TargetedTeams(), CharacterInfected::InfectedTargets(before));
  EXPECT_TRUE(HasAny(mind.TargetedTeams(), TeamTypes::Monsters));
  EXPECT_EQ(ocullo->CharacterTeam, TeamTypes::Monsters | TeamTypes::Zorbin);
  // A cure may come without a curing object to name.
  InfectionOf(*ocullo).CureInfection(nullptr);
  // The expected mask is not simply the one from before, since curing clears Monsters and Titan
  // even if the mind had targeted them at first.
  EXPECT_EQ(mind.TargetedTeams(), CharacterInfected::CuredTargets(CharacterInfected::InfectedTargets(before)));
  EXPECT_EQ(ocullo->CharacterTeam, TeamTypes::Monsters);
}

TEST_F(Parasite, ACuringShotKillsItOnlyThroughTheShownHeadAndAnyBlowReachesIt) {
  const Ref<AntiParasiteWeapon> cure =
      Factory().Create<Weapon>("AntiParasiteWeapon", {-3, 0.3f, 0}).As<AntiParasiteWeapon>();
  const Ref<ZorbinParasite> bug = SpawnParasite();
  bug->TreeState(false);
  DamageArgs onBox = On(bug->Self().Get<Collider>(), 5, cure);
  bug->GetDamage(onBox);
  EXPECT_FALSE(bug->Health().IsDead()) << "a curing shot on the box is ignored";
  bug->Head().ShowHead();
  // A hit of 5 could not empty the 100 points by damage alone. It kills because the sender is a
  // cure and the collider is that of the shown head.
  DamageArgs onHead = On(bug->Head().Collider(), 5, cure);
  bug->GetDamage(onHead);
  EXPECT_TRUE(bug->Health().IsDead());

  const Ref<ZorbinParasite> other = SpawnParasite({-6, 0.3f, 0});
  other->TreeState(false);
  other->Head().ShowHead();
  // The record is borrowed from GetOne and given back with Release. The hit refers to it, so it
  // must not be released until GetDamage has returned.
  world::MeleeCustomData& blow =
      world::MeleeCustomData::GetOne({}, "punch", false, false, false, false, world::MeleeDamageType::Blunt, {});
  // The box is the target, where the curing shot did nothing; the blow takes its full 30, from 100
  // to 70.
  DamageArgs punch = On(other->Self().Get<Collider>(), 30, {}, &blow);
  other->GetDamage(punch);
  blow.Release();
  EXPECT_FLOAT_EQ(other->Health().CurrentHealth(), 70) << "a blow lands anywhere on it";
  EXPECT_FALSE(other->CanSave()) << "a parasite is never saved";
}

TEST_F(Parasite, TheCureGunWindsUpThenCuresAndHurtsItsTargetOnce) {
  const Ref<Character> bob = SpawnPerson();
  const Ref<ZorbinParasite> bug = SpawnParasite();
  ASSERT_TRUE(bug->Infect(InfectionOf(*bob), false));
  const Ref<Weapon> made = Factory().Create<Weapon>("AntiParasiteWeapon", {-2, 1.0f, 0});
  const Ref<AntiParasiteWeapon> cure = made.As<AntiParasiteWeapon>();
  ASSERT_TRUE(cure);
  // Made kinematic, the gun stays in the air at y 1 instead of falling. It is placed again
  // afterwards, since it was a free body until now, and turned towards the person at the origin.
  cure->Self().Get<Rigidbody>()->SetKinematic(true);
  cure->Self().SetPosition({-2, 1.0f, 0});
  cure->Self().SetRotation(Euler(0, 90, 0));
  RunFrames(1);
  const float before = bob->Health().CurrentHealth();
  cure->Shoot();
  // Shoot merely starts the wind-up. The cure has not come at 0.2 s but has at 0.4 s, so it falls
  // between the two checks.
  RunFor(0.2f);
  EXPECT_TRUE(InfectionOf(*bob).IsInfected()) << "still winding up";
  RunFor(0.2f);
  EXPECT_FALSE(InfectionOf(*bob).IsInfected());
  EXPECT_TRUE(bug->Health().IsDead());
  EXPECT_LT(bob->Health().CurrentHealth(), before);
  // The loss has to be above 0 and below 2 * 10 * 2.5 = 50 points.
  EXPECT_GT(bob->Health().CurrentHealth(), before - 2 * 10 * 2.5f) << "one character is hurt once per shot";
}

}  // namespace
}  // namespace cast
