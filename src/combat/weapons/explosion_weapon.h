#pragma once

// Explosives: weapons that blow up once and are gone. One blast reaches every damageable thing whose collider lies in
// a sphere around the blast origin (each character once, on the first of its hit volumes), and pushes every body it
// reaches away in the play plane. It goes off when the weapon dies (shot, burnt, caught in another blast), on a hard
// knock, from the explode entry of the action menu, or when a subclass says so. A blast inside a blast is fine: each
// keeps its own list of colliders.

#include <vector>

#include "combat/weapon.h"
#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "world/damage/explosion.h"
#include "world/damage/explosive.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace cast {

// Marked explosive, so that the units duck while one lies near.
class ExplosionWeapon : public Weapon, public IExplosion, public world::IExplosive, public engine::ICollisionListener {
 public:
  void Describe(Fields& fields) override;

  // Sets the blast off; nothing after the first time.
  void Explosion();
  bool IsExploded() const { return _isExplode; }

  world::ExplosionType ExplosionType() const override { return _explosionType; }
  void SetExplosionType(world::ExplosionType type) { _explosionType = type; }
  float HitForce() const override { return _hitForce; }
  float UnPin() const override { return _unpin; }
  float Range() const { return _expRange; }

  void CollisionEnter(const engine::Collision& collision) override;

 protected:
  void OnDied(const DamageArgs&) override { Explosion(); }
  // Builds this blast's record for one collider and hands it over.
  virtual void DoDamage(Vec3 normal, IDamagable& damagable, engine::Collider& col);
  // The timed charge and the mine never go off by a knock.
  virtual bool ExplodesOnImpact() const { return true; }
  // The record a blast sends, before the receiver scales it.
  DamageArgs BlastRecord(Vec3 normal, engine::Collider& col, world::HitType hitType);

 private:
  // True when the collider stands for a character already reached: no damage and no push for it.
  bool TryDealDamage(engine::Collider& col, std::vector<uint32_t>& cashedId, Vec3 normal);
  void PlayFx();
  // A blood splat at the point, looking along the normal.
  void Paint(Vec3 point, Vec3 normal);

  LayerMask _targetMask = LayerMask::All();
  Ref<SceneObject> _explosionOrigin;
  float _expRange = 3;
  int _maxCollisions = 64;
  float _hitForce = 100;
  bool _paintBlood = false;
  float _unpin = 1;
  float _collideForceToExplode = 8;
  // Both ride on the blast effect, which leaves the weapon when it goes off and is removed `_fxLifetime` later.
  Ref<engine::AudioSource> _expSource;
  Ref<engine::ParticleSystem> _explosionFX;
  float _fxLifetime = 3;
  // How far the camera jolts.
  float _shake = 0.3f;
  world::ExplosionType _explosionType = world::ExplosionType::Small;
  bool _isExplode = false;
};

}  // namespace cast
