#pragma once

// The general prop: a crate, a barrel, a block. It takes damage by its health's rules, may die of a hard knock, and
// may be immortal, like the Strong block that stops every shot. Hits and its death show pooled effects and sound.

#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "world/damage/elemental_damage_handler.h"
#include "world/objects/abstract_object.h"

namespace engine {
class SoundClip;
}

namespace sandbox {

using namespace engine;

class CommonObj final : public world::AbstractObject, public ICollisionListener {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return _hitScanBlocking; }
  void CollisionEnter(const Collision& collision) override;
  bool IsImmortal() const { return _immortal; }
  // The burn of a flammable prop; it never catches unless switched on.
  const world::ElementalDamageHandler& Burning() const { return _elementalDamageHandler; }

 protected:
  void OnInject() override;

 private:
  void OnDied();
  // A ray's hit shows the effect stuck to the collider it hit, for as long as the effect lasts.
  void PlayHitEffect(const world::DamageArgs& args);
  void PlayDiedEffect();

  // Names in the effects table; empty for none.
  std::string _hitEffectName;
  std::string _onDiedEffectName;
  // The death effect looks along the prop's up rather than the world's.
  bool _rotateToSelf = false;
  Asset<SoundClip> _onDestroy;
  Asset<SoundClip> _onHit;
  bool _destroyOnCollide = false;
  float _forceToDestroy = 20;
  bool _immortal = false;
  world::HitScanBlocking _hitScanBlocking = world::HitScanBlocking::Weak;
  bool AcceptAiDamage = false;
  bool _enableElementalDamageHandler = false;
  world::ElementalDamageHandler _elementalDamageHandler;
};

}  // namespace sandbox
