#pragma once

// A gun that turns one pull of the trigger into a burst of single shots, one every `_shootDelay` milliseconds, and may
// spin its barrel cluster as it goes. Pulls during a burst are ignored.

#include "combat/weapons/hit_scan_weapon.h"

namespace cast {

class HitScanBurstWeapon : public HitScanWeapon {
 public:
  void Describe(Fields& fields) override;

  // The flash and the sound at once, then the burst in the background.
  void Shoot() override;
  using HitScanWeapon::CreateRayCast;
  // The burst: `rayNumber` is passed to every ray, which puts a fan's shots at its upper edge.
  Task<> CreateRayCast(int rayNumber, int delayms);
  // Above 0 while a burst runs.
  int BurstShootsRemaining() const { return _burstShootsRemaining; }

 protected:
  // One bullet's dealer, whatever the shoot type: a burst is a row of single shots.
  std::unique_ptr<IHitScanDamageDealer> GetHitHandler() override;

 private:
  Ref<SceneObject> _gunTransform;
  int _shootDelay = 100;
  bool _rotateGun = false;
  int _burstShootsRemaining = 0;
};

}  // namespace cast
