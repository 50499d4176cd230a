#pragma once

// What one hit of a hit-scan ray does: the damage and the push, and whether the ray goes on. Each gun builds its
// own dealer; the titan's laser and the guns derived from the hit-scan gun install others.

#include <cstdint>
#include <vector>

#include "engine/physics/queries.h"
#include "world/damage/damage_args.h"
#include "world/prelude.h"

namespace cast {

class HitScanWeapon;

// The values that apply to a pellet that hits nearer than `Distance`.
struct BurstDistance {
  float Distance = 0;
  float Damage = 0;
  float HitForce = 0;
  float Unpin = 0;
  world::DamageType DamageType = world::DamageType::Default;

  void Describe(Fields& fields);
};

class IHitScanDamageDealer : public Interface {
 public:
  // Handles one hit of a ray. `charId` is the character this ray hit last, in and out. True when the hit does not
  // count against the ray's budget; `isBlocking` says the ray ends here.
  virtual bool HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) = 0;
  // Carried as CustomData by every record the dealer makes from now on.
  virtual void AddMeta(Ref<Object> meta) = 0;
};

// One damage for every hit, and a push that grows with the target's distance from the gun.
class AbstractHitScanDamageDealer : public IHitScanDamageDealer {
 public:
  AbstractHitScanDamageDealer(HitScanWeapon& weapon, float damage, float unpin, float hitForce, world::HitType hitType);

  bool HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) override;
  void AddMeta(Ref<Object> meta) override { _meta = meta; }

  float Damage;
  float Unpin;
  float HitForce;
  world::HitType HitType;

 protected:
  // True when the hit is another part of the character hit last: no damage, no push, no budget spent.
  virtual bool HandleDamage(const RaycastHit& hit, uint32_t& charId, bool& isBlocking, world::IDamagable& damagable);
  virtual void OnDamage(const RaycastHit&, world::IDamagable&) {}

  Ref<HitScanWeapon> Weapon;
  Ref<SceneObject> Transform;

 private:
  Ref<Object> _meta;
};

// The dealer of a one-bullet gun.
class HitScanDamageDealer final : public AbstractHitScanDamageDealer {
 public:
  using AbstractHitScanDamageDealer::AbstractHitScanDamageDealer;
};

// The dealer of a fan of pellets: each band of distance has its own damage and push, shared among the pellets, so a
// fan that lands whole deals the band's damage once.
class BurstDamageDealer final : public IHitScanDamageDealer {
 public:
  BurstDamageDealer(HitScanWeapon& weapon, std::vector<BurstDistance> damageList, int rayCastCount);

  bool HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) override;
  void AddMeta(Ref<Object> meta) override { _meta = meta; }
  // The first band farther than the distance, else the last.
  const BurstDistance& BandAt(float distance) const;

 private:
  bool HandleDamage(const RaycastHit& hit, const BurstDistance& band, uint32_t& charId, bool& isBlocking,
                    world::IDamagable& damagable);

  std::vector<BurstDistance> _damageList;
  int _rayCastCount;
  Ref<SceneObject> _transform;
  Ref<HitScanWeapon> _weapon;
  Ref<Object> _meta;
};

}  // namespace cast
