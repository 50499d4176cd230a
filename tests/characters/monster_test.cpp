/*
 * Puts monsters into a sandbox world and checks how their controller finds a target, picks an
 * attack, starts and ends it, and walks up to its prey. Each custom monster is described as a JSON
 * template and made by the real factory, so its counting attacks reach the controller the way
 * shipped ones do and then record what it did to them. Tests call the controller's steps by hand
 * with its tree left off, except the walking test, which switches the tree on and lets frames run.
 * The policy tests build a second attack manager on the same controller and ask it directly, so no
 * attack is started by asking.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "characters/character.h"
#include "characters/monster/attack_managers.h"
#include "characters/monster/monster_attack.h"
#include "characters/monster/monster_character_controller.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/ragdoll/puppet.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"

namespace cast {

using namespace engine;

// An attack that only counts what the controller does with it; whether it may be picked is set by its asset.
class CountingAttack final : public MonsterAttackBase {
 public:
  // The flag is copied at creation, so changing the asset later does not reach an attack that is
  // already made.
  CountingAttack(MonsterCharacterController& controller, const BaseMonsterAttackData& data, bool accepts)
      : MonsterAttackBase(controller, data), Accepts(accepts) {}
  // Keys are kept in order of arrival, which lets a test tell a dropped key from one delivered
  // twice.
  void OnAnimEvent(const MeleeEventObject& args) override { Strikes.push_back(args.Info.EventKey); }
  // Nothing here finishes the attack: it stays current until EndAttack, a left animator state, a
  // stun or a death ends it.
  void Attack(const BTreeTarget&) override { ++Starts; }
  void End() override { ++Ends; }
  bool CanBeSelected() const override { return Accepts; }

  bool Accepts;
  int Starts = 0;
  int Ends = 0;
  std::vector<std::string> Strikes;
};

// The asset side of the counting attack. Describing the base fields too is what lets a template
// set the range class next to Accepts.
class CountingAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(Fields& fields) override {
    BaseMonsterAttackData::Describe(fields);
    FIELD(Accepts);
  }
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override {
    // A cast to a reference throws when the character is driven by another kind of controller, so
    // a wrong template fails at creation and not later through a null pointer.
    auto& controller = dynamic_cast<MonsterCharacterController&>(character.Locomotion());
    return std::make_unique<CountingAttack>(controller, *this, Accepts);
  }
  // A template may leave this out, as the striker's does, and then gets an attack that accepts.
  bool Accepts = true;
};

// Makes the class name usable as the "type" in the JSON that SpawnMonster writes.
REGISTER_TYPE(CountingAttackData);

namespace {

// Gives each test a floor and helpers to make monsters, other characters and to reach the
// controller behind them.
class Monsters : public sandbox::SandboxScopeTest {
 protected:
  Monsters() {
    // The box is 1 high and centred at y -0.5, so its top lies at 0, where the characters are
    // placed. It runs from -30 to 30 along x but only from -3 to 3 along z, so the tests line
    // everything up on x.
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 6]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  // A monster whose attacks are counting ones: `attacks` lists, for each, whether it accepts and its range class.
  Ref<Character> SpawnMonster(Vec3 at, std::vector<std::pair<bool, std::string>> attacks,
                              std::string_view policy = "Random",
                              std::string_view teams = R"(["Defaults", "Zorbin"])") {
    std::string list;
    for (const auto& [accepts, range] : attacks) {
      if (!list.empty()) list += ", ";
      // Doubled braces come out as single ones, and a bool is written as true or false, which JSON
      // takes as it is. The pair {false, "MidRange"} thus becomes an entry with Accepts false and
      // the range in quotes.
      list +=
          fmt::format(R"({{"type": "CountingAttackData", "Accepts": {}, "MonsterAttackRange": "{}"}})", accepts, range);
    }
    // A new path for each monster keeps the templates apart, so two monsters in one test can carry
    // different attacks and policies.
    const std::string path = fmt::format("test/monster{}", ++_made);
    // Only these controller fields are replaced; the rest comes from the extended monster. The
    // teams go in unquoted because the argument is already a JSON array, while the policy is a
    // bare name and gets its quotes here.
    Write(path,
          fmt::format(R"({{"extends": "characters/monsters/monster", "components": {{"CustomCharacterController": {{
                                 "_monsterAttacksData": [{}], "_attackSelectorTypeType": "{}", "_targetedTeams": {}}}}}}})",
                      list, policy, teams));
    const Ref<Character> made =
        scope->Get<world::ICharacterFactory>().Create(Template(path), at, Euler(0, 90, 0), "test_monster");
    // As a drop from the inventory leaves it: its colliders on.
    made->EnableColliders();
    RunFrames(2);
    return made;
  }
  // The default yaw is half a turn from the 90 that monsters get. Callers that place a character
  // at negative x pass 90 instead.
  Ref<Character> Spawn(std::string_view id, Vec3 at, float yaw = -90) {
    const Ref<Character> made =
        scope->Get<world::IMainFactory>().Create<Character>(std::string(id), at, Euler(0, yaw, 0));
    made->EnableColliders();
    RunFrames(1);
    return made;
  }
  static MonsterCharacterController& Brain(Character& character) {
    return dynamic_cast<MonsterCharacterController&>(character.Locomotion());
  }
  // The index follows the order of the list given to SpawnMonster. A wrong index or an attack of
  // another type throws, so the shipped attacks of RadioMan are read from Attacks() directly.
  static CountingAttack& AttackAt(Character& character, size_t index) {
    return dynamic_cast<CountingAttack&>(*Brain(character).Attacks().at(index));
  }

  // Starts again at 0 in each test, since GoogleTest builds a new fixture for every one.
  int _made = 0;
};

// The second monster at x 1 is nearer than the person at 3 and yet is not chosen, so the team mask
// is applied before distance decides.
TEST_F(Monsters, TheClosestLivingEnemyOfTheMaskIsTheTargetAndATitanIsMeasuredAtItsBody) {
  const Ref<Character> monster = SpawnMonster({0, 0, 0}, {{true, "CloseRange"}}, "Random", R"(["Defaults", "Titan"])");
  SpawnMonster({1, 0, 0}, {{true, "CloseRange"}});
  const Ref<Character> near = Spawn("slim", {3, 0, 0});
  const Ref<Character> far = Spawn("slim", {6, 0, 0});
  MonsterCharacterController& brain = Brain(*monster);
  EXPECT_EQ(brain.GetClosestCharacter(), NodeStatus::Failure) << "a found target fails the search";
  EXPECT_EQ(brain.Target().SceneObject, &near->Self()) << "the nearer one of its own team is passed over";
  EXPECT_TRUE(brain.Target().IsCharacter);
  EXPECT_EQ(brain.Target().Transform, &near->RagdollRig().Muscles()[0].Object())
      << "a person is measured at its pelvis";
  EXPECT_EQ(brain.Target().Damagable, near->HeadProvider());
  // The range follows both the chosen target and the attack: 1.3 for a close attack on a person,
  // and that times the titan factor further down.
  EXPECT_FLOAT_EQ(brain.Range(), 1.3f);

  // No search runs between the death and the check, so the death alone must make the target
  // inactive.
  near->HealthRecord().Died({});
  EXPECT_FALSE(brain.Target().IsActive()) << "a dead target is no target";
  // The team is read when searching, so the same slim body counts as a titan as soon as its team
  // changes, and the point it is measured at changes with it.
  far->CharacterTeam = TeamTypes::Titan;
  EXPECT_EQ(brain.GetClosestCharacter(), NodeStatus::Failure);
  EXPECT_EQ(brain.Target().SceneObject, &far->Self());
  EXPECT_TRUE(brain.Target().IsTitan);
  EXPECT_EQ(brain.Target().Transform, &far->CharacterTarget()) << "a titan is measured at its animated body";
  EXPECT_FLOAT_EQ(brain.Range(), 1.3f * MonsterCharacterController::kTitanRangeFactor);
  brain.DeactivateTarget();
  EXPECT_FALSE(brain.Target().IsActive());

  far->Self().Destroy();
  RunFrames(1);
  EXPECT_FALSE(brain.Target().IsActive()) << "a destroyed target is no target, and reading it is safe";
  // Neither the dead person nor the second monster of its own team counts, so the search comes
  // back empty, which is its Success.
  EXPECT_EQ(brain.GetClosestCharacter(), NodeStatus::Success) << "nobody is left to find";
}

// Two monsters differ only in their mask: the blind one lacks the Zorbin entry that the hunter
// gets by default. Both look at the same unit, first with its tree off and then on.
TEST_F(Monsters, UnitsAreHuntedOnlyWithTheirBitAndOnlyWhileSwitchedOn) {
  const Ref<Character> blind = SpawnMonster({0, 0, 0}, {{true, "CloseRange"}}, "Random", R"(["Defaults"])");
  const Ref<Character> hunter = SpawnMonster({-2, 0, 0}, {{true, "CloseRange"}});
  const Ref<Gubba> unit =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("hopper", {3, 0.5f, 0}).As<Gubba>();
  RunFrames(2);
  EXPECT_EQ(Brain(*hunter).GetClosestGubba(), NodeStatus::Success) << "a unit with its mind off is left alone";
  unit->TreeState(true);
  EXPECT_EQ(Brain(*blind).GetClosestGubba(), NodeStatus::Success);
  EXPECT_FALSE(Brain(*blind).Target().IsActive());
  EXPECT_EQ(Brain(*hunter).GetClosestGubba(), NodeStatus::Failure);
  const BTreeTarget& target = Brain(*hunter).Target();
  EXPECT_TRUE(target.IsGubba);
  EXPECT_FALSE(target.IsCharacter || target.IsObject || target.CanBeSkipped);
  EXPECT_EQ(target.Health(), &unit->Health()) << "a unit lives by its head";
  EXPECT_FALSE(target.IsTitan);
  unit->TreeState(false);

  const Ref<Gubba> jet =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("ZORBIN_MORVO", {6, 2, 0}).As<Gubba>();
  RunFrames(2);
  // The jet is set by hand and its tree was never switched on here: being switched on is a
  // condition of the search, not of being a target.
  ASSERT_TRUE(Brain(*hunter).TrySetTargetObject(*jet));
  EXPECT_TRUE(Brain(*hunter).Target().IsGubba && Brain(*hunter).Target().IsTitan)
      << "a jet-flying unit counts as large";
  EXPECT_FLOAT_EQ(Brain(*hunter).Range(), 1.3f * MonsterCharacterController::kTitanRangeFactor);
}

// Follows the count of fruitless starts on one prop up to the refusal, then the time for which the
// prop stays ignored.
TEST_F(Monsters, APropThatFiveStartsLeaveWholeIsSetAsideForFiveSeconds) {
  const Ref<Character> monster = SpawnMonster({0, 0, 0}, {{true, "CloseRange"}});
  const Ref<world::AbstractObject> crate =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("crate", {1, 0.5f, 0});
  RunFrames(1);
  MonsterCharacterController& brain = Brain(*monster);
  CountingAttack& attack = AttackAt(*monster, 0);
  ASSERT_TRUE(brain.TrySetTargetObject(*crate));
  EXPECT_TRUE(brain.Target().IsObject && brain.Target().CanBeSkipped);
  // The first start only notes the prop's health: it changed from the nothing seen before.
  for (int start = 0; start < 5; ++start) {
    EXPECT_EQ(brain.Attack(), NodeStatus::Success);
    // Without this the next Attack would fail because one is still running, and the count of
    // starts would not be what is tested.
    brain.EndAttack();
  }
  EXPECT_EQ(attack.Starts, 5);
  // Start 1 notes the health, starts 2 to 5 find it unchanged for the first to fourth time, and
  // this sixth call is the fifth such find. It is refused before the attack begins, so Starts
  // stays at 5.
  EXPECT_EQ(brain.Attack(), NodeStatus::Failure) << "the fifth start in a row without a scratch is refused";
  EXPECT_EQ(attack.Starts, 5);
  EXPECT_FALSE(brain.Target().IsActive());
  EXPECT_FALSE(brain.TrySetTargetObject(*crate)) << "an ignored prop cannot be the target";
  // The two waits add up to 5.5 seconds: the check at 4.5 falls before the limit of five and the
  // last one after it.
  RunFor(4.5f);
  EXPECT_FALSE(brain.TrySetTargetObject(*crate));
  RunFor(1);
  EXPECT_TRUE(brain.TrySetTargetObject(*crate)) << "after five seconds it may be again";
}

// Goes through three ways an attack can end. Ends rises by exactly one each time, so no path may
// call End twice for the same start.
TEST_F(Monsters, AnAttackEndsWhenItsStateIsLeftOrTheBodyIsStunnedOrDies) {
  const Ref<Character> monster = SpawnMonster({0, 0, 0}, {{true, "CloseRange"}});
  const Ref<Character> bob = Spawn("slim", {1, 0, 0});
  MonsterCharacterController& brain = Brain(*monster);
  CountingAttack& attack = AttackAt(*monster, 0);
  Animator& animator = *monster->Animator();
  ASSERT_TRUE(brain.TrySetCharacterTarget(*bob));

  ASSERT_EQ(brain.Attack(), NodeStatus::Success);
  EXPECT_EQ(brain.Attack(), NodeStatus::Failure) << "one attack at a time";
  // The attack is already current while the animator is still elsewhere. Passing through Impact on
  // the way to Attack1 must therefore not be taken for the attack's own state being left.
  animator.Play("Impact");
  RunFrames(2);
  animator.Play("Attack1");
  RunFrames(2);
  EXPECT_EQ(brain.CurrentAttack(), &attack) << "leaving another state ends nothing";
  animator.Play("Idle");
  RunFrames(2);
  EXPECT_EQ(brain.CurrentAttack(), nullptr) << "leaving Attack1 ends it";
  EXPECT_EQ(attack.Ends, 1);

  ASSERT_EQ(brain.Attack(), NodeStatus::Success);
  // The attack has to be gone when Stun returns, as no frame runs before the check; the death
  // below is held to the same.
  brain.Stun(1, world::StunType::Default);
  EXPECT_EQ(brain.CurrentAttack(), nullptr);
  EXPECT_EQ(attack.Ends, 2);
  // Outlasts the one second of stun, so that the next attack can start.
  RunFor(1.2f);

  ASSERT_EQ(brain.Attack(), NodeStatus::Success);
  monster->HealthRecord().Died({});
  EXPECT_EQ(brain.CurrentAttack(), nullptr);
  EXPECT_EQ(attack.Ends, 3);
}

TEST_F(Monsters, StrikeKeysReachTheCurrentAttackWithTheirBoneAndTheLastListingWins) {
  // Both entries share one key. The relay keeps a single entry per key, so the right hand of the
  // later listing replaces the left.
  Write("test/strikes", R"({"type": "MeleeEventsData", "_meleeEventInfos": [
          {"EventKey": "Jab", "Bone": "LeftHand"}, {"EventKey": "Jab", "Bone": "RightHand"}]})");
  // The relay sits on the child named Target, the animated body that CharacterTarget returns, and
  // not on the root.
  Write("test/striker", R"({"extends": "characters/monsters/monster", "children": {"Target": {"components": {
          "MeleeEventHandler": {"_eventsData": "test/strikes"}}}}, "components": {"CustomCharacterController": {
          "_monsterAttacksData": [{"type": "CountingAttackData"}]}}})");
  const Ref<Character> monster =
      scope->Get<world::ICharacterFactory>().Create(Template("test/striker"), {}, Euler(0, 90, 0), "striker");
  const Ref<Character> bob = Spawn("slim", {1, 0, 0});
  RunFrames(2);
  MeleeEventHandler& relay = *monster->CharacterTarget().Get<MeleeEventHandler>();
  ASSERT_EQ(relay.Events().size(), 1u);
  EXPECT_EQ(relay.Events().at("Jab").Transform, monster->Animator()->Bone(HumanBone::RightHand));
  CountingAttack& attack = AttackAt(*monster, 0);
  relay.OnMeleeEvent("Jab");
  EXPECT_TRUE(attack.Strikes.empty()) << "no attack, no strike";
  MonsterCharacterController& brain = Brain(*monster);
  ASSERT_TRUE(brain.TrySetCharacterTarget(*bob));
  brain.Attack();
  relay.OnMeleeEvent("Jab");
  relay.OnMeleeEvent("Kick");
  EXPECT_EQ(attack.Strikes, std::vector<std::string>{"Jab"}) << "an unlisted key is dropped";
  // The attack is not ended here, so the missing second Jab comes from the body's state and not
  // from a lack of a current attack.
  monster->RagdollRig().SetState(PuppetState::Unpinned);
  relay.OnMeleeEvent("Jab");
  EXPECT_EQ(attack.Strikes.size(), 1u) << "a limp body strikes nothing";
}

// The target stands at -x while the monster is spawned with yaw 90, so it has to turn before it
// can walk.
TEST_F(Monsters, SwitchedOnItTurnsWalksUpAndAttacksAndSwitchedOffItStopsWalking) {
  const Ref<Character> monster = SpawnMonster({0, 0, 0}, {{true, "CloseRange"}});
  const Ref<Character> bob = Spawn("slim", {-5, 0, 0}, 90);
  MonsterCharacterController& brain = Brain(*monster);
  RunFor(1);
  EXPECT_FALSE(brain.IsMoving()) << "a monster starts with its mind off";
  brain.TreeState(true);
  // The loop stops at the first moving frame, which checks the facing at the very start of the
  // walk. The frame limit keeps a monster that never moves from hanging the test.
  for (int frame = 0; frame < 120 && !brain.IsMoving(); ++frame) RunFrames(1);
  ASSERT_TRUE(brain.IsMoving());
  EXPECT_EQ(brain.Target().SceneObject, &bob->Self());
  // Both vectors have length 1, so a product above 0.99 means an error of less than about 8
  // degrees.
  EXPECT_GT(Dot(monster->TargetRotation * kForward, Vec3(-1, 0, 0)), 0.99f) << "it turned to face its target";
  brain.TreeState(false);
  RunFrames(1);
  EXPECT_FALSE(brain.IsMoving()) << "a tree that stops ends the walk";
  brain.TreeState(true);
  for (int frame = 0; frame < 300 && AttackAt(*monster, 0).Starts == 0; ++frame) RunFrames(1);
  EXPECT_GT(AttackAt(*monster, 0).Starts, 0) << "it reached its target and attacked";
  EXPECT_LE(brain.DistanceToTarget(), brain.Range() + 0.1f);
  brain.TreeState(false);
}

// Seen from above, the target is at the monster's own spot and the flat direction has no length.
// It must come back as zero, not as the result of a division by zero, and turning must then
// succeed without touching the rotation.
TEST_F(Monsters, ATargetStraightOverheadKeepsTheFacing) {
  const Ref<Character> monster = SpawnMonster({0, 0, 0}, {{true, "CloseRange"}});
  const Ref<Character> bob = Spawn("slim", {0, 6, 0});
  MonsterCharacterController& brain = Brain(*monster);
  brain.TrySetCharacterTarget(*bob);
  const Quat facing = monster->TargetRotation;
  // A person is measured at the pelvis, so moving that one muscle is enough. No frame runs
  // afterwards, so physics cannot shift it out of line before the checks.
  bob->RagdollRig().Muscles()[0].Object().SetPosition(monster->CharacterTarget().Position() + Vec3(0, 4, 0));
  EXPECT_EQ(brain.ProjectedDirToTarget(), Vec3(0));
  EXPECT_EQ(brain.RotateToTarget(), NodeStatus::Success);
  EXPECT_EQ(monster->TargetRotation, facing);
}

TEST_F(Monsters, TheRandomPolicyDrawsAgainAfterRefusalsAndNeverFromAnEmptyList) {
  const Ref<Character> picky = SpawnMonster(
      {0, 0, 0}, {{false, "CloseRange"}, {false, "CloseRange"}, {true, "CloseRange"}, {false, "CloseRange"}});
  RandomAttackManager policy(Brain(*picky));
  // Only the third of four attacks accepts, so twenty hits in a row need fresh draws after a
  // refusal; single draws would soon return another.
  for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(policy.Select({}), &AttackAt(*picky, 2));

  const Ref<Character> stubborn = SpawnMonster({4, 0, 0}, {{false, "CloseRange"}, {false, "CloseRange"}});
  RandomAttackManager refusing(Brain(*stubborn));
  MonsterAttackBase* pick = refusing.Select({});
  // When everything refuses, the policy still hands out one of the refusing attacks and logs an
  // error, so a caller must not take a returned attack as one that accepts.
  EXPECT_TRUE(pick == &AttackAt(*stubborn, 0) || pick == &AttackAt(*stubborn, 1));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Cant get available attacks"});
}

// Walks the policy through a person, a stunned person, a unit and a prop. The expected picks rest
// on the order of RadioMan's attacks: the wave for people, the wave for units, then the launcher.
TEST_F(Monsters, TheLoudspeakerPolicyStunsFirstWithTheWaveMeantForTheTargetAndFailsWhenItHasNone) {
  const Ref<Character> radio = Spawn("RadioMan", {-3, 0, 0}, 90);
  const Ref<Character> bob = Spawn("slim", {0, 0, 0});
  const Ref<Gubba> unit =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("hopper", {3, 0.5f, 0}).As<Gubba>();
  const Ref<world::AbstractObject> crate =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("crate", {5, 0.5f, 0});
  RunFrames(2);
  MonsterCharacterController& brain = Brain(*radio);
  HollinManager policy(brain);
  MonsterAttackBase* forPeople = brain.Attacks()[0].get();
  MonsterAttackBase* forUnits = brain.Attacks()[1].get();
  MonsterAttackBase* launcher = brain.Attacks()[2].get();
  brain.TrySetCharacterTarget(*bob);
  EXPECT_EQ(policy.Select(brain.Target()), forPeople);
  // Three seconds of stun cannot run out before the next pick, as no frames run in between.
  bob->Locomotion().Stun(3, world::StunType::Default);
  EXPECT_EQ(policy.Select(brain.Target()), launcher) << "the stunned get the head's charge";
  brain.TrySetTargetObject(*unit);
  EXPECT_EQ(policy.Select(brain.Target()), forUnits);
  brain.TrySetTargetObject(*crate);
  EXPECT_EQ(policy.Select(brain.Target()), launcher) << "what cannot be stunned gets the charge";

  // A loudspeaker head that lacks a wave for people has nothing for an unstunned one, and its attack step fails.
  const Ref<Character> mute = SpawnMonster({-6, 0, 0}, {{true, "MidRange"}}, "Hollin");
  const Ref<Character> eve = Spawn("slim", {-8, 0, 0}, 90);
  MonsterCharacterController& muted = Brain(*mute);
  ASSERT_TRUE(muted.TrySetCharacterTarget(*eve));
  // The only attack accepts, but this policy has no use for it here and picks nothing. The
  // controller must turn that into a Failure and leave no current attack.
  EXPECT_EQ(muted.Attack(), NodeStatus::Failure);
  EXPECT_EQ(muted.CurrentAttack(), nullptr);
  EXPECT_EQ(AttackAt(*mute, 0).Starts, 0);
}

// The first attack is reserved by its place in the list, so reordering a monster's attacks changes
// which one meets units.
TEST_F(Monsters, TheUnitPolicyKeepsTheFirstForUnitsAndDrawsTheOthersForEveryoneElse) {
  const Ref<Character> monster =
      SpawnMonster({0, 0, 0}, {{false, "CloseRange"}, {true, "CloseRange"}, {true, "MidRange"}}, "WithZorbinPriority");
  WithZorbinPriority policy(Brain(*monster));
  // A bare target with one flag set is enough, because the policy decides by the kind of target;
  // an empty one stands for everyone else.
  BTreeTarget unit;
  unit.IsGubba = true;
  std::set<MonsterAttackBase*> others;
  for (int draw = 0; draw < 40; ++draw) {
    EXPECT_EQ(policy.Select(unit), &AttackAt(*monster, 0)) << "even though it refuses";
    others.insert(policy.Select({}));
  }
  // If the two are drawn evenly, the odds that 40 draws miss one of them are about 1 in 550
  // billion, so the random draw does not make this test flaky.
  EXPECT_EQ(others, (std::set<MonsterAttackBase*>{&AttackAt(*monster, 1), &AttackAt(*monster, 2)}));

  const Ref<Character> single = SpawnMonster({4, 0, 0}, {{true, "CloseRange"}}, "WithZorbinPriority");
  WithZorbinPriority lone(Brain(*single));
  EXPECT_EQ(lone.Select({}), &AttackAt(*single, 0)) << "with nothing else to draw, the one attack serves";
}

TEST_F(Monsters, TheTitanPolicyRotatesEveryAttackOnceACycleAndKeepsCloseOnesFromTitans) {
  const Ref<Character> monster =
      SpawnMonster({0, 0, 0}, {{true, "CloseRange"}, {true, "MidRange"}, {true, "LongRange"}}, "TitanAttack");
  TitanAttackManager policy(Brain(*monster));
  MonsterAttackBase* close = &AttackAt(*monster, 0);
  // Three picks that give three different attacks leave no room for a repeat within a cycle, and
  // four rounds show that the rotation starts over once it is used up.
  for (int cycle = 0; cycle < 4; ++cycle) {
    std::set<MonsterAttackBase*> seen;
    for (int pick = 0; pick < 3; ++pick) seen.insert(policy.Select({}));
    EXPECT_EQ(seen.size(), 3u) << "each attack once in cycle " << cycle;
  }
  BTreeTarget titan;
  titan.IsTitan = true;
  // Twelve picks go well past one cycle, so the close attack must also stay out after the rotation
  // has started over.
  for (int pick = 0; pick < 12; ++pick) EXPECT_NE(policy.Select(titan), close);

  const Ref<Character> refusing = SpawnMonster({4, 0, 0}, {{false, "MidRange"}, {false, "MidRange"}}, "TitanAttack");
  TitanAttackManager forced(Brain(*refusing));
  // Refusals cannot keep the rotation going forever: the policy must return something even when no
  // attack accepts.
  EXPECT_NE(forced.Select({}), nullptr) << "after two cycles of refusals one is forced";
}

}  // namespace
}  // namespace cast
