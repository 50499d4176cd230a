/*
 * Checks how flames light a prop, how long the fire lasts and how it returns to its pool. Each
 * flame goes to the burn handler, which decides about lighting, and then to the health, which
 * loses points on its own account. A stub pool with a single fire replaces the effects factory, so
 * a test can make lighting fail and count what comes back.
 */
#include "world/damage/elemental_damage_handler.h"

#include <gtest/gtest.h>

#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "frame/effects/vfx_factory.h"
#include "support/world_test.h"
#include "world/damage/health.h"

namespace world {
namespace {

using namespace engine;

// A pool of one fire, which can be emptied.
class OneFire final : public Object, public frame::IVFXFactory {
 public:
  explicit OneFire(Ref<ParticleSystem> fire) : _fire(fire) {}
  // On failure the caller's particle is left as it was. Out stays set until Release, so a second
  // prop cannot get the fire while it burns elsewhere.
  bool TryGetParticle(std::string_view, Ref<ParticleSystem>& particle) override {
    if (Out || Empty) return false;
    Out = true;
    particle = _fire;
    return true;
  }
  // The lifetime is ignored here: the fire comes back through Release or AutoRelease.
  bool TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle, Lifetime&) override {
    return TryGetParticle(name, particle);
  }
  void Release(std::string_view, Ref<ParticleSystem> particle) override {
    EXPECT_EQ(particle, _fire);
    Out = false;
    ++Released;
  }
  void AutoRelease(std::string_view name, Ref<ParticleSystem> particle) override { Release(name, particle); }

  bool Out = false;
  bool Empty = false;
  int Released = 0;

 private:
  Ref<ParticleSystem> _fire;
};

// A prop made of nothing but its health and its burn.
class Kindling final : public Component {
 public:
  void Describe(Fields& fields) override {
    FIELD(_health);
    FIELD(Burn);
  }
  void EnableStep() override { _health.Enable(false); }
  void DisableStep() override { _health.Disable(); }

  Health& Points() { return _health; }
  ElementalDamageHandler Burn;

 private:
  Health _health;
};
REGISTER_TYPE(Kindling);

class PropBurn : public WorldTest {
 protected:
  // The burn text is pasted into the JSON object after a comma, so it must be a bare list of pairs
  // without braces.
  Ref<Kindling> Prop(std::string burn) {
    const Ref<Kindling> prop = Make(fmt::format(R"({{"components": {{"Kindling": {{
               "_health": {{"CurrentHealth": 50, "MaxHealth": 50, "ReceptiveHits": ["Elemental"]}},
               "Burn": {{"_flameFxName": "Fire", {}}}}}}}}})",
                                                burn))
                                   ->Get<Kindling>();
    // SetUp needs the finished health and scene object, so it runs after Make has built the prop.
    prop->Burn.SetUp(prop->Points(), prop->Self(), &_effects);
    return prop;
  }
  static void Flame(Kindling& prop, float amount) {
    DamageArgs args(amount, {}, prop.Self().Position(), HitType::Elemental);
    prop.Burn.GetDamage(args);
    prop.Points().GetDamage(args);
  }

  Ref<ParticleSystem> _fire =
      Make(R"({"components": {"ParticleSystem": {"_playOnEnable": false}}})")->Get<ParticleSystem>();
  // Members are initialised in the order they are declared, so this must stay below _fire, which
  // it reads.
  OneFire _effects{_fire};
};

TEST_F(PropBurn, FlamesAddUpToTheThresholdAndAnEmptyPoolWaitsForTheNextOne) {
  const Ref<Kindling> prop = Prop(R"("_minDamage": 10, "_flameTime": 5, "_flameTimeWithoutDamage": 5)");
  Flame(*prop, 4);
  Flame(*prop, 4);
  EXPECT_FALSE(prop->Burn.IsFlame()) << "8 is short of 10";
  // The third flame brings the sum to 12, past the 10 needed, but finds no fire. Nothing is lit
  // and the chance is not lost: the next flame tries again and succeeds.
  _effects.Empty = true;
  Flame(*prop, 4);
  EXPECT_FALSE(prop->Burn.IsFlame()) << "no fire was free";
  _effects.Empty = false;
  Flame(*prop, 4);
  EXPECT_TRUE(prop->Burn.IsBurning());
  EXPECT_TRUE(_fire->IsPlaying());
  EXPECT_EQ(_fire->Self().Parent().Get(), &prop->Self());
}

TEST_F(PropBurn, AFireThatTakesNoPointsGoesOutOnTimeAndTheBurntPropNeverBurnsAgain) {
  const Ref<Kindling> prop =
      Prop(R"("_minDamage": 10, "_flameTime": 1, "_flameTimeWithoutDamage": 2, "_getDamage": false)");
  Flame(*prop, 10);
  // With _getDamage off, the 2 s of _flameTimeWithoutDamage apply and not the 1 s of _flameTime:
  // the fire still burns at 1.9 s and is out at 2.1 s.
  RunFor(1.9f);
  EXPECT_TRUE(prop->Burn.IsBurning());
  RunFor(0.2f);
  EXPECT_FALSE(prop->Burn.IsBurning());
  EXPECT_EQ(_effects.Released, 1);
  EXPECT_FLOAT_EQ(prop->Points().CurrentHealth(), 40) << "the flame's own hit, and nothing from the fire";
  // This flame is three times the threshold, so having burnt before is what prevents a new fire.
  // The health drops from 40 to 10 all the same.
  Flame(*prop, 30);
  EXPECT_FALSE(prop->Burn.IsBurning());
  EXPECT_FALSE(_effects.Out);
  EXPECT_FLOAT_EQ(prop->Points().CurrentHealth(), 10) << "its health still takes the flames";
}

TEST_F(PropBurn, AFireThatDrainsKillsThePropAndOneDestroyedWhileBurningGivesItsFireBack) {
  const Ref<Kindling> prop = Prop(R"("_minDamage": 10, "_flameTime": 2, "_flameTimeWithoutDamage": 9)");
  Flame(*prop, 10);
  // 50 points over 2 s: the 40 left last 1.6 s.
  RunFor(1.5f);
  // At 25 points a second, 1.5 s take 37.5 of the 40 points; the next 0.2 s are enough for the
  // rest.
  EXPECT_FALSE(prop->Points().IsDead());
  RunFor(0.2f);
  EXPECT_TRUE(prop->Points().IsDead());
  EXPECT_EQ(_effects.Released, 1);

  // The pool has one fire, so this prop can light because the first one's death gave it back.
  const Ref<Kindling> doomed = Prop(R"("_minDamage": 1)");
  Flame(*doomed, 1);
  RunFrames(2);
  ASSERT_TRUE(_effects.Out);
  doomed->Self().Destroy();
  RunFrames(1);
  EXPECT_FALSE(_effects.Out);
  EXPECT_EQ(_effects.Released, 2);
}

}  // namespace
}  // namespace world
