#pragma once

// The rocket launcher's dealer. During the sweep it hurts nothing and only decides where the shot ends; the damage
// comes later, from one blast where the salvo lands, which reaches every character once and every other collider
// in its radius.

#include <cstdint>
#include <vector>

#include "combat/weapons/hit_scan_damage_dealer.h"
#include "engine/scene/layers.h"

namespace engine {
class Collider;
}

namespace cast {

class RocketDamageDealer final : public AbstractHitScanDamageDealer {
 public:
  RocketDamageDealer(HitScanWeapon& weapon, float damage, float unpin, float hitForce, world::HitType hitType,
                     LayerMask targetMask, float radius);

  // The first hit of a sweep is free and alone may block; after it, until the next blast, every hit counts.
  bool HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) override;
  // The blast at a point: one record for each character, and for each other collider, in the radius.
  void DealDamage(Vec3 position);
  bool IsAttacking() const { return _isAttacking; }

 protected:
  bool HandleDamage(const RaycastHit& hit, uint32_t& charId, bool& isBlocking, world::IDamagable& damagable) override;

 private:
  void TryDealDamage(engine::Collider& collider, std::vector<uint32_t>& hitCharacters, Vec3 position);

  LayerMask _targetMask;
  float _radius;
  bool _isAttacking = false;
};

}  // namespace cast
