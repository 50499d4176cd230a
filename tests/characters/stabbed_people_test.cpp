/*
 * Throws blades at a mannequin and checks what a stab does to a person: the blood effect, the
 * repeated damage, the limp limb, and what makes each of them stop. The person's melee strategy is
 * swapped in its template for one that only writes hits to a shared list, so damage can be counted
 * without anyone dying of it. One test keeps the shipped strategy and watches real health fall.
 * Each stab needs time to run after the throw, since the blade has to fly and stick before there
 * is anything to read.
 */
#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/damage/character_stabble.h"
#include "characters/parts/character_part.h"
#include "combat/stab_test.h"
#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/muscle.h"
#include "engine/ragdoll/puppet.h"
#include "frame/audio/audio_service.h"
#include "frame/data/tuning_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/scene_loader.h"
#include "frame/services/time_services.h"
#include "world/damage/melee_custom_data.h"

namespace cast {
namespace {

// The name is a copy and outlives its bone. The sender is a bare address, good for comparing but
// not for use once the blade is destroyed.
struct Hit {
  std::string Part;
  float Amount;
  Object* Sender;
};
// Kept outside the fixture because the strategy is created by the asset and the tests hold no
// reference to it. The fixture empties it before each test.
std::vector<Hit> hits;

// Keeps every melee hit that reaches the character, as the melee strategy would take it.
class CountingMelee final : public ICharDamageHandler {
 public:
  void GetDamage(CharacterPart& part, world::DamageArgs& args) override {
    hits.push_back({part.Self().Name(), args.Amount, args.Sender.Get()});
  }
};
class CountingMeleeData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character&) const override { return std::make_unique<CountingMelee>(); }
};
REGISTER_TYPE(CountingMeleeData);

// A mannequin in the sandbox's scope, facing +x at the origin, and blades thrown at its back from -x.
class StabbedPeople : public StabTest {
 protected:
  StabbedPeople() {
    hits.clear();
    // The effects and services go in before Build, and the scope is built before InjectTree hands
    // them to the person's components.
    ScopeBuilder builder(_scope);
    builder.AddAsset(LoadAsset<frame::VFXData>("data/effects"));
    builder.Add<frame::SceneLoaderService, frame::ISceneLoaderService>();
    builder.Add<frame::TimeScaleService, frame::ITimeScaleService>();
    builder.Add<frame::VFXFactory, frame::IVFXFactory>();
    builder.Add<frame::AudioFactory, frame::IAudioFactory>();
    builder.Add<frame::AudioService, frame::IAudioService>();
    _scope.Build();
    Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})");
    Write("test/stabbed_person", R"({"extends": "characters/slim",
      "components": {"CharacterDamageHandler": {"_meleeData": {"type": "CountingMeleeData"}}}})");
    const Ref<SceneObject> root = Make(R"({"extends": "test/stabbed_person"})");
    // Injection comes before Initialize, and the half second after it lets the body settle before
    // a blade is aimed at it.
    _scope.InjectTree(*root);
    _person = root->Get<Character>();
    _person->Initialize(1);
    RunFor(0.5f);
  }
  ~StabbedPeople() override { _scope.Dispose(); }

  // A blade at the middle of the bone's collider, 0.7 behind it, flying at it.
  Ref<Stabber> ThrownAt(std::string_view bone, float speed = 10) {
    // The bone must exist and have a collider, as neither is checked. At speed 10 the 0.7 to its
    // centre takes about 0.07 seconds, well within the waits the tests use.
    const Ref<Collider> collider = Bone(bone)->Ignorecolliders().front();
    const Vec3 target = collider->Self().ToWorld(collider->Center());
    return Blade({target.x - 0.7f, target.y, target.z}, Quat(), {speed, 0, 0});
  }
  Ref<CharacterStabble> Bone(std::string_view name) {
    for (const Ref<CharacterPart>& part : _person->Parts()) {
      if (part->Self().Name() == name) return part->Self().Get<CharacterStabble>();
    }
    return {};
  }
  // Counts the effects that are out at this moment, not all that were ever made, so it falls back
  // to 0 when the bleeding ends.
  int BloodOut() { return dynamic_cast<frame::VFXFactory&>(_scope.Get<frame::IVFXFactory>()).CountOut("StabbBlood"); }

  Scope _scope;
  Ref<Character> _person;
};

TEST_F(StabbedPeople, EveryBoneTakesBladesForItsPart) {
  for (const Ref<CharacterPart>& part : _person->Parts()) {
    const Ref<CharacterStabble> stabble = part->Self().Get<CharacterStabble>();
    ASSERT_TRUE(stabble) << part->Self().Name();
    EXPECT_EQ(stabble->Part, part);
  }
}

TEST_F(StabbedPeople, ABladeInTheBackBleedsAndHurtsEveryTenthOfASecondByOneLoop) {
  const Ref<Stabber> first = ThrownAt("Chest");
  RunFor(0.3f);
  ASSERT_TRUE(first->IsStabbing());
  EXPECT_EQ(_person->CurrentStab, Bone("Chest"));
  EXPECT_EQ(BloodOut(), 1);
  // A second blade meanwhile starts no second loop.
  const Ref<Stabber> second = ThrownAt("ThighL");
  hits.clear();
  RunFor(1);
  EXPECT_TRUE(second->IsStabbing());
  // One second at a hit every 0.1 gives 10, with one more or less depending on where the window
  // starts. A second loop would bring it near 20.
  EXPECT_NEAR(static_cast<float>(hits.size()), 10, 1);
  for (const Hit& hit : hits) {
    EXPECT_EQ(hit.Part, "Chest");
    EXPECT_EQ(hit.Amount, CharacterStabble::kDamage);
    // The later blade must not take over either: part and sender stay those of the first stab.
    EXPECT_EQ(hit.Sender, first.Get());
  }
  EXPECT_EQ(BloodOut(), 1);
}

TEST_F(StabbedPeople, AStabbedLimbHangsLimpForAsLongAsTheBladeIsIn) {
  const Ref<Stabber> blade = ThrownAt("UpperArmL");
  RunFor(0.3f);
  ASSERT_TRUE(blade->IsStabbing());
  const Puppet& rig = _person->RagdollRig();
  const int arm = Bone("UpperArmL")->Part->MuscleIndex();
  RunFor(1.5f);
  EXPECT_TRUE(rig.IsLimp(arm));
  // Exactly one muscle may be limp, so the limpness must not spread to the rest of the arm or the
  // body.
  for (const Muscle& muscle : rig.Muscles()) EXPECT_EQ(rig.IsLimp(muscle.Index), muscle.Index == arm) << muscle.Index;
  EXPECT_EQ(_person->State(), RagdollState::Puppet) << "the body stands on";
  EXPECT_FLOAT_EQ(rig.PinWeight(), Character::kStabbedPinWeight);
  blade->Self().Destroy();
  RunFrames(2);
  EXPECT_FALSE(rig.IsLimp(arm));
}

TEST_F(StabbedPeople, TheBleedingEndsWhenTheBladeGoesOrTheBoneGoes) {
  {
    const Ref<Stabber> blade = ThrownAt("Chest");
    RunFor(0.3f);
    ASSERT_TRUE(blade->IsStabbing());
    blade->Self().Destroy();
    RunFor(0.3f);
    // Hits from before the blade was destroyed are thrown away first. The next 0.3 seconds would
    // hold about three if the loop were still running.
    hits.clear();
    RunFor(0.3f);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(_person->CurrentStab);
    EXPECT_EQ(BloodOut(), 0);
  }
  {
    const Ref<Stabber> blade = ThrownAt("Chest");
    RunFor(0.3f);
    ASSERT_TRUE(blade->IsStabbing());
    // The other way round: the body goes while the blade stays, and the blade must let go of a
    // bone that no longer exists.
    _person->Self().Destroy();
    RunFor(0.3f);
    EXPECT_FALSE(blade->IsStabbing());
    EXPECT_EQ(BloodOut(), 0);
  }
}

TEST_F(StabbedPeople, TheShippedMeleeStrategyTakesEveryDropOfTheBleedingWithoutACoolDown) {
  const Ref<SceneObject> root = Make(R"({"extends": "characters/slim"})", {.Position = Vec3(6, 0, 0)});
  _scope.InjectTree(*root);
  const Ref<Character> slim = root->Get<Character>();
  slim->Initialize(2);
  RunFor(0.5f);
  // ThrownAt looks up bones through this field, so the blade now flies at the second mannequin at
  // x 6.
  _person = slim;
  const Ref<Stabber> blade = ThrownAt("Chest");
  RunFor(0.2f);
  ASSERT_TRUE(blade->IsStabbing());
  const float before = slim->Health().CurrentHealth();
  RunFor(1);
  // About ten hits are due in a second, and asking for more than eight leaves room for timing. A
  // cool-down between hits would swallow some and fall short.
  EXPECT_GT(before - slim->Health().CurrentHealth(), 8 * CharacterStabble::kDamage);
  EXPECT_EQ(world::MeleeCustomData::CountOut(), 0);
}

TEST_F(StabbedPeople, ADeadBodyTakesTheBladeButDoesNotBleedOn) {
  _person->Health().Died(world::DamageArgs(100, {}, {}, world::HitType::RayCast));
  const Ref<Stabber> blade = ThrownAt("Chest");
  // After the short flight about five hits would fit into this time, so an empty list shows that
  // no loop was started.
  RunFor(0.6f);
  EXPECT_TRUE(blade->IsStabbing());
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(_person->CurrentStab);
}

}  // namespace
}  // namespace cast
