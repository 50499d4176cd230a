/*
 * Checks what weapons share whatever they fire: the effect and sound of being hit, when they may
 * be saved, hearing their own death, and auto-fire with its button. The fixture owns a scope with
 * pooled effects and sounds. InjectedGun wires a gun to that scope, while plain Gun skips this
 * step for tests that look at neither.
 */
#include "combat/gun_test.h"
#include "engine/audio/audio_system.h"
#include "engine/content/fields.h"
#include "frame/scene_pools.h"
#include "world/drag/abstract_draggable.h"

namespace cast {
namespace {

// A gun that counts its deaths and fires nothing.
class CountingGun final : public ProjectileWeapon {
 public:
  int Deaths = 0;

 protected:
  void OnDied(const DamageArgs&) override { ++Deaths; }
};
REGISTER_TYPE(CountingGun);

// Guns made by a scene that has its pooled effects and sounds.
class Weapons : public HitScan {
 protected:
  Weapons() {
    auto effects = std::make_shared<VFXData>();
    ParticleData dust;
    dust.Name = "Dust";
    dust.MaxCount = 4;
    dust.Particle = Template("effects/dust_puff");
    effects->ParticleData = {dust};
    ScopeBuilder builder(_scope);
    AddScenePools(builder, effects);
    _scope.Build();
  }
  // This body runs before the base fixtures' destructors, so the scope is disposed while they are
  // still whole.
  ~Weapons() override { _scope.Dispose(); }

  Ref<HitScanWeapon> InjectedGun(std::string fields = "") {
    const Ref<HitScanWeapon> gun = Gun(std::move(fields));
    _scope.InjectTree(gun->Self());
    return gun;
  }
  // CountOut is reached through the concrete factory; the cast throws if the scope supplies
  // another kind.
  int DustOut() { return dynamic_cast<VFXFactory&>(_scope.Get<IVFXFactory>()).CountOut("Dust"); }
  static long Pings() {
    const auto& played = SystemOf<AudioSystem>().Played();
    return std::count(played.begin(), played.end(), "gun_ping");
  }

 private:
  Scope _scope;
};

TEST_F(Weapons, OnlyAPlainRayCastHitOnAGunShowsAnEffectAndPlaysASound) {
  const Ref<HitScanWeapon> gun = InjectedGun();
  const float full = gun->Health().CurrentHealth();
  // The second type carries the RayCast bit as well, so testing for that bit alone would let it
  // through; the hit must be RayCast and nothing else to be seen and heard.
  for (const HitType mixed : {HitType::Explosion, HitType::RayCast | HitType::Explosion}) {
    DamageArgs blast(10, {}, {1, 5, 0}, mixed);
    gun->GetDamage(blast);
  }
  RunFrames(1);
  EXPECT_EQ(DustOut(), 0);
  EXPECT_EQ(Pings(), 0);

  DamageArgs shot(15, {}, {1, 5, 0}, HitType::RayCast, {}, {-1, 0, 0});
  gun->GetDamage(shot);
  RunFrames(1);
  EXPECT_EQ(DustOut(), 1);
  EXPECT_EQ(Pings(), 1);
  EXPECT_EQ(gun->Health().CurrentHealth(), full - 10 - 10 - 15) << "blasts still hurt it, quietly";
}

TEST_F(Weapons, AGunIsSavedOnlyWhileAliveOnFreeToDragAndNotKeptOut) {
  const Ref<HitScanWeapon> gun = Gun();
  EXPECT_TRUE(gun->CanSave());
  // Each cause is undone before the next is tried, so a refusal has a single cause. Destruction
  // comes last because it cannot be undone.
  gun->Drag()->BlockDrag();
  EXPECT_FALSE(gun->CanSave()) << "held fast by a unit";
  gun->Drag()->UnBlockDrag();
  gun->ForceBlockSave = true;
  EXPECT_FALSE(gun->CanSave());
  gun->ForceBlockSave = false;
  gun->SetEnabled(false);
  EXPECT_FALSE(gun->CanSave());
  gun->SetEnabled(true);
  gun->Self().Destroy();
  EXPECT_FALSE(gun->CanSave()) << "dying at the end of the frame";
}

TEST_F(Weapons, AReEnabledWeaponHearsItsDeathOnceAndItsClockStillRuns) {
  // Nulling HitScanWeapon drops the component inherited from weapons/gun, and CountingGun takes
  // its place. Health of 5 makes the single shot of 5 fatal.
  const Ref<CountingGun> gun = Make(R"({"extends": "weapons/gun", "components": {
                                         "Rigidbody": {"kinematic": true}, "HitScanWeapon": null,
                                         "CountingGun": {"_fireRate": 0.1, "_shootOrigin": "Muzzle", "drag": ".",
                                                         "_health": {"CurrentHealth": 5, "MaxHealth": 5,
                                                                     "ReceptiveHits": ["RayCast"]}}}})")
                                   ->Get<CountingGun>();
  // Going off and on again must not leave two death subscriptions, which would count one death
  // twice.
  gun->Self().SetActive(false);
  gun->Self().SetActive(true);
  DamageArgs shot(5, {}, {}, HitType::RayCast);
  gun->GetDamage(shot);
  EXPECT_EQ(gun->Deaths, 1);
  EXPECT_TRUE(gun->Health().IsDead());

  gun->ToggleAutoShoot();
  RunFrames(3);
  EXPECT_TRUE(gun->IsShooting()) << "a gun whose shot is made elsewhere keeps its clock";
}

TEST_F(Weapons, TheShootEntryTurnsAutoFireOnAndOffAndShowsItAfterTheGunComesBackOn) {
  const Ref<HitScanWeapon> gun = Gun();
  const std::optional<ActionList> actions = gun->SelectableActions();
  ASSERT_TRUE(actions && actions->size() == 1);
  const Ref<SelectableAction> shoot = actions->front();
  EXPECT_EQ(shoot->ToString(), "ShootAction");
  EXPECT_EQ(gun->Transform(), &gun->Self());

  shoot->Do();
  EXPECT_TRUE(gun->AutoShoot());
  EXPECT_TRUE(shoot->IsActive().Value());
  // This goes past the action, whose IsActive must follow the gun and not its own last Do.
  gun->ToggleAutoShoot();
  EXPECT_FALSE(shoot->IsActive().Value()) << "a hand that takes the gun turns auto-fire off, and the button follows";

  shoot->Do();
  gun->Self().SetActive(false);
  gun->Self().SetActive(true);
  EXPECT_TRUE(shoot->IsActive().Value()) << "auto-fire outlasts the gun's switching off";
  shoot->Do();
  EXPECT_FALSE(shoot->IsActive().Value());
}

}  // namespace
}  // namespace cast
