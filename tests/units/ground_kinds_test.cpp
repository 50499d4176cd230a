// The ground kinds on the shipped templates, in a sandbox scope with a floor: what sets each apart from the hopper.

#include <gtest/gtest.h>

#include "characters/character.h"
#include "combat/weapon.h"
#include "combat/weapons/range_weapon.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "units/ground/gubba_dj.h"
#include "units/ground/spider_zorbin.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/melee_custom_data.h"
#include "world/drag/rotate_multi_drag.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;
using world::DamageArgs;
using world::HitType;

class MonsterBlow final : public Object, public world::IMonsterAttack {};

class GroundKinds : public sandbox::SandboxScopeTest {
 protected:
  GroundKinds() {
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 4]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  Ref<Gubba> Unit(const std::string& id, Vec3 at) {
    const auto made = Factory().Create<world::AbstractObject>(id, at);
    RunFrames(2);
    return made.As<Gubba>();
  }
  // A person standing at `x`, facing the units, that they may hunt.
  Ref<Character> Person(float x) {
    const Ref<Character> person = Factory().Create<Character>("slim", {x, 0, 0}, Euler(0, 90, 0));
    person->EnableColliders();
    RunFrames(2);
    return person;
  }
  // An explosive held still at a squared distance from the unit.
  Ref<Weapon> ExplosiveAt(Gubba& unit, float squaredDistance) {
    const Vec3 at = unit.Self().Position() + Vec3(std::sqrt(squaredDistance), 0, 0);
    const Ref<Weapon> grenade = Factory().Create<Weapon>("grenade", at);
    grenade->Self().GetInChildren<Rigidbody>()->SetKinematic(true);
    return grenade;
  }
  static DamageArgs Shot(Ref<Collider> collider, float amount, Ref<Object> sender = {}) {
    RaycastHit hit;
    hit.Collider = collider;
    hit.Point = collider->Self().Position();
    return {amount, sender, hit.Point, HitType::RayCast, hit, Vec3(1, 0, 0)};
  }
  static void Kill(Character& person) { person.Health().Died(DamageArgs(1000, {}, {}, HitType::RayCast, {}, {})); }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 30) && !done(); ++frame) RunFrames(1);
    return done();
  }
};

// Out of the inventory a unit's colliders go off for the drag and on at the drop: the hidden head's ball stays off.
TEST_F(GroundKinds, ADroppedUnitKeepsItsHiddenHeadOutOfTheWay) {
  for (const char* id : {"hopper", "ZORBIN_MILITARY", "ZorbinSpider", "ZorbinBoss", "ZorbinMiniBoss",
                         "ZorbinMiniHeadBoss", "ZorbinDJ"}) {
    SCOPED_TRACE(id);
    const Ref<Gubba> unit = Unit(id, {3, 0.6f, 0});
    const Ref<world::RotateMultiDrag> drag = unit->Self().Get<world::RotateMultiDrag>();
    ASSERT_TRUE(drag);
    // The bosses have their heads out from the start.
    unit->Head().HideHead(false);
    drag->DisableColliders();
    drag->EnableColliders();
    EXPECT_FALSE(unit->Head().Collider()->IsEnabled());
    unit->Self().Destroy();
    RunFrames(2);
  }
}

// Of all the blows on a box, only a monster's reaches the head.
TEST_F(GroundKinds, AMonstersBlowOnTheBoxHurtsTheHeadAndAPlayersDoesNot) {
  const Ref<Gubba> hopper = Unit("hopper", {3, 0.5f, 0});
  hopper->Head().ShowHead();
  MonsterBlow monster;
  const Ref<Collider> box = hopper->Self().Get<Collider>();
  for (const bool fromMonster : {false, true}) {
    world::MeleeCustomData& details =
        world::MeleeCustomData::GetOne(fromMonster ? Ref<Object>(&monster) : Ref<Object>(&hopper->Self()), "blow",
                                       false, true, true, false, world::MeleeDamageType::Blunt, box);
    DamageArgs blow(20, {}, box->Self().Position(), HitType::Melee, {}, {}, world::DamageType::Default, &details);
    hopper->GetDamage(blow);
    details.Release();
  }
  EXPECT_FLOAT_EQ(hopper->Health().CurrentHealth(), 80);
}

TEST_F(GroundKinds, TheSoldierShrugsOffItsOwnGunButNotAnotherOne) {
  const Ref<Gubba> soldier = Unit("ZORBIN_MILITARY", {3, 0.5f, 0});
  const Ref<RangeWeapon> own = soldier->Self().Find("Rifle")->Get<RangeWeapon>();
  const Ref<RangeWeapon> other = Factory().Create<Weapon>("pistol", {0, 0.3f, 0}).As<RangeWeapon>();
  ZorbinHead& head = soldier->Head();
  head.ShowHead();
  DamageArgs ownShot = Shot(head.Collider(), 30, own);
  soldier->GetDamage(ownShot);
  EXPECT_FLOAT_EQ(soldier->Health().CurrentHealth(), 100);
  DamageArgs playerShot = Shot(head.Collider(), 30, other);
  soldier->GetDamage(playerShot);
  EXPECT_FLOAT_EQ(soldier->Health().CurrentHealth(), 70);
}

TEST_F(GroundKinds, TheSoldiersExplosiveWatchCountsOnlyWhileItIsOnAndWithinReach) {
  struct Case {
    bool on;
    float squaredDistance;
    bool danger;
  };
  for (const Case& c : {Case{false, 2, false}, Case{true, 5.9f, true}, Case{true, 6.05f, false}}) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << ", squared distance " << c.squaredDistance);
    const Ref<Gubba> soldier = Unit("ZORBIN_MILITARY", {3, 0.5f, 0});
    soldier->TreeState(c.on);
    RunFor(0.6f);
    const Ref<Weapon> grenade = ExplosiveAt(*soldier, c.squaredDistance);
    RunFor(0.6f);
    EXPECT_EQ(soldier->InDanger(), c.danger);
    if (c.danger) {
      EXPECT_FALSE(soldier->Head().HeadIsShown()) << "the head ducks";
      grenade->Self().Destroy();
      RunFor(1.2f);
      EXPECT_FALSE(soldier->InDanger());
      EXPECT_TRUE(soldier->Head().HeadIsShown()) << "and comes out once the explosive has gone";
    }
    soldier->Self().Destroy();
    if (grenade) grenade->Self().Destroy();
    RunFrames(2);
  }
}

// The kinds that sing after a kill do so once the last living one has fallen, and the song ends their singing.
TEST_F(GroundKinds, AfterTheLastKillTheFightingKindsSingAndThenStop) {
  for (const char* id : {"ZORBIN_MILITARY", "ZorbinBoss", "ZorbinMiniBoss"}) {
    SCOPED_TRACE(id);
    const Ref<Character> person = Person(-1);
    const Ref<Gubba> unit = Unit(id, {3, 0.6f, 0});
    unit->TreeState(true);
    ASSERT_TRUE(RunUntil([&] { return unit->CurrentClosest() == person; }, 4));
    RunFor(1.5f);
    ASSERT_FALSE(unit->IsSinging()) << "not while someone is hunted";
    Kill(*person);
    ASSERT_TRUE(RunUntil([&] { return unit->IsSinging(); }, 3)) << "it sings once nobody is left";
    EXPECT_TRUE(unit->Head().HeadIsShown());
    // A request pending from the start may be sung first, so there may be two songs.
    RunFor(9);
    EXPECT_FALSE(unit->IsSinging()) << "the songs are over";
    unit->Self().Destroy();
    person->Self().Destroy();
    RunFrames(2);
  }
}

TEST_F(GroundKinds, BossesHaveNoMenuAndAreNotAskedToSingByALook) {
  for (const char* id : {"ZorbinBoss", "ZorbinMiniBoss", "ZorbinMiniHeadBoss"}) {
    SCOPED_TRACE(id);
    const Ref<Gubba> unit = Unit(id, {3, 0.6f, 0});
    world::ISelectable& selectable = *unit;
    EXPECT_FALSE(selectable.SelectableActions());
    EXPECT_FALSE(unit->WantsMusic());
    unit->Self().Destroy();
    RunFrames(2);
  }
}

TEST_F(GroundKinds, TheBossStaysPutAndShootsOnlyWhatComesWithinReach) {
  const Ref<Gubba> boss = Unit("ZorbinBoss", {4, 0.8f, 0});
  const Ref<Character> far = Person(-4.5f);
  const float x = boss->Self().Position().x;
  RunFor(5);
  EXPECT_FLOAT_EQ(far->Health().CurrentHealth(), far->Health().MaxHealth()) << "beyond its range nobody is shot";
  EXPECT_EQ(boss->CurrentClosest(), far) << "but it is faced and kept";
  EXPECT_NEAR(boss->Self().Position().x, x, 0.05f) << "the boss never hops";
  const Ref<Character> near = Person(0);
  far->Self().Destroy();
  ASSERT_TRUE(RunUntil([&] { return near->Health().CurrentHealth() < near->Health().MaxHealth(); }, 8));
  EXPECT_NEAR(boss->Self().Position().x, x, 0.05f);
}

// Hurt past 80 with no gun to blame and nobody to hunt: the big head hides three seconds and sings; the other shrugs.
TEST_F(GroundKinds, OnlyTheBigHeadHidesAndSingsWhenHurtWithNobodyToBlame) {
  for (const bool bigHead : {true, false}) {
    SCOPED_TRACE(bigHead ? "big head" : "mini-boss");
    const Ref<Gubba> unit = Unit(bigHead ? "ZorbinMiniHeadBoss" : "ZorbinMiniBoss", {3, 0.6f, 0});
    // Past its song at the start, with its head out.
    RunFor(1.2f);
    ASSERT_TRUE(RunUntil([&] { return !unit->WantsMusic() && !unit->IsSinging() && unit->Head().HeadIsShown(); }, 8));
    DamageArgs hit = Shot(unit->Head().Collider(), 90);
    unit->GetDamage(hit);
    RunFor(0.5f);
    EXPECT_EQ(unit->Head().HeadIsShown(), !bigHead);
    RunFor(2.8f);
    EXPECT_EQ(unit->IsSinging(), bigHead);
    EXPECT_TRUE(unit->Head().HeadIsShown());
    unit->Self().Destroy();
    RunFrames(2);
  }
}

// A person that steps in front of a walking spider is hunted instead, if it may be, and followed to its death.
TEST_F(GroundKinds, ABlockingPersonBecomesTheSpidersTargetOnlyIfItMayBeHunted) {
  for (const bool huntable : {true, false}) {
    SCOPED_TRACE(huntable ? "huntable" : "of the units' side");
    const Ref<Character> goal = Person(-6);
    const Ref<Gubba> spider = Unit("ZorbinSpider", {5, 0.6f, 0});
    spider->TreeState(true);
    ASSERT_TRUE(RunUntil([&] { return spider->CurrentClosest() == goal; }, 3));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<SpiderZorbin&>(*spider).IsWalking(); }, 4));
    const Ref<Character> blocker = Person(spider->Self().Position().x - 1.1f);
    if (!huntable) blocker->CharacterTeam = TeamTypes::Zorbin;
    const bool switched = RunUntil([&] { return spider->CurrentClosest() == blocker; }, 3);
    EXPECT_EQ(switched, huntable);
    if (huntable) {
      Kill(*blocker);
      RunFrames(1);
      EXPECT_NE(spider->CurrentClosest(), blocker) << "the new target's death is heard";
    } else {
      EXPECT_EQ(spider->CurrentClosest(), goal);
    }
    for (const Ref<Object>& gone : {Ref<Object>(spider), Ref<Object>(goal), Ref<Object>(blocker)}) {
      if (const auto component = gone.As<Component>()) component->Self().Destroy();
    }
    RunFrames(2);
  }
}

TEST_F(GroundKinds, ADeadSpiderLosesItsLegsAndItsBoxMayTipOver) {
  const Ref<Gubba> spider = Unit("ZorbinSpider", {3, 0.6f, 0});
  spider->Head().Health().Died(DamageArgs(100, {}, {}, HitType::RayCast, {}, {}));
  RunFrames(1);
  EXPECT_FALSE(spider->Self().Find("Spider")->IsActive());
  const Ref<SceneObject> bowl = spider->Self().Find("Bowl");
  ASSERT_TRUE(bowl);
  EXPECT_EQ(bowl->Parent(), Ref<SceneObject>(&spider->Self()));
  EXPECT_LT(Length(bowl->LocalPosition()), 1e-4f);
  const Rigidbody& body = *spider->Self().Get<Rigidbody>();
  EXPECT_EQ(body.Locks() & AxisLocks::RotationZ, AxisLocks::None);
}

// Headphones keep every stun off until the head is hurt to half; then they fly off, once, and stuns reach it.
TEST_F(GroundKinds, TheDjsEarsHoldOffStunsUntilTheyFlyOffAtTheirLevel) {
  const Ref<GubbaDJ> dj = Unit("ZorbinDJ", {3, 0.5f, 0}).As<GubbaDJ>();
  ZorbinHead& head = dj->Head();
  const Ref<SceneObject> ears = dj->Self().Find("Ears");
  head.ShowHead();
  DamageArgs first = Shot(head.Collider(), 40);
  dj->GetDamage(first);
  dj->Stun(2, world::StunType::Sound);
  EXPECT_FALSE(dj->IsStunned()) << "at 0.6 of its health it still wears them";
  DamageArgs second = Shot(head.Collider(), 10);
  dj->GetDamage(second);
  EXPECT_FALSE(dj->WearsEars());
  RunFrames(2);
  EXPECT_FALSE(ears->IsUnder(dj->Self())) << "they fly off";
  dj->Stun(2, world::StunType::Default);
  EXPECT_TRUE(dj->IsStunned());
  // A unit that goes while its ears still fall takes them along.
  dj->Self().Destroy();
  RunFrames(2);
  EXPECT_FALSE(ears);
}

}  // namespace
}  // namespace cast
