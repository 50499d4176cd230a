/*
 * Drives a "hopper" unit through damage, stuns, its menu, its health bar and its tongue, on a
 * static floor. Tests hand built hits straight to GetDamage, so the collider named in the hit
 * decides whether it counts, and no gun has to be fired. Hits and stuns are ignored while the head
 * is hidden, so tests that need them call ShowHead first. Time moves only through RunFrames and
 * RunFor, which lets a test tell what happens inside a call from what needs a frame.
 */
#include "units/ground/gubba.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "characters/character.h"
#include "combat/weapon.h"
#include "combat/weapons/range_weapon.h"
#include "engine/physics/collider.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/zorbin_head.h"
#include "world/hud/hp_bar_element.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;
using world::DamageArgs;
using world::HitType;

class Hopper : public sandbox::SandboxScopeTest {
 protected:
  Hopper() {
    // The box is 1 thick and centred at y -0.5, so the floor's top lies at y 0.
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [40, 1, 4]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  Ref<Gubba> Spawn(Vec3 at = {3, 0.5f, 0}) {
    const auto made = scope->Get<world::IMainFactory>().Create<world::AbstractObject>("hopper", at);
    RunFrames(2);
    return made.As<Gubba>();
  }
  // A shot of the given gun that lands on a collider.
  static DamageArgs Shot(Ref<Collider> collider, float amount, Ref<Object> sender = {},
                         HitType type = HitType::RayCast) {
    RaycastHit hit;
    hit.Collider = collider;
    // The point is the origin of the collider's object, not a spot on its surface.
    hit.Point = collider->Self().Position();
    hit.Normal = {1, 0, 0};
    return {amount, sender, hit.Point, type, hit, hit.Normal};
  }
  Ref<Collider> BoxOf(Gubba& unit) { return unit.Self().Get<Collider>(); }
};

TEST_F(Hopper, OnlyTheShownHeadTakesDamageAndItsDeathIsTheUnits) {
  const Ref<Gubba> unit = Spawn();
  ZorbinHead& head = unit->Head();
  // This hit already names the head's collider, so the hidden state is the one thing that can stop
  // it.
  DamageArgs hidden = Shot(head.Collider(), 40);
  unit->GetDamage(hidden);
  EXPECT_FLOAT_EQ(unit->Health().CurrentHealth(), 100) << "a hidden head takes nothing";
  head.ShowHead();
  DamageArgs onBox = Shot(BoxOf(*unit), 40);
  unit->GetDamage(onBox);
  EXPECT_FLOAT_EQ(unit->Health().CurrentHealth(), 100) << "the box shrugs off shots";
  // Three hits of 30 take the health from 100 to 10, and AccumulatedDamage sums the same 90.
  for (const HitType type : {HitType::RayCast, HitType::Explosion, HitType::Elemental}) {
    DamageArgs onHead = Shot(head.Collider(), 30, {}, type);
    unit->GetDamage(onHead);
  }
  EXPECT_FLOAT_EQ(unit->Health().CurrentHealth(), 10);
  EXPECT_FLOAT_EQ(head.AccumulatedDamage, 90);
  unit->TreeState(true);
  // With 10 points left, 30 is fatal. No frame runs before the checks, so the unit must be
  // disabled, its head deactivated and the unit taken off the list within GetDamage.
  DamageArgs last = Shot(head.Collider(), 30);
  unit->GetDamage(last);
  EXPECT_TRUE(unit->Health().IsDead());
  EXPECT_FALSE(unit->IsEnabled);
  EXPECT_FALSE(head.Self().IsActive());
  EXPECT_EQ(unit->NameKey(), "gubba");
  EXPECT_EQ(scope->Get<world::ISandboxRepository>().AbstractObjects().Size(), 0) << "a dead unit leaves the list";
}

TEST_F(Hopper, AFramesHitsStopCountingAtTheThresholdAndCountAgainNextFrame) {
  const Ref<Gubba> unit = Spawn();
  ZorbinHead& head = unit->Head();
  // The sum is compared before a hit is added: 0 and 30 are below 50, so two hits land and make
  // 60, and the third is dropped. Health ends at 100 - 60 = 40, which shows that the hit crossing
  // the threshold still counts in full.
  head.DamageThreshold = 50;
  head.ShowHead();
  for (int i = 0; i < 3; ++i) {
    DamageArgs hit = Shot(head.Collider(), 30);
    unit->GetDamage(hit);
  }
  EXPECT_FLOAT_EQ(unit->Health().CurrentHealth(), 40);
  RunFrames(1);
  DamageArgs next = Shot(head.Collider(), 30);
  unit->GetDamage(next);
  EXPECT_FLOAT_EQ(unit->Health().CurrentHealth(), 10);
}

TEST_F(Hopper, AStunNeedsTheHeadOutAndTheFirstTimerEndsIt) {
  const Ref<Gubba> unit = Spawn();
  unit->Stun(1, world::StunType::Default);
  EXPECT_FALSE(unit->IsStunned());
  unit->Head().ShowHead();
  unit->Stun(0.5f, world::StunType::Default);
  // The longer stun comes second and does not extend the first: at 0.7 s the 0.5 s timer has ended
  // it.
  unit->Stun(3, world::StunType::Default);
  EXPECT_TRUE(unit->IsStunned());
  EXPECT_FALSE(unit->IsActiveZorbin());
  RunFor(0.7f);
  EXPECT_FALSE(unit->IsStunned());
}

TEST_F(Hopper, TheHealthBarGoesWithItsDestroyedTargetAndNeverOvershoots) {
  const Ref<Gubba> unit = Spawn();
  const Ref<world::HpBarElement> bar = unit->Head().HpBar();
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->Self().IsUnder(unit->Self())) << "the bar follows from the top of the scene";
  // A long frame at a fast game speed would carry an unclamped bar past its goal.
  bar->Self().SetPosition(bar->Goal() + Vec3(1, 0, 0));
  Time().SetScale(4);
  RunFrames(1);
  EXPECT_LT(Length(bar->Self().Position() - bar->Goal()), 1e-3f);
  Time().SetScale(1);
  // The bar is not below the unit in the scene, so it has to go by itself once its target is gone.
  unit->Self().Destroy();
  RunFrames(2);
  EXPECT_FALSE(bar);
}

TEST_F(Hopper, PickingAsksForTheSongAndOnlyLookingDoesNot) {
  const Ref<Gubba> unit = Spawn();
  world::ISelectable& selectable = *unit;
  // Peeking has to come first, because picking raises the request and the check for its absence
  // would then fail.
  const auto looked = selectable.PeekActions();
  ASSERT_TRUE(looked);
  EXPECT_FALSE(unit->WantsMusic()) << "a view of the menu is no request to sing";
  const auto picked = selectable.SelectableActions();
  ASSERT_TRUE(picked);
  EXPECT_EQ(looked->size(), picked->size());
  EXPECT_TRUE(unit->WantsMusic());
}

TEST_F(Hopper, ItsMenuTurnsItHalfRoundAndItKeepsTheNewFacing) {
  const Ref<Gubba> unit = Spawn();
  const Vec3 before = unit->CurrentDirection();
  const auto actions = unit->PeekActions();
  ASSERT_TRUE(actions);
  // The entry is found by its name and empty entries are skipped, so the menu's order does not
  // matter.
  const auto rotate = std::find_if(actions->begin(), actions->end(),
                                   [](const auto& action) { return action && action->ToString() == "RotateAction"; });
  ASSERT_NE(rotate, actions->end());
  (*rotate)->Do();
  EXPECT_EQ(unit->CurrentDirection(), -before) << "without being told, it would turn back to its old side";
  // The wanted direction has flipped already, before any frame. The tree then turns the body; for
  // unit vectors, a dot product above 0.9 means within about 26 degrees of the new side.
  unit->TreeState(true);
  RunFor(1.5f);
  EXPECT_GT(Dot(unit->Forward(), -before), 0.9f) << "its tree turns it to the side it wants";
}

TEST_F(Hopper, AGunDeletedMidReachIsForgottenAndTheTongueGoesHome) {
  const Ref<Gubba> unit = Spawn({1.5f, 0.5f, 0});
  const auto gun = scope->Get<world::IMainFactory>().Create<Weapon>("pistol", {0, 0.3f, 0}).As<RangeWeapon>();
  RunFrames(2);
  ZorbinHead& head = unit->Head();
  // The rest pose is read before the head is shown, so that the last check compares with an
  // undisturbed tongue.
  const Vec3 rest = head.TongueBone()->LocalPosition();
  head.ShowHead();
  // Heavy damage from an edible gun makes the unit go and eat it.
  for (int i = 0; i < 2; ++i) {
    // Two hits of 45 leave 10 of 100 points, so the unit lives to reach for the gun. Passing the
    // gun as sender is what makes it the LastDealDamageWeapon.
    DamageArgs hit = Shot(head.Collider(), 45, gun);
    unit->GetDamage(hit);
  }
  ASSERT_EQ(head.LastDealDamageWeapon, gun);
  unit->TreeState(true);
  // Stepping by single frames stops at the first one with the mouth open, so the gun vanishes in
  // mid-reach. The cap of 150 keeps the loop finite.
  for (int frame = 0; frame < 150 && !head.IsMouthOpen(); ++frame) RunFrames(1);
  ASSERT_TRUE(head.IsMouthOpen()) << "the tongue reaches for the gun";
  gun->Self().Destroy();
  RunFor(1);
  EXPECT_FALSE(unit->IsTakingOver());
  EXPECT_FALSE(head.IsMouthOpen());
  EXPECT_LT(Length(head.TongueBone()->LocalPosition() - rest), 1e-4f);
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace cast
