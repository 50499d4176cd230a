#pragma once

// The titans' own attacks, each made from its asset for one titan by its mind:
//   TitanAttack                  a heavy punch, a strong blunt blow that shakes the camera
//   LaserFromBodyAttack          a laser on the chest that aims, charges for 0.7 s and fires once per strike
//   TitanSoundStunAttack         the loudspeakers blast sound waves at the target and stun what they touch
//   TitanGlimboBackWeaponAttack  two weapons on the back swing three times at whatever stands before them
//   WeaponAttack                 the titan aims the gun in one of its slots by hand and fires it once
// The loudspeakers and back weapons work only while the armour that carries them is on.

#include <memory>
#include <vector>

#include "characters/monster/melee_attacks.h"
#include "characters/monster/monster_attack.h"
#include "combat/weapons/hit_scan_damage_dealer.h"
#include "engine/content/template.h"
#include "engine/tasks/task.h"

namespace engine {
class AudioSource;
}

namespace cast {

class HitScanWeapon;
class LaserFromBodyAttack;
class TitanCharacter;
struct TitanWeapon;

class TitanAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  // How hard the camera jolts at each punch.
  float ImpulseForce = 0.3f;
};

class TitanAttack final : public DefaultMonsterAttack {
 public:
  TitanAttack(const TitanAttackData& data, Character& character);
  void OnAnimEvent(const MeleeEventObject& args) override;

 protected:
  void Damage(const MeleeEventObject& args, world::IDamagable& damagable, engine::Ref<engine::Collider>) override;

 private:
  const TitanAttackData& _attackData;
};

class TitanLaserAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  engine::Template LaserWeaponPrefab;
  engine::Asset<engine::SoundClip> PreparingSound;
  // Shown, with its sound, where each beam lands.
  std::string EffectName;
  engine::Asset<engine::SoundClip> EffectSound;
};

// The laser's own dealer: damage at once, then the attack's impact effect a moment later at each target.
class TitanLaserScanDamageDealer final : public AbstractHitScanDamageDealer {
 public:
  static constexpr float kImpactDelay = 0.2f;

  TitanLaserScanDamageDealer(HitScanWeapon& weapon, float damage, float unpin, float hitForce,
                             LaserFromBodyAttack& attack, world::HitType hitType);

 protected:
  // The beam starts inside its titan's reach: the titan's own parts neither stop it nor take it.
  bool HandleDamage(const engine::RaycastHit& hit, uint32_t& charId, bool& isBlocking,
                    world::IDamagable& damagable) override;
  void OnDamage(const engine::RaycastHit& hit, world::IDamagable& damagable) override;

 private:
  engine::Ref<LaserFromBodyAttack> _laserFromBodyAttack;
};

class LaserFromBodyAttack final : public MonsterAttackBase {
 public:
  static constexpr float kChargeSeconds = 0.7f;

  LaserFromBodyAttack(const TitanLaserAttackData& data, Character& character);
  void OnAnimEvent(const MeleeEventObject& args) override;
  void Attack(const BTreeTarget& target) override;
  void End() override {}
  bool CanBeSelected() const override { return true; }

  const TitanLaserAttackData& LaserData() const { return _titanLaserAttackData; }
  Character& Owner() const { return *_character; }
  engine::Ref<HitScanWeapon> Laser() const { return _laserWeapon; }
  // The beam's dealer tells each thing it burns, which is what this attack lands.
  void CountHit() { ++_landed; }

 private:
  engine::Task<> Shoot();
  void AimAt(engine::Vec3 point);

  const TitanLaserAttackData& _titanLaserAttackData;
  engine::Ref<Character> _character;
  engine::Ref<HitScanWeapon> _laserWeapon;
  BTreeTarget _bTreeTarget;
};

}  // namespace cast
