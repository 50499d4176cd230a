#pragma once

// The flamethrower: a gun whose every shot sweeps a short, fat sphere along the muzzle and hands an elemental record
// to each damageable thing inside, walls or not, the first six the sweep meets. One sweep burns a character once.
// The visible flame and the roar run between the start and the stop of shooting; the damage comes at the fire rate.

#include <vector>

#include "combat/weapons/range_weapon.h"
#include "world/damage/elemental_damage_handler.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace cast {

class Flamethrower : public RangeWeapon, public world::IElementalDamageDealer {
 public:
  // The most things one sweep reaches.
  static constexpr size_t kMaxHits = 6;

  void Describe(Fields& fields) override;
  void DisableStep() override;

  void Shoot() override;
  world::ElementalType ElementalType() const override { return world::ElementalType::Fire; }

 protected:
  void OnStartShooting() override;
  void OnStopShooting() override;

 private:
  Ref<ParticleSystem> _flame;
  float _castSize = 0.3f;
  float _maxDistance = 3;
  Ref<AudioSource> _once;
  Ref<AudioSource> _loop;
  // Kept between sweeps, so a sweep allocates nothing.
  std::vector<uint32_t> _burntIds;
};

}  // namespace cast
