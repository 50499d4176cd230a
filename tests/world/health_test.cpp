/*
 * Pins down how a Health loses, gains and refills points, and which events it sends while doing
 * so. Enable creates the events, so most tests call it first, then attach a Told and compare its
 * counts with the points. Damage, death and changes of health are counted apart, because one call
 * may send some of them and not others.
 */
#include "world/damage/health.h"

#include <gtest/gtest.h>

#include "frame/data/tuning_data.h"

namespace world {
namespace {

using engine::Subscription;

// Counts what a health tells, from its Enable on.
struct Told {
  // Enable must have run before this, as the events are null until then, and a later Enable drops
  // these subscribers. The callbacks capture this, so a Told has to stay where it was built.
  explicit Told(Health& health) {
    subscriptions.push_back(health.OnGetDamage()->Subscribe([this] { ++damaged; }));
    subscriptions.push_back(health.OnDied()->Subscribe([this](const DamageArgs& args) {
      ++died;
      lastDeath = args.Amount;
    }));
    subscriptions.push_back(health.OnChangeHealth()->Subscribe([this] { ++changed; }));
  }
  int damaged = 0, died = 0, changed = 0;
  // Starts at -1 so that a death told with an amount of 0 can be told apart from no death.
  float lastDeath = -1;
  std::vector<Subscription> subscriptions;
};

struct DamageCase {
  const char* name;
  float current, maximum;
  // The first is the mask of hits the health accepts, the second the type of the hit it is given.
  HitType receptive, hit;
  float amount;
  float expectCurrent;
  bool expectDead;
  int expectDied;
};

class HealthDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(HealthDamage, FollowsTheDamageRule) {
  const DamageCase& c = GetParam();
  Health health(c.current, c.maximum, c.receptive);
  health.Enable(false);
  Told told(health);
  DamageArgs args(c.amount, {}, {}, c.hit);
  health.GetDamage(args);
  EXPECT_FLOAT_EQ(health.CurrentHealth(), c.expectCurrent);
  EXPECT_FLOAT_EQ(health.MaxHealth(), c.maximum);
  EXPECT_EQ(health.IsDead(), c.expectDead);
  EXPECT_EQ(told.died, c.expectDied);
  // Every hit is told, whatever it does.
  EXPECT_EQ(told.damaged, 1);
  EXPECT_EQ(told.changed, 0);
}

// A hit outside the mask takes nothing, and an empty mask refuses even 500. Reaching exactly 0 is
// death: 30 - 30 kills. A negative amount heals but stops at the maximum: 90 + 50 would be 140 and
// becomes 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthDamage,
    ::testing::Values(
        DamageCase{"Accepted", 100, 100, HitType::RayCast, HitType::RayCast, 30, 70, false, 0},
        DamageCase{"Overkill", 100, 100, HitType::RayCast, HitType::RayCast, 200, 0, true, 1},
        DamageCase{"ExactlyZeroKills", 30, 100, HitType::Melee, HitType::Melee, 30, 0, true, 1},
        DamageCase{"OutsideTheMask", 100, 100, HitType::Melee, HitType::RayCast, 30, 100, false, 0},
        DamageCase{"MaskOfNothing", 100, 100, HitType{}, HitType::Explosion, 500, 100, false, 0},
        DamageCase{"OneOfSeveral", 100, 100, HitType::Melee | HitType::Laser, HitType::Laser, 10, 90, false, 0},
        DamageCase{"NegativeHealsToTheMaximum", 90, 100, HitType::RayCast, HitType::RayCast, -50, 100, false, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Health, DiesOnceAndStaysDeadUntilResurrected) {
  Health health(100, 100, HitType::RayCast);
  health.Enable(false);
  Told told(health);
  DamageArgs killing(200, {}, {}, HitType::RayCast);
  health.GetDamage(killing);
  DamageArgs again(10, {}, {}, HitType::RayCast);
  health.GetDamage(again);
  EXPECT_EQ(told.died, 1);
  // The death carries the hit's full amount of 200, not the 100 points that were left to take.
  EXPECT_FLOAT_EQ(told.lastDeath, 200);
  EXPECT_EQ(told.damaged, 2);
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 0);

  // The argument is a share of the maximum: half of 100 gives 50 points.
  health.Resurrect(0.5f);
  EXPECT_FALSE(health.IsDead());
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 50);
  EXPECT_EQ(told.changed, 1);
}

TEST(Health, DiedForcesDeathEveryTimeAndKeepsThePoints) {
  Health health(50, 100);
  health.Enable(false);
  Told told(health);
  // Died looks neither at the points nor at an earlier death, so two calls tell two deaths while
  // 50 points remain.
  health.Died(DamageArgs());
  health.Died(DamageArgs());
  EXPECT_TRUE(health.IsDead());
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 50);
  EXPECT_EQ(told.died, 2);
}

TEST(Health, SilentDamageIgnoresTheMaskAndDiesWithAnEmptyRecord) {
  Health health(10, 100);
  health.Enable(false);
  Told told(health);
  health.GetDamageSilent(25);
  EXPECT_TRUE(health.IsDead());
  EXPECT_EQ(told.damaged, 0);
  EXPECT_EQ(told.died, 1);
  // The record is empty, so the death reports 0 and not the 25 that caused it.
  EXPECT_FLOAT_EQ(told.lastDeath, 0);
}

TEST(Health, MaximumChanges) {
  Health health(80, 100);
  health.Enable(false);
  Told told(health);
  // Both values rise by 10, to 90 of 110. Lowering the maximum to 40 then cuts the points from 90
  // to 40, and each of the two calls tells one change.
  health.AddHealth(10);
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 90);
  EXPECT_FLOAT_EQ(health.MaxHealth(), 110);
  health.SetMaxHealth(40);
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 40);
  EXPECT_EQ(told.changed, 2);
}

TEST(Health, WorksBeforeEnableWithoutTellingAnyone) {
  Health health(80, 100, HitType::RayCast);
  // There is nothing to subscribe to yet, so the calls below must cope with events that are null.
  EXPECT_EQ(health.OnChangeHealth(), nullptr);
  health.AddHealth(10);
  DamageArgs args(200, {}, {}, HitType::RayCast);
  health.GetDamage(args);
  EXPECT_TRUE(health.IsDead());
}

TEST(Health, PercentAndFullness) {
  EXPECT_FLOAT_EQ(Health(25, 100).HealthPercent(), 0.25f);
  // A maximum of 0 has to give 0, where a plain division of 0 by 0 would give NaN.
  EXPECT_FLOAT_EQ(Health(0, 0).HealthPercent(), 0);
  // Full allows a small gap: 99.95 of 100 passes and 99.8 does not.
  EXPECT_TRUE(Health(99.95f, 100).IsFullHp());
  EXPECT_FALSE(Health(99.8f, 100).IsFullHp());
}

TEST(Health, SetUpPrefersItsOwnAssetThenTheGivenOne) {
  frame::HealthData given;
  given.MaxHealth = 250;
  Health plain(10, 100);
  // Without any data SetUp fills the points from 10 up to the maximum of 100; with the given data
  // it replaces both values by 250.
  plain.SetUp();
  EXPECT_FLOAT_EQ(plain.CurrentHealth(), 100);
  EXPECT_FLOAT_EQ(plain.MaxHealth(), 100);
  plain.SetUp(&given);
  EXPECT_FLOAT_EQ(plain.CurrentHealth(), 250);
  EXPECT_FLOAT_EQ(plain.MaxHealth(), 250);
}

TEST(Health, ANewEnableDropsTheOldSubscribers) {
  Health health(100, 100, HitType::RayCast);
  health.Enable(false);
  Told told(health);
  // The second Enable cuts off the Told made before it, so the death that follows is not counted.
  health.Enable(false);
  health.Died(DamageArgs());
  EXPECT_EQ(told.died, 0);
}

}  // namespace
}  // namespace world
