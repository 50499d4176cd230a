/*
 * Sets off explosives made from templates and checks what the blast does to people, loose bodies,
 * fixed targets and other explosives. Explosion does its work inside the call: records are
 * delivered and neighbours go off before it returns, so many checks run no frame. The exploded
 * object goes a little later, which is why a Ref to it can still be asked at once but tests as
 * false after some frames.
 */
#include "blast_test.h"

#include "combat/gun_test.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/damage/elemental_damage_handler.h"

namespace cast {

namespace {

using Names = std::vector<std::string>;

// Lost must list names in the order Severed walks them, head, arms, then thighs, left before
// right, because the two lists are compared element by element.
struct LimbCase {
  std::string_view Person;
  std::string_view Explosive;
  Vec3 At;
  Names Lost;
};

class LimbsByBlast : public BlastTest, public ::testing::WithParamInterface<LimbCase> {};

// A small blast takes the limbs nearer to it, a heavy body gives one, a big blast takes everything; all die.
TEST_P(LimbsByBlast, TakesLimbsByTheBlastsSizeAndWhereItWentOff) {
  const LimbCase& c = GetParam();
  const Ref<Character> person = Spawn(std::string(c.Person));
  RunFrames(10);
  Explosive(c.Explosive, c.At)->Explosion();
  RunFrames(2);
  EXPECT_EQ(Severed(*person), c.Lost);
  EXPECT_TRUE(person->Health().IsDead());
}

const Names kEverything{"Head", "UpperArmL", "UpperArmR", "ThighL", "ThighR"};

// Height picks the limbs: the same grenade at y 0.2 takes slim's thighs and at 1.35 the arms.
// Butch gives up one thigh where slim gives two, and frail loses everything to the same blast. The
// barrel takes all five limbs from 1.2 away, even from butch.
INSTANTIATE_TEST_SUITE_P(Blasts, LimbsByBlast,
                         ::testing::Values(LimbCase{"slim", "grenade", {0.3f, 0.2f, 0}, {"ThighL", "ThighR"}},
                                           LimbCase{"slim", "grenade", {0.3f, 1.35f, 0}, {"UpperArmL", "UpperArmR"}},
                                           LimbCase{"butch", "grenade", {0.3f, 0.2f, 0}, {"ThighL"}},
                                           LimbCase{"frail", "grenade", {0.3f, 0.2f, 0}, kEverything},
                                           LimbCase{"slim", "barrel", {1.2f, 0.6f, 0}, kEverything},
                                           LimbCase{"butch", "barrel", {1.2f, 0.6f, 0}, kEverything}));

TEST_F(BlastTest, AHeavyBodyWithoutLegsLosesOneOtherLimbToABlastAtItsFeet) {
  const Ref<Character> person = Spawn("butch");
  RunFrames(10);
  PartNamed(*person, "ThighL")->Disconnect();
  PartNamed(*person, "ThighR")->Disconnect();
  // Only the handler forgets the two thighs here. The parts keep their own Disconnected flag, so
  // Severed still counts them: 2 taken by hand and 1 by the blast make 3, which leaves 2 of the 5
  // limbs.
  person->DamageHandler().ForgetSevered();
  // The record a small blast at its feet sends through the legs' volume.
  const Ref<ExplosionWeapon> grenade = Explosive("grenade", {30, 0, 0});
  // The grenade stands 30 away and is not set off; it serves only as the sender of this hand-made
  // record.
  DamageArgs args(100, grenade, {0, 0.1f, 0}, HitType::Explosion, {}, {0, 1, 0});
  person->LegsProvider()->GetDamage(args);
  EXPECT_EQ(Severed(*person).size(), 3u);
  EXPECT_EQ(person->DamageHandler().DisconnectableParts().size(), 2u);
}

// One record for each thing in reach; bodies are pushed in the play plane only, from the weapon outwards.
TEST_F(BlastTest, DamagesWhatItReachesAndPushesBodiesInThePlayPlane) {
  const Ref<ExplosionWeapon> grenade = Explosive("grenade", {0, 5, 0});
  const Ref<ShotTarget> fixed =
      Make(R"({"components": {"BoxCollider": {"size": 0.3}, "ShotTarget": {}}})", {.Position = Vec3(-1, 5, 0)})
          ->Get<ShotTarget>();
  const Ref<Rigidbody> loose =
      Make(R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 0.3}}})",
           {.Position = Vec3(1, 5.5f, 1)})
          ->Get<Rigidbody>();
  const Ref<Rigidbody> far =
      Make(R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 0.3}}})",
           {.Position = Vec3(10, 5, 0)})
          ->Get<Rigidbody>();
  grenade->Explosion();
  ASSERT_EQ(fixed->Records.size(), 1u);
  const DamageArgs& record = fixed->Records[0];
  EXPECT_EQ(record.HitType, HitType::Explosion);
  EXPECT_EQ(record.Amount, grenade->Damage());
  EXPECT_EQ(record.Sender.As<IExplosion>(), grenade);
  EXPECT_NEAR(record.Normal.x, -1, 1e-4f);
  // The box is 0.3 wide and centred at x -1, so its face towards the grenade is at -0.85.
  EXPECT_NEAR(record.HitPoint.x, -0.85f, 1e-3f);
  // This body sits 1 off the play plane in z, yet the push must have no z at all. Gravity is off,
  // so the velocity comes from the blast alone.
  const Vec3 push = loose->Velocity();
  EXPECT_GT(push.x, 0);
  EXPECT_GT(push.y, 0);
  EXPECT_EQ(push.z, 0);
  EXPECT_EQ(far->Velocity(), Vec3{});
  // A second request finds it spent.
  grenade->Explosion();
  EXPECT_EQ(fixed->Records.size(), 1u);
}

TEST_F(BlastTest, ACharacterIsReachedOnceThroughItsHitVolumes) {
  const Ref<Character> person = Spawn("slim");
  RunFrames(10);
  int records = 0;
  person->HealthRecord().OnGetDamage()->Subscribe(*person, [&](const DamageArgs&) { ++records; });
  // Both volumes lie in reach of a small blast, which leaves the bones alone.
  Explosive("grenade", {0.3f, 0.9f, 0})->Explosion();
  EXPECT_EQ(records, 1);
}

TEST_F(BlastTest, BarrelsSetEachOtherOffAndTheirEffectsGoWhenDone) {
  const Ref<ExplosionWeapon> first = Explosive("barrel", {0, 0.6f, 0});
  const Ref<ExplosionWeapon> second = Explosive("barrel", {2.5f, 0.6f, 0});
  const Ref<ExplosionWeapon> apart = Explosive("barrel", {20, 0.6f, 0});
  // The effect is fetched before the blast, since the barrel it is found under is destroyed; it
  // must outlive the barrel and go later by itself.
  const Ref<SceneObject> effect = first->Self().Find("Blast");
  first->Explosion();
  EXPECT_TRUE(second->IsExploded());
  EXPECT_FALSE(apart->IsExploded());
  RunFrames(2);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->IsActive());
  RunFrames(100);
  EXPECT_FALSE(effect);
}

// A hard knock sets off a plain explosive; the charge and the mine only ever go off when told.
TEST_F(BlastTest, AHardKnockSetsOffOnlyThePlainExplosive) {
  // Each at its own height, out of the others' reach.
  Make(R"({"components": {"BoxCollider": {"size": [1, 30, 6]}}})", {.Position = Vec3(4, 15, 0)});
  std::vector<Ref<ExplosionWeapon>> thrown;
  for (const std::string_view kind : {"grenade", "c4", "claymore"}) {
    // The heights come out as 3, 12 and 21, all within the wall's 0 to 30. Passing true leaves out
    // the kinematic setting, which would keep physics from moving the weapon.
    const Ref<ExplosionWeapon> weapon = Explosive(kind, {1, 3 + 9.0f * thrown.size(), 0}, true);
    weapon->Self().Get<Rigidbody>()->SetUseGravity(false);
    // From x 1 to the wall's near face at 3.5 is 2.5 units, about 0.1 seconds at this speed, so 15
    // frames are ample for the knock.
    weapon->Self().Get<Rigidbody>()->SetVelocity({25, 0, 0});
    thrown.push_back(weapon);
    RunFrames(15);
  }
  EXPECT_FALSE(thrown[0]);
  EXPECT_TRUE(thrown[1] && !thrown[1]->IsExploded());
  EXPECT_TRUE(thrown[2] && !thrown[2]->IsExploded());
}

TEST_F(BlastTest, TheFireBottleSetsAlightWhatItReaches) {
  const Ref<ExplosionWeapon> bottle = Explosive("molotov", {0, 5, 0});
  const Ref<ShotTarget> fixed =
      Make(R"({"components": {"BoxCollider": {"size": 0.3}, "ShotTarget": {}}})", {.Position = Vec3(-1, 5, 0)})
          ->Get<ShotTarget>();
  bottle->Explosion();
  ASSERT_EQ(fixed->Records.size(), 1u);
  EXPECT_EQ(fixed->Records[0].HitType, HitType::Elemental);
  const Ref<world::IElementalDamageDealer> fire = fixed->Records[0].Sender.As<world::IElementalDamageDealer>();
  ASSERT_TRUE(fire);
  EXPECT_EQ(fire->ElementalType(), world::ElementalType::Fire);
}

TEST_F(BlastTest, TheExplodeEntryAndDeathBothSetItOff) {
  const Ref<ExplosionWeapon> byMenu = Explosive("grenade", {0, 2, 0});
  const std::optional<world::ActionList> actions = byMenu->SelectableActions();
  ASSERT_TRUE(actions && actions->size() == 1);
  (*actions)[0]->Do();
  EXPECT_TRUE(byMenu->IsExploded());
  const Ref<ExplosionWeapon> byDeath = Explosive("grenade", {10, 2, 0});
  byDeath->Health().Died({});
  EXPECT_TRUE(byDeath->IsExploded());
}

}  // namespace

}  // namespace cast
