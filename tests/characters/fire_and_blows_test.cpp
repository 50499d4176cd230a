/*
 * Sends melee blows and elemental hits at people made by the sandbox's factory and checks what
 * they cost in health, limbs and fire. Blow and Burn both build a DamageArgs at the chest and pass
 * it to Character::GetDamage; they differ in hit type and in what travels with the hit, melee
 * details for one and an elemental dealer for the other. The tests then read health, the burning
 * flag and the number of BurnCharacter_FX effects handed out. Cool-downs and burning are driven by
 * running frames between hits, so the order of hits and waits is part of each case.
 */
#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/damage/melee_damage_handler.h"
#include "characters/parts/character_part.h"
#include "engine/render/shape.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox/sandbox_scope.h"
#include "world/damage/elemental_damage_handler.h"
#include "world/damage/melee_custom_data.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;
using world::DamageArgs;
using world::HitType;
using world::MeleeCustomData;

// Has no behaviour of its own: its IMonsterAttack type is what matters when it is given as the
// source of a blow's details.
class MonsterBlow final : public Object, public world::IMonsterAttack {};

// An elemental sender that only reports the type it was built with, so one class serves for both
// fire and frost.
class FireDealer final : public Object, public world::IElementalDamageDealer {
 public:
  explicit FireDealer(world::ElementalType type) : _type(type) {}
  world::ElementalType ElementalType() const override { return _type; }

 private:
  world::ElementalType _type;
};

// People made by the sandbox's factory, over its effect pools, hit by blows and fire.
class FireAndBlows : public sandbox::SandboxScopeTest {
 protected:
  // The box is one unit high and centred at y = -0.5, which puts its top at y = 0, where Person
  // places the feet.
  FireAndBlows() {
    Make(R"({"components": {"BoxCollider": {"size": [200, 1, 40]}}})", {.Position = Vec3(0, -0.5f, 0)});
  }

  Ref<Character> Person(const char* kind, float x = 0) {
    return scope->Get<world::IMainFactory>().Create<Character>(kind, {x, 0, 0}, Euler(0, 90, 0));
  }
  // Looks the part up by its object's name and throws when there is none, because a reference
  // cannot stand for a missing part.
  static CharacterPart& Chest(Character& person) {
    for (const Ref<CharacterPart>& part : person.Parts()) {
      if (part->Self().Name() == "Chest") return *part;
    }
    throw std::logic_error("no chest");
  }
  // The details are borrowed for the call: whoever took them with GetOne still has to release them
  // afterwards.
  static void Blow(Character& person, float amount, world::DamageType type = world::DamageType::Default,
                   MeleeCustomData* details = nullptr) {
    DamageArgs args(amount, {}, Chest(person).Self().Position(), HitType::Melee, {}, {-1, 0, 0}, type, details);
    person.GetDamage(Chest(person), args);
  }
  void Burn(Character& person, float amount, world::ElementalType type = world::ElementalType::Fire) {
    // Every type but Fire goes out with the frost dealer. The dealers are members of the fixture,
    // so the pointer stays valid for the whole test.
    DamageArgs args(amount, &(type == world::ElementalType::Fire ? _fire : _frost), Chest(person).Self().Position(),
                    HitType::Elemental);
    person.GetDamage(Chest(person), args);
  }
  // A cast to a reference throws std::bad_cast on a handler of another type, so a wrong set-up
  // fails the test here.
  static CharacterElementalHandler& Fire(const Character& person) {
    return dynamic_cast<CharacterElementalHandler&>(*person.DamageHandler().GetHandler(HitType::Elemental));
  }
  int FiresOut() {
    return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()).CountOut("BurnCharacter_FX");
  }
  static float Health(Character& person) { return person.Health().CurrentHealth(); }

  FireDealer _fire{world::ElementalType::Fire};
  FireDealer _frost{world::ElementalType::Frost};
};

// With 20 points sent, an ordinary blow leaves 80 and a big one 60, while a big one on a Titan
// leaves 80 again.
TEST_F(FireAndBlows, ABigBlowCountsTwiceExceptOnATitan) {
  struct Case {
    TeamTypes Team;
    world::DamageType Type;
    float Lost;
  };
  for (const Case& c :
       {Case{TeamTypes::Defaults, world::DamageType::Default, 20},
        Case{TeamTypes::Defaults, world::DamageType::Big, 40}, Case{TeamTypes::Titan, world::DamageType::Big, 20}}) {
    const Ref<Character> person = Person("slim");
    person->CharacterTeam = c.Team;
    Blow(*person, 20, c.Type);
    EXPECT_FLOAT_EQ(Health(*person), 100 - c.Lost) << static_cast<int>(c.Type);
    // Each case spawns at x = 0, so this person is removed, and a frame run, before the next one
    // is made there.
    person->Self().Destroy();
    RunFrames(1);
  }
}

TEST_F(FireAndBlows, ABlowStartsASecondsCoolDownUnlessItsDetailsSayNot) {
  const Ref<Character> person = Person("slim");
  Blow(*person, 10);
  RunFor(0.5f);
  Blow(*person, 10);
  EXPECT_FLOAT_EQ(Health(*person), 90) << "the second blow came during the cool-down";
  // The third blow comes 1.1 seconds after the first but 0.6 after the ignored one, so it also
  // shows that an ignored blow does not start the cool-down again.
  RunFor(0.6f);
  Blow(*person, 10);
  EXPECT_FLOAT_EQ(Health(*person), 80);

  const Ref<Character> other = Person("slim", 3);
  for (int blow = 0; blow < 2; ++blow) {
    // The first flag is false here and true in the bite and club details of the next test. Both
    // blows land although they are half a second apart: 100 - 10 - 10 = 80.
    MeleeCustomData& details =
        MeleeCustomData::GetOne({}, "test", false, true, true, false, world::MeleeDamageType::Sharp, {});
    Blow(*other, 10, world::DamageType::Default, &details);
    details.Release();
    RunFor(0.5f);
  }
  EXPECT_FLOAT_EQ(Health(*other), 80);
  EXPECT_EQ(MeleeCustomData::CountOut(), 0);
}

// Both victims are of the same kind and both blows carry the same flags. A single point from a
// MonsterBlow source kills and empties the list of parts that can come off, while ten points from
// another source leave all five on it.
TEST_F(FireAndBlows, AMonstersBlowTearsAFrailPersonApartAndAPlayersBlowOnlyHurts) {
  MonsterBlow monster;
  const Ref<Character> torn = Person("frail");
  MeleeCustomData& bite =
      MeleeCustomData::GetOne(&monster, "bite", true, true, true, false, world::MeleeDamageType::Blunt, {});
  Blow(*torn, 1, world::DamageType::Default, &bite);
  bite.Release();
  EXPECT_TRUE(torn->Health().IsDead());
  EXPECT_TRUE(torn->DamageHandler().DisconnectableParts().empty());

  const Ref<Character> hurt = Person("frail", 3);
  MeleeCustomData& club =
      MeleeCustomData::GetOne(&hurt->Self(), "Crowbar", true, true, true, false, world::MeleeDamageType::Blunt, {});
  Blow(*hurt, 10, world::DamageType::Default, &club);
  club.Release();
  EXPECT_FLOAT_EQ(Health(*hurt), 50);
  EXPECT_EQ(hurt->DamageHandler().DisconnectableParts().size(), 5u);
}

TEST_F(FireAndBlows, FireAddsUpPastTheBodysThresholdAndFrostNeverLights) {
  const Ref<Character> slim = Person("slim");
  Burn(*slim, 10);
  Burn(*slim, 10);
  EXPECT_FALSE(Fire(*slim).IsBurning()) << "20 is not past 25";
  Burn(*slim, 10);
  EXPECT_TRUE(Fire(*slim).IsBurning());

  const Ref<Character> butch = Person("butch", 3);
  // Five hits of 10 make exactly 50, which does not light the body; the extra point below brings
  // 51, so the threshold has to be passed, not just reached.
  for (int hit = 0; hit < 5; ++hit) Burn(*butch, 10);
  EXPECT_FALSE(Fire(*butch).IsBurning()) << "a heavy body needs more than 50";
  Burn(*butch, 1);
  EXPECT_TRUE(Fire(*butch).IsBurning());

  const Ref<Character> frozen = Person("slim", 6);
  // Frost takes 40 health, more than the 25 that would light this kind if it were fire.
  for (int hit = 0; hit < 4; ++hit) Burn(*frozen, 10, world::ElementalType::Frost);
  EXPECT_FLOAT_EQ(Health(*frozen), 60);
  EXPECT_FALSE(Fire(*frozen).IsBurning());
  // The two fires are those of slim and butch. No time runs in this test, so neither has burnt out
  // yet.
  EXPECT_EQ(FiresOut(), 2);
}

TEST_F(FireAndBlows, ABodyOnFireBurnsDownCharredAndGivesItsFireBack) {
  const Ref<Character> slim = Person("slim");
  Burn(*slim, 26);
  ASSERT_TRUE(Fire(*slim).IsBurning());
  RunFor(1);
  // 100 less the threshold, over five seconds.
  EXPECT_NEAR(Health(*slim), 74 - 15, 1.5f);
  EXPECT_FALSE(slim->Health().IsDead());
  // The first hit left 74 points, which last about 4.93 seconds at 15 a second. One second has
  // gone, so 3.93 remain, and 0.2 more gives the last frames some slack.
  RunFor(74.0f / 15 - 1 + 0.2f);
  EXPECT_TRUE(slim->Health().IsDead());
  EXPECT_TRUE(slim->TempDead);
  EXPECT_FALSE(Fire(*slim).IsBurning());
  EXPECT_EQ(FiresOut(), 0);
  for (const Ref<Shape>& shape : slim->Self().GetAllInChildren<Shape>()) EXPECT_FLOAT_EQ(shape->Scorch(), 1);
  // Burnt out, it is never lit again.
  Burn(*slim, 30);
  EXPECT_EQ(FiresOut(), 0);
}

// Thirty is three times the ten fires that the next test uses up, so a fire lost with each deleted
// body would make the assertion in the loop fail well before the end.
TEST_F(FireAndBlows, AfterThirtyBodiesDeletedWhileBurningTheNextStillCatchesFire) {
  for (int body = 0; body < 30; ++body) {
    const Ref<Character> slim = Person("slim");
    Burn(*slim, 30);
    ASSERT_TRUE(Fire(*slim).IsBurning()) << body;
    RunFrames(3);
    slim->Self().Destroy();
    RunFrames(1);
  }
  EXPECT_EQ(FiresOut(), 0);
  const Ref<Character> next = Person("slim");
  Burn(*next, 30);
  EXPECT_TRUE(Fire(*next).IsBurning());
}

TEST_F(FireAndBlows, WithEveryFireOutABodyStaysUnlitUntilAFlameFindsOneFree) {
  std::vector<Ref<Character>> pyre;
  for (int body = 0; body < 10; ++body) pyre.push_back(Person("slim", 2.0f * body));
  for (const Ref<Character>& person : pyre) Burn(*person, 30);
  // An assertion that stops the test, because the rest means nothing unless every fire is taken.
  ASSERT_EQ(FiresOut(), 10);
  const Ref<Character> last = Person("slim", -3);
  Burn(*last, 30);
  EXPECT_FALSE(Fire(*last).IsBurning());
  // Each body on the pyre has 70 points left and loses 15 a second, so it is burnt out after about
  // 4.7 seconds, within the burn time.
  RunFor(CharacterElementalHandler::kBurnSeconds);
  EXPECT_EQ(FiresOut(), 0);
  EXPECT_FALSE(last->Health().IsDead());
  // One point is enough because the 30 taken earlier still count: the sum was past 25 all along
  // and only a free effect was wanting.
  Burn(*last, 1);
  EXPECT_TRUE(Fire(*last).IsBurning());
}

// With ray casts as the only hits let in, 40 points of fire and 40 of frost change nothing, and
// the fire does not even add up towards the threshold.
TEST_F(FireAndBlows, ABodyDeafToFireTakesNothingFromIt) {
  const Ref<Character> slim = Person("slim");
  slim->HealthRecord().SetReceptiveHits(HitType::RayCast);
  for (int hit = 0; hit < 4; ++hit) {
    Burn(*slim, 10);
    Burn(*slim, 10, world::ElementalType::Frost);
  }
  EXPECT_FLOAT_EQ(Health(*slim), 100);
  EXPECT_FLOAT_EQ(Fire(*slim).CurrentFireDamage(), 0);
  EXPECT_FALSE(Fire(*slim).IsBurning());
}

}  // namespace
}  // namespace cast
