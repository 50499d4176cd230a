#pragma once

// The gun that cures: a hit-scan gun that winds up with a sound before each shot, and whose records name the gun
// itself as sender. Every body part a shot meets asks its character to throw off its parasite; armour and the
// parasites themselves react to the sender too.

#include "combat/weapons/hit_scan_weapon.h"
#include "engine/content/asset.h"
#include "world/damage/infection.h"

namespace engine {
class SoundClip;
}

namespace cast {

class AntiParasiteWeapon : public HitScanWeapon, public world::ICureInfection {
 public:
  void Describe(Fields& fields) override;
  // Starts a wind-up and returns; wind-ups may overlap.
  void Shoot() override;

 protected:
  std::unique_ptr<IHitScanDamageDealer> GetHitHandler() override;
  void CreateProjectile(Vec3 endPoint) override;

 private:
  Task<> WindUpShot();
  Task<> FlyTracer(Vec3 endPoint);

  float _delayAfterAccumulation = 0.3f;
  Asset<SoundClip> _accumulationSound;
};

// Cures every part's character, then damages once per character like any one-bullet dealer.
class AntiParasiteDamageDealer final : public AbstractHitScanDamageDealer {
 public:
  AntiParasiteDamageDealer(AntiParasiteWeapon& weapon, float damage, float unpin, float hitForce,
                           world::HitType hitType);

 protected:
  bool HandleDamage(const RaycastHit& hit, uint32_t& charId, bool& isBlocking, world::IDamagable& damagable) override;

 private:
  Ref<AntiParasiteWeapon> _weapon;
};

}  // namespace cast
