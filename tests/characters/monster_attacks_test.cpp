/*
 * Drives monster attacks and obstacle strategies directly, without the behaviour tree. An attack
 * is fetched from the controller by index, given a target set on that controller, started with
 * Attack or ManualAttack and, where it strikes by animation, sent a MeleeEventObject in place of
 * the animation's key; End closes it. The results are read from a BlowCounter or a victim's health
 * and from the counts of pooled effects, sounds and melee details, which show whether an attack
 * gives back what it took. The strategies run as coroutines on the controller and leave their
 * status in a shared result.
 */
#include <gtest/gtest.h>

#include <optional>

#include "characters/character.h"
#include "characters/monster/avoid_obstacle.h"
#include "characters/monster/melee_attacks.h"
#include "characters/monster/monster_attack.h"
#include "characters/monster/monster_character_controller.h"
#include "characters/monster/ranged_attacks.h"
#include "characters/parts/character_part.h"
#include "combat/weapon.h"
#include "combat/weapons/multi_barrel_rocket_weapon.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/ragdoll/puppet.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/melee_custom_data.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"

namespace cast {

using namespace engine;

// Something that only counts the blows it takes, and remembers the last one's source.
class BlowCounter final : public Component, public world::IDamagable {
 public:
  void GetDamage(world::DamageArgs& args) override {
    ++Blows;
    Total += args.Amount;
    // Details of another kind, or none at all, give an empty reference here, so such a blow counts
    // as not coming from a monster.
    const Ref<world::MeleeCustomData> details = args.CustomData.As<world::MeleeCustomData>();
    FromMonster = details && details->IsMonsterAttack();
  }
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Weak; }

  int Blows = 0;
  float Total = 0;
  bool FromMonster = false;
};

// The registration lets the JSON in Counter name this type as a component.
REGISTER_TYPE(BlowCounter);

namespace {

class MonsterAttacks : public sandbox::SandboxScopeTest {
 protected:
  MonsterAttacks() {
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 6]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  // The colliders are switched on by hand after creation, and two frames run, so that strikes and
  // casts have a body to find.
  Ref<Character> SpawnCharacter(std::string_view id, Vec3 at, float yaw = 90) {
    const Ref<Character> made =
        scope->Get<world::IMainFactory>().Create<Character>(std::string(id), at, Euler(0, yaw, 0));
    made->EnableColliders();
    RunFrames(2);
    return made;
  }
  // Writes the JSON as a template and hands it to the character factory directly, which lets a
  // test give a monster its own attack data without an id of its own.
  Ref<Character> SpawnTemplate(const std::string& path, std::string json, Vec3 at) {
    Write(path, std::move(json));
    const Ref<Character> made =
        scope->Get<world::ICharacterFactory>().Create(Template(path), at, Euler(0, 90, 0), "test_monster");
    made->EnableColliders();
    RunFrames(2);
    return made;
  }
  // A body of two colliders that counts what it takes, on the Default layer.
  Ref<BlowCounter> Counter(Vec3 at) {
    // Gravity is off so that the body stays at the height the strikes are aimed at. The knob is a
    // child with its own collider, which makes one strike find two colliders belonging to one
    // damageable.
    return SandboxScopeTest::Make(R"({"components": {"Rigidbody": {"mass": 5, "useGravity": false},
                                        "BoxCollider": {"size": [0.3, 0.3, 0.3]}, "BlowCounter": {}},
                                      "children": {"Knob": {"position": [0, 0.2, 0],
                                        "components": {"SphereCollider": {"radius": 0.12}}}}})",
                                  {.Position = at})
        ->Get<BlowCounter>();
  }
  // A strike key at a point, as the animation would send it from a bone there.
  MeleeEventObject StrikeAt(Vec3 at) {
    _bone = SandboxScopeTest::Make(R"({})", {.Position = at});
    return MeleeEventObject(_bone, {});
  }
  // Throws std::bad_cast for a character whose controller is not a monster's, so it must not be
  // used on the slim victims.
  static MonsterCharacterController& Brain(Character& character) {
    return dynamic_cast<MonsterCharacterController&>(character.Locomotion());
  }
  // The index follows the order of the monster's attack data. A bad index or a wrong type throws,
  // so reordering that data breaks these tests loudly.
  template <class T>
  static T& AttackOf(Character& character, size_t index) {
    return dynamic_cast<T&>(*Brain(character).Attacks().at(index));
  }
  frame::VFXFactory& Effects() { return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()); }

  Ref<SceneObject> _bone;
};

TEST_F(MonsterAttacks, AStrikeHitsEachDamageableInItsBoxOnceAndShowsItsEffectOnlyOnPeople) {
  const Ref<Character> ocullo = SpawnCharacter("BigOcullo", {-3, 0, 0});
  const Ref<Character> bob = SpawnCharacter("slim", {3, 0, 0}, -90);
  DefaultMonsterAttack& smash = AttackOf<DefaultMonsterAttack>(*ocullo, 0);
  const Ref<BlowCounter> box = Counter({0, 1, 0});
  const Ref<world::AbstractObject> crate =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("crate", {6, 0.5f, 0});
  RunFrames(1);

  ASSERT_TRUE(Brain(*ocullo).TrySetTargetObject(*crate));
  // Both halves strike the same box at the same spot; what changes is the target, first a crate
  // and then a person. The effect therefore depends on whom the attack is aimed at, not on the
  // body it meets.
  smash.Attack(Brain(*ocullo).Target());
  smash.OnAnimEvent(StrikeAt({0, 1.1f, 0}));
  EXPECT_EQ(box->Blows, 1) << "two colliders of one body take one blow";
  EXPECT_FLOAT_EQ(box->Total, 35);
  EXPECT_TRUE(box->FromMonster) << "the blow names the attack as its source";
  EXPECT_EQ(Effects().CountOut("MonsterHit"), 0) << "no effect for a prop";
  // The test never touches the details itself, so a count of zero means that the attack released
  // them.
  EXPECT_EQ(world::MeleeCustomData::CountOut(), 0) << "the details went back";

  ASSERT_TRUE(Brain(*ocullo).TrySetCharacterTarget(*bob));
  smash.Attack(Brain(*ocullo).Target());
  smash.OnAnimEvent(StrikeAt({0, 1.1f, 0}));
  EXPECT_EQ(box->Blows, 2);
  EXPECT_EQ(Effects().CountOut("MonsterHit"), 1) << "a person's hit shows the effect";
  RunFrames(2);
  smash.End();
  RunFrames(2);
  EXPECT_EQ(Effects().CountOut("MonsterHit"), 0) << "ending the attack gives the effect back";
  // Two strikes, one blow each on the box: the person, three units away, was the target but was
  // not hit.
  EXPECT_EQ(smash.Landed(), 2);
}

// A duration of 1 over a step of 0.25 gives 4, plus the tick at the start makes 5 cuts, and 5 cuts
// of 4 points make the 20 expected below.
TEST_F(MonsterAttacks, AChainsawCutsFloorOfItsTimeOverItsTickPlusOneTimesAndStopsWhenEnded) {
  const Ref<Character> sawyer = SpawnTemplate("test/sawyer", R"({"extends": "characters/monsters/monster",
      "components": {"CustomCharacterController": {"_monsterAttacksData": [
        {"type": "ChainsawMeleeAttackData", "_damage": 4, "DamageDuration": 1, "TickStep": 0.25,
         "_meleeExtentsSize": 0.5, "_layerMask": ["Default"]}]}}})",
                                              {-3, 0, 0});
  const Ref<Character> bob = SpawnCharacter("slim", {3, 0, 0}, -90);
  ChainsawMeleeAttack& saw = AttackOf<ChainsawMeleeAttack>(*sawyer, 0);
  const Ref<BlowCounter> box = Counter({0, 1, 0});
  ASSERT_TRUE(Brain(*sawyer).TrySetCharacterTarget(*bob));
  saw.Attack(Brain(*sawyer).Target());
  saw.OnAnimEvent(StrikeAt({0, 1, 0}));
  EXPECT_EQ(box->Blows, 1) << "the first tick lands at once";
  // Twice as long as the cut lasts, so that a tick too many would show up in the count.
  RunFor(2);
  EXPECT_EQ(box->Blows, 5) << box->Total;
  EXPECT_FLOAT_EQ(box->Total, 20);
  EXPECT_EQ(world::MeleeCustomData::CountOut(), 0) << "a finished cut gives its details back";

  // The new cut lands its first tick at once, which is the sixth blow. End comes before any time
  // has run, so the ticks that would follow are dropped.
  saw.OnAnimEvent(StrikeAt({0, 1, 0}));
  saw.End();
  RunFor(2);
  EXPECT_EQ(box->Blows, 6) << "an ended attack stops its cut at the next wait";
  EXPECT_EQ(world::MeleeCustomData::CountOut(), 0);
}

TEST_F(MonsterAttacks, TheKnifeSlidesOutForItsAttackAndOneShotsAUnitWhoseHeadIsMarked) {
  const Ref<Character> rivvok = SpawnCharacter("Rivvok", {-3, 0, 0});
  KnifeAttack& knife = AttackOf<KnifeAttack>(*rivvok, 0);
  EXPECT_FALSE(knife.Knife()->IsActiveSelf()) << "hidden at rest";
  // Differs from the plain hopper in the one flag on its head, so any difference in the damage
  // comes from that flag.
  Write("test/marked_hopper", R"({"extends": "units/hopper", "change": {"Head": {"components": {
          "ZorbinHead": {"_isOneShot": true}}}}})");
  // These units do not come from the factory, so their tree is injected by hand. The head is then
  // told to show, which takes time: the test waits and asserts it before striking.
  const auto unitAt = [&](const Template& kind, Vec3 at) {
    const Ref<SceneObject> made = kind.Instantiate({.Position = at});
    scope->InjectTree(*made);
    RunFrames(2);
    const Ref<Gubba> unit = made->Get<Gubba>();
    unit->Head().ShowHead();
    return unit;
  };
  const Ref<Gubba> plain = unitAt(Template("units/hopper"), {0, 0.5f, 0});
  const Ref<Gubba> marked = unitAt(Template("test/marked_hopper"), {0, 0.5f, 3});
  RunFor(0.6f);
  ASSERT_TRUE(plain->Head().HeadIsShown() && marked->Head().HeadIsShown());

  ASSERT_TRUE(Brain(*rivvok).TrySetTargetObject(*plain));
  knife.Attack(Brain(*rivvok).Target());
  RunFor(0.3f);
  EXPECT_TRUE(knife.Knife()->IsActiveSelf()) << "shown while attacking";
  knife.OnAnimEvent(StrikeAt(plain->Self().Position()));
  EXPECT_FLOAT_EQ(plain->Health().CurrentHealth(), 70) << "a blow on the box reaches the head";
  knife.OnAnimEvent(StrikeAt(marked->Self().Position()));
  EXPECT_TRUE(marked->Health().IsDead()) << "30 points on a marked head become 300000";
  knife.End();
  // The knife is not hidden at the moment of End but after sliding back, hence the wait before the
  // check.
  RunFor(0.3f);
  EXPECT_FALSE(knife.Knife()->IsActiveSelf()) << "hidden again once the slide back ends";
}

TEST_F(MonsterAttacks, ASoundWaveGivesBackItsSoundOnEveryNewStrikeAndAtTheEnd) {
  const Ref<Character> radio = SpawnCharacter("RadioMan", {-3, 0, 0});
  const Ref<Character> bob = SpawnCharacter("slim", {0, 0, 0}, -90);
  StunSoundWaveAttack& wave = AttackOf<StunSoundWaveAttack>(*radio, 0);
  auto& sources = dynamic_cast<frame::AudioFactory&>(scope->Get<frame::IAudioFactory>());
  // Playing the sound once and releasing it leaves a source in the pool. The strikes below can
  // then draw on that one, and the kept count falls by one instead of a new source being made.
  const Ref<AudioSource> first = scope->Get<frame::IAudioService>().Play(wave.Data().OnAttack, {}, 1);
  scope->Get<frame::IAudioService>().Release(first);
  const int kept = sources.KeptCount();
  ASSERT_TRUE(Brain(*radio).TrySetCharacterTarget(*bob));
  wave.Attack(Brain(*radio).Target());
  wave.OnAnimEvent(StrikeAt({}));
  // The second strike has to give back the source of the first, otherwise End would return one of
  // two.
  wave.OnAnimEvent(StrikeAt({}));
  EXPECT_EQ(sources.KeptCount(), kept - 1) << "one source out however often it struck";
  EXPECT_TRUE(wave.IsEnabled());
  wave.End();
  EXPECT_EQ(sources.KeptCount(), kept);
  EXPECT_FALSE(wave.IsEnabled());
}

TEST_F(MonsterAttacks, AFlashStunsEachCharacterOncePerPassAndNothingForADeadTarget) {
  // The layer mask leaves out Environment, so the floor is not among the things the flash can
  // find. The damage is set above zero because the test also checks that the flash hurts.
  const Ref<Character> flasher = SpawnTemplate("test/flasher", R"({"extends": "characters/monsters/monster",
      "components": {"CustomCharacterController": {"_attackSelectorTypeType": "GlimboSelector", "_monsterAttacksData": [
        {"type": "GlimboFlashData", "Particle": "effects/monster_hit", "_damage": 10, "StunDuration": 0.2,
         "StartOffset": 0.8, "CastSize": 0.9, "OffsetVector": [0, 0, 1], "HeadForward": [0, 0, 1],
         "_layerMask": ["Ragdoll", "Character"]},
        {"type": "DefaultMeleeAttackData"}]}}})",
                                               {-1, 0, 0});
  const Ref<Character> bob = SpawnCharacter("slim", {0, 0, 0}, -90);
  MonsterCharacterController& brain = Brain(*flasher);
  GlimboFlashAttack& flash = AttackOf<GlimboFlashAttack>(*flasher, 0);
  ASSERT_TRUE(brain.TrySetCharacterTarget(*bob));
  // ManualAttack starts the flash by itself: no strike key is sent, and the first pass has landed
  // by the time it returns.
  flash.ManualAttack(brain.Target());
  EXPECT_TRUE(flash.InAttack());
  EXPECT_EQ(flash.Landed(), 1) << "many colliders of one person, one stun in a pass";
  EXPECT_TRUE(bob->Locomotion().IsStunned());
  EXPECT_LT(bob->Health().CurrentHealth(), 100) << "a flash with damage also hurts";
  // Longer than the stun of 0.2 seconds, and just enough for one more pass.
  RunFor(0.35f);
  EXPECT_EQ(flash.Landed(), 2) << "and again in the next pass";
  EXPECT_FALSE(flasher->Locomotion().IsStunned()) << "never its own screen's owner";
  flash.End();
  EXPECT_FALSE(flash.InAttack());
  RunFor(1);
  // Taken a second after End, so that nothing left over from the first flash can be mistaken for a
  // hit on the dead target.
  const int passes = flash.Landed();

  bob->HealthRecord().Died({});
  flash.ManualAttack(brain.Target());
  EXPECT_TRUE(flash.InAttack()) << "on, but with nothing to look at";
  RunFor(1);
  EXPECT_EQ(flash.Landed(), passes);
  flash.End();
}

// Sends the same 40-point explosion to the same part twice and changes only the sender, so the
// owner's immunity must come from who sent it and not from the hit type.
TEST_F(MonsterAttacks, TheLauncherInARadioHeadNeverHurtsItsOwnerButAnotherGunDoes) {
  const Ref<Character> radio = SpawnCharacter("RadioMan", {-3, 0, 0});
  const Ref<MultiBarrelRocketWeapon> launcher = AttackOf<RadioKnifeThrowAttack>(*radio, 2).Weapon();
  ASSERT_TRUE(launcher);
  EXPECT_TRUE(launcher->Self().IsUnder(*HeadBone(*radio))) << "it sits in the head that the body wears";
  const Ref<Weapon> pistol = scope->Get<world::IMainFactory>().Create<Weapon>("pistol", {3, 0.5f, 0});
  CharacterPart& chest = *radio->Parts()[1];
  for (const auto& [sender, hurts] : std::vector<std::pair<Ref<Object>, bool>>{{launcher, false}, {pistol, true}}) {
    const float before = radio->Health().CurrentHealth();
    world::DamageArgs blast(40, sender, chest.Self().Position(), world::HitType::Explosion, {}, {1, 0, 0});
    radio->GetDamage(chest, blast);
    // One check covers both cases: health has to drop for the pistol and must not drop for the
    // launcher.
    EXPECT_EQ(radio->Health().CurrentHealth() < before, hurts) << sender->ClassName();
  }
}

TEST_F(MonsterAttacks, AHopRisesByTheBlockedProbesUpToItsCap) {
  Write("test/hop", R"({"type": "JumpAvoidObstacle", "_jumpForce": 2, "_minJump": 2.5, "_maxJump": 2.5})");
  const Asset<JumpAvoidObstacle> hop = LoadAsset<JumpAvoidObstacle>("test/hop");
  // Each blocked probe adds the jump force of 2, and the sum is cut at 2.5: one gives 2, two give
  // 4 and three give 6, both cut to 2.5. With none blocked the speed is 0, so the minimum of 2.5
  // does not lift it.
  const std::vector<std::pair<int, float>> cases = {{0, 0}, {1, 2}, {2, 2.5f}, {3, 2.5f}};
  for (const auto& [blocked, speed] : cases) EXPECT_FLOAT_EQ(hop->UpwardSpeed(blocked), speed) << blocked;
}

// Runs a strategy as the tree's action would; the result is there once it has ended.
std::shared_ptr<std::optional<NodeStatus>> StartAvoid(Asset<AbstractAvoidObstacle> strategy, Ref<Character> character,
                                                      MonsterCharacterController& brain) {
  // Shared between the coroutine and the test, so it stays valid whichever lets go first. An empty
  // optional means that the strategy is still running.
  auto result = std::make_shared<std::optional<NodeStatus>>();
  brain.Run([strategy, character, brain = Ref<MonsterCharacterController>(&brain), result]() -> Task<> {
    *result = co_await strategy->Avoid(character, brain->Target(), brain);
  });
  return result;
}

TEST_F(MonsterAttacks, AHopperThatMayAttackTheObstacleRefusesToJumpAtADestroyableOne) {
  const Ref<Character> radio = SpawnCharacter("RadioMan", {-3, 0, 0});
  const Ref<world::AbstractObject> crate =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("crate", {-2, 0.5f, 0});
  RunFrames(1);
  MonsterCharacterController& brain = Brain(*radio);
  ASSERT_TRUE(brain.TrySetTargetObject(*crate));
  // Set by hand, because the refusal needs both this mark on the target and the strategy's own
  // permission to attack.
  brain.Target().IsDestroyable = true;
  Write("test/attacker_hop", R"({"type": "JumpAvoidObstacle", "_canAttackObstacle": true})");
  const Asset<JumpAvoidObstacle> hop = LoadAsset<JumpAvoidObstacle>("test/attacker_hop");
  const auto result = StartAvoid(hop, radio, brain);
  // No frame has run since the start, so a value here proves that the strategy refused before its
  // first wait.
  ASSERT_TRUE(result->has_value()) << "it answers at once";
  EXPECT_EQ(**result, NodeStatus::Failure);
  EXPECT_FALSE(radio->Animator()->GetBool("JumpBool"));
}

TEST_F(MonsterAttacks, ATeleportLandsBeyondAndDropsAPropTargetButWithNoFreeGroundComesBack) {
  Write("test/teleport",
        R"({"type": "TeleportAvoidObstacle", "_delayTime": 0.2, "layerMask": ["Default", "Environment"]})");
  const Asset<TeleportAvoidObstacle> teleport = LoadAsset<TeleportAvoidObstacle>("test/teleport");
  const Ref<Character> rivvok = SpawnCharacter("Rivvok", {-3, 0, 0});
  const Ref<world::AbstractObject> crate =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("crate", {-1.8f, 0.5f, 0});
  RunFrames(1);
  MonsterCharacterController& brain = Brain(*rivvok);
  ASSERT_TRUE(brain.TrySetTargetObject(*crate));
  // The positions are compared through the character target, and the landing is expected one first
  // step from here, on the far side of the crate at x = -1.8.
  const Vec3 start = rivvok->CharacterTarget().Position();
  auto result = StartAvoid(teleport, rivvok, brain);
  RunFor(0.5f);
  // Read in the middle of the teleport, while the body is parked far above the floor; the later
  // check below 0.5 shows that it came down again.
  EXPECT_GT(rivvok->CharacterTarget().Position().y, 10) << "hidden high above the yard meanwhile";
  RunFor(2);
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ(**result, NodeStatus::Success);
  EXPECT_NEAR(rivvok->CharacterTarget().Position().x, start.x + TeleportAvoidObstacle::kFirstStep, 0.01f);
  EXPECT_LT(rivvok->CharacterTarget().Position().y, 0.5f);
  EXPECT_FALSE(brain.Target().IsActive()) << "a prop it went round is dropped";

  // A target destroyed while the body is away leaves its last place to aim past.
  const Ref<Character> gone = SpawnCharacter("slim", {-1, 0, 0}, -90);
  ASSERT_TRUE(brain.TrySetCharacterTarget(*gone));
  const Vec3 from = rivvok->CharacterTarget().Position();
  result = StartAvoid(teleport, rivvok, brain);
  // Destroyed after the strategy has started but before any frame runs. The monster now stands to
  // the right of x = -1, so aiming past the old place takes it one first step to the left.
  gone->Self().Destroy();
  RunFor(3);
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ(**result, NodeStatus::Success);
  EXPECT_NEAR(rivvok->CharacterTarget().Position().x, from.x - TeleportAvoidObstacle::kFirstStep, 0.01f);

  // A strip of bodies along the whole way leaves no free ground: it comes back where it stood.
  SandboxScopeTest::Make(R"({"layer": "Ragdoll", "components": {"BoxCollider": {"size": [400, 0.2, 1]}}})",
                         {.Position = Vec3(0, 0.3f, 0)});
  const Ref<Character> bob = SpawnCharacter("slim", {6, 0, 0}, -90);
  ASSERT_TRUE(brain.TrySetCharacterTarget(*bob));
  const Vec3 before = rivvok->CharacterTarget().Position();
  result = StartAvoid(teleport, rivvok, brain);
  // A longer run than the ones above, because here the strategy has to give up on finding ground
  // before it returns.
  RunFor(8);
  ASSERT_TRUE(result->has_value());
  // The status is left unchecked: what matters is that the strategy ended and that the body is
  // back at its old x.
  EXPECT_NEAR(rivvok->CharacterTarget().Position().x, before.x, 0.01f);
  EXPECT_TRUE(brain.Target().IsActive()) << "a person it went round stays its target";
}

}  // namespace
}  // namespace cast
