#pragma once

// The fire bottle: it bursts like any explosive, on a knock or when hurt, and what its blast reaches it sets alight
// instead of blowing apart.

#include "combat/weapons/explosion_weapon.h"
#include "world/damage/elemental_damage_handler.h"

namespace cast {

class Molotov final : public ExplosionWeapon, public world::IElementalDamageDealer {
 public:
  world::ElementalType ElementalType() const override { return world::ElementalType::Fire; }

 protected:
  void DoDamage(Vec3 normal, IDamagable& damagable, engine::Collider& col) override;
};

}  // namespace cast
