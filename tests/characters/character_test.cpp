/*
 * Follows a character from its spawn to its death: standing, walking, stuns, damage, saves and
 * bodies that come apart. The tests act through the character's own calls, let frames or seconds
 * pass where the effect needs them, and read back its state, health, animator and bus messages.
 * Damage is checked against the 100 health a slim character spawns with. Several checks follow a
 * call with no frame between, which pins the effect to the call itself.
 */
#include "character_test.h"

#include "engine/reactive/message_bus.h"

namespace cast {
namespace {

TEST_F(CharacterTest, EveryKindStandsOnTheFloorFacingItsWay) {
  for (const char* kind : {"slim", "frail", "butch"}) {
    const Ref<Character> character = Spawn(kind, {0, 0, 0});
    RunFrames(60);
    EXPECT_EQ(character->State(), RagdollState::Puppet) << kind;
    EXPECT_GT(character->Head()->Self().Position().y, 1.4f) << kind;
    EXPECT_GT(character->Body().Forward().x, 0.99f) << kind;
    character->Self().Destroy();
    // The frame lets the destroyed body go before the next kind is spawned on the same spot.
    RunFrames(1);
  }
}

TEST_F(CharacterTest, ASecondInitializeKeepsTheId) {
  const Ref<Character> first = Spawn("slim", {-3, 0, 0});
  const Ref<Character> second = Spawn("slim", {3, 0, 0});
  // Ids are handed out from 1 in order of spawning, and the 9 asked for here is ignored because
  // the character already has its 2.
  second->Initialize(9);
  EXPECT_EQ(first->CharacterId(), 1u);
  EXPECT_EQ(second->CharacterId(), 2u);
}

}  // namespace
}  // namespace cast

namespace cast {
namespace {

TEST_F(CharacterTest, WalksAlongItsFacingTurnsDancesAndFreezes) {
  const Ref<Character> character = Spawn("slim");
  RunFrames(15);
  character->Locomotion().Move(true);
  RunFrames(60);
  EXPECT_EQ(character->State(), RagdollState::Puppet);
  EXPECT_GT(PelvisOf(*character).x, 2.5f);
  EXPECT_TRUE(character->Animator()->GetBool(AnimatorId("Walk")));

  // Turned round, it walks back the other way.
  character->TargetRotation = Euler(0, -90, 0);
  // These frames cover the turn, during which it may still drift the old way. Only the 30 after
  // them are measured, from where it stands then.
  RunFrames(60);
  const float turned = PelvisOf(*character).x;
  RunFrames(30);
  EXPECT_LT(PelvisOf(*character).x, turned - 0.5f);
  EXPECT_LT(character->Body().Forward().x, -0.9f);

  character->Locomotion().Move(false);
  character->Locomotion().Dance(true);
  RunFrames(10);
  EXPECT_TRUE(character->Animator()->IsInState(AnimatorId("Dance")));

  character->OnFreeze(true);
  // Freezing switches off both the animator and the muscles within the call, and unfreezing brings
  // the animator back the same way, with the pin weight still full.
  EXPECT_FALSE(character->Animator()->IsEnabled());
  EXPECT_FALSE(character->Parts().front()->MuscleBroadcaster()->IsEnabled());
  character->OnFreeze(false);
  EXPECT_TRUE(character->Animator()->IsEnabled());
  EXPECT_EQ(character->RagdollRig().PinWeight(), 1);
}

TEST_F(CharacterTest, ThePlaneHoldMovesAtMostItsSpeedAStep) {
  const Ref<Character> character = Spawn("slim");
  // 0.02 s at 3 a second: 0.06 a step.
  character->Body().SetPosition({0, 0, 0.05f});
  RunFrames(1);
  // The offset of 0.05 is less than one step of 0.06, so the body lands exactly on the plane
  // instead of swinging past it.
  EXPECT_EQ(character->Body().Position().z, 0);
  // Far off the plane it comes back 0.06 a step, and no faster.
  character->Body().SetPosition({0, 0, 1});
  int steps = 0;
  // Physics steps are counted because a frame need not hold exactly one. With three steps the body
  // would stand at 1 - 0.18 = 0.82.
  Subscription counting = OnPhase(Phase::Physics).Subscribe([&] { ++steps; });
  RunFrames(3);
  EXPECT_NEAR(character->Body().Position().z, 1 - 0.06f * steps, 1e-4f);
}

TEST_F(CharacterTest, AStunStopsWalkingForItsTimeOnlyAndIsNotExtended) {
  const Ref<Character> character = Spawn("slim");
  CustomCharacterController& legs = character->Locomotion();
  legs.Move(true);
  legs.Dance(true);
  legs.Stun(2, world::StunType::Screen);
  EXPECT_TRUE(legs.IsStunned());
  EXPECT_FALSE(legs.IsMoving());
  EXPECT_FALSE(legs.IsDancing());
  RunFor(1);
  // Asked one second into a stun of two. At 2.1 seconds the character is free, so this call
  // neither lengthened nor replaced the first; a fresh five seconds would have lasted until 6.
  legs.Stun(5, world::StunType::Default);
  RunFor(1.1f);
  EXPECT_FALSE(legs.IsStunned());
  // The stun ended the walk for good: it does not resume by itself and needs a new Move.
  EXPECT_FALSE(legs.IsMoving());
  // A body part stuns its character with Default, whatever it was asked.
  character->Head()->Stun(1, world::StunType::Sound);
  EXPECT_TRUE(legs.IsStunned());
}

TEST_F(CharacterTest, DiesOnceAndTellsTheBus) {
  const Ref<Character> character = Spawn("slim");
  RunFrames(10);
  int messages = 0;
  world::PartType part = world::PartType::Body;
  Bus().Subscribe<world::OnCharacterDiedMessage>(*character, [&](const world::OnCharacterDiedMessage& message) {
    ++messages;
    part = message.PartType;
  });
  world::DamageArgs shot = Bullet(*character->Head(), 60);
  character->Head()->GetDamage(shot);
  // The head doubles a bullet, 60 to 120, and the result is written back into the caller's
  // arguments.
  EXPECT_FLOAT_EQ(shot.Amount, 120);
  EXPECT_TRUE(character->TempDead);
  world::DamageArgs again = Bullet(*character->Head(), 60);
  character->Head()->GetDamage(again);
  // A second hit and a direct call to Death both reach a character that is already dead, and
  // neither may send another message.
  character->Death(world::PartType::Body, again);
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(character->Health().IsDead());
  EXPECT_EQ(part, world::PartType::Head);
  EXPECT_FALSE(character->RagdollRig().IsAlive());
  EXPECT_FALSE(character->CanSave());
  // Dead, its state stays; its weights still follow orders.
  character->SetPuppetState(RagdollState::GetUp);
  EXPECT_NE(character->State(), RagdollState::GetUp);
  character->SetPuppetWeight(0.5f, 0.5f, false, 0);
  EXPECT_EQ(character->RagdollRig().PinWeight(), 0.5f);
}

TEST_F(CharacterTest, ABulletCountsByPartAndMaterial) {
  struct Case {
    const char* Part;
    PartMaterial Material;
    float Taken;
  };
  // Each hit is 10 before its factors. On meat the head doubles it to 20, the thigh cuts it to 7,
  // and chest and foot leave it at 10. Metal lets a quarter through: 20 / 4 = 5 on the head and 10
  // / 4 = 2.5 on the upper arm.
  for (const Case& hit : {Case{"Head", PartMaterial::Meat, 20}, Case{"Head", PartMaterial::Metal, 5},
                          Case{"ThighL", PartMaterial::Meat, 7}, Case{"Chest", PartMaterial::Meat, 10},
                          Case{"UpperArmR", PartMaterial::Metal, 2.5f}, Case{"FootR", PartMaterial::Meat, 10}}) {
    // A new character for each case, so that every subtraction starts from 100.
    const Ref<Character> character = Spawn("slim");
    const Ref<CharacterPart> part = PartNamed(*character, hit.Part);
    part->PartMaterial = hit.Material;
    world::DamageArgs shot = Bullet(*part, 10);
    part->GetDamage(shot);
    EXPECT_FLOAT_EQ(character->Health().CurrentHealth(), 100 - hit.Taken) << hit.Part;
    character->Self().Destroy();
  }
}

TEST_F(CharacterTest, AKindOfHitOutsideTheSixIsRefused) {
  const Ref<Character> character = Spawn("slim");
  world::DamageArgs shot = Bullet(*character->Head(), 10);
  // Two flags joined make a value that is no single kind of hit. The throw has to come before any
  // health is taken, hence the check for 100 after it.
  shot.HitType = world::HitType::Explosion | world::HitType::Laser;
  EXPECT_THROW(character->Head()->GetDamage(shot), std::out_of_range);
  EXPECT_EQ(character->Health().CurrentHealth(), 100);
}

TEST_F(CharacterTest, ASaveRoundTripsAndANonPositiveHealthLoadsDead) {
  const Ref<Character> character = Spawn("slim");
  character->TargetRotation = Euler(0, -90, 0);
  CharacterExtraData data = character->Save();
  EXPECT_EQ(data.Position.z, 0);
  EXPECT_EQ(data.Health, 100);

  // The health, dance and facing all differ from what the character has now, so a field that Load
  // passed over would show.
  data.Health = 40;
  data.IsDancing = true;
  data.TargetRotation = Euler(0, 90, 0);
  character->Load(data);
  EXPECT_EQ(character->Health().CurrentHealth(), 40);
  EXPECT_TRUE(character->Locomotion().IsDancing());
  EXPECT_NEAR(Angle(character->TargetRotation, Euler(0, 90, 0)), 0, 0.01f);
  EXPECT_FALSE(character->TempDead);

  // A facing worn to nothing keeps the one it has; a health below 0 is as dead as 0, without the death itself.
  int messages = 0;
  Bus().Subscribe<world::OnCharacterDiedMessage>(*character, [&](const auto&) { ++messages; });
  data.TargetRotation = Quat(0, 0, 0, 0);
  data.Health = -5;
  character->Load(data);
  EXPECT_NEAR(Angle(character->TargetRotation, Euler(0, 90, 0)), 0, 0.01f);
  EXPECT_TRUE(character->TempDead);
  EXPECT_TRUE(character->Health().IsDead());
  EXPECT_EQ(messages, 0);
  // Loading as dead sets the health and TempDead but leaves the rig alive and the bus silent,
  // unlike a real death, which ends the rig and sends the message.
  EXPECT_TRUE(character->RagdollRig().IsAlive());
}

}  // namespace
}  // namespace cast

namespace cast {
namespace {

TEST_F(CharacterTest, ALaserKillBurstsAnOrdinaryBodyAndTakesAFrailOneApart) {
  const Ref<Character> slim = Spawn("slim", {-2, 0, 0});
  const Ref<Character> frail = Spawn("frail", {2, 0, 0});
  RunFrames(5);
  for (const Ref<Character>& character : {slim, frail}) {
    // A bullet of 20 to a meat head costs 40 and would leave the slim one alive; as a laser the
    // same 20 kills.
    world::DamageArgs beam = Bullet(*character->Head(), 20);
    beam.HitType = world::HitType::Laser;
    character->Head()->GetDamage(beam);
    EXPECT_TRUE(character->TempDead);
  }
  // The frail body is in pieces as soon as the hit returns, with no part left to sever, while the
  // slim one gets a moment to burst.
  EXPECT_TRUE(frail->DamageHandler().DisconnectableParts().empty());
  EXPECT_TRUE(PartNamed(*frail, "ThighL")->Disconnected);
  RunFor(0.2f);
  // A Ref turns false once its object is destroyed: the slim character is gone from the scene, the
  // frail one stays as loose parts.
  EXPECT_FALSE(slim);
  EXPECT_TRUE(frail);
}

TEST_F(CharacterTest, AKillingBulletToAMetalHeadKnocksItOff) {
  const Ref<Character> metal = Spawn("slim", {-2, 0, 0});
  const Ref<Character> meat = Spawn("slim", {2, 0, 0});
  metal->Head()->PartMaterial = PartMaterial::Metal;
  for (const Ref<Character>& character : {metal, meat}) {
    // Large enough to kill through metal as well: 1000 doubled and quartered is 500, far above
    // 100. Both die, so the material alone decides whose head comes off.
    world::DamageArgs shot = Bullet(*character->Head(), 1000);
    character->Head()->GetDamage(shot);
  }
  EXPECT_TRUE(metal->Head()->Disconnected);
  EXPECT_FALSE(meat->Head()->Disconnected);
}

}  // namespace
}  // namespace cast
