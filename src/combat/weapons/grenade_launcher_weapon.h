#pragma once

// A launcher that lobs physical grenades from a pool of its own. A grenade flies under physics, noses along its
// flight and goes off on the physics step after it first touches anything. Its records name the launcher as sender,
// so a body hit reads the launcher's blast values; a grenade that outlives its launcher carries those values itself.

#include <memory>
#include <string>
#include <vector>

#include "combat/weapons/range_weapon.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/physics/collision.h"
#include "world/damage/explosion.h"

namespace engine {
class Rigidbody;
class SoundClip;
class TemplatePool;
}  // namespace engine

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace cast {

class GrandeLauncherWeapon;

class GrenadeBullet final : public Component, public IExplosion, public engine::ICollisionListener {
 public:
  void Describe(Fields& fields) override;
  // A grenade made outside a launcher's pool takes the scene's painter here; the launcher hands over its own.
  void Inject(Scope& scope) override;
  void PhysicsStep() override;
  void CollisionEnter(const engine::Collision& collision) override;

  void SetUp(Ref<frame::IVFXFactory> vfxFactory, Ref<frame::IAudioService> audioService, int pool,
             GrandeLauncherWeapon& source);
  // The blast: once a flight.
  void Explode();

  // The launcher's values, kept from the launch.
  world::ExplosionType ExplosionType() const override { return _explosionType; }
  float HitForce() const override { return _hitForce; }
  float UnPin() const override { return _unpin; }

  Ref<engine::Collider> Collider;
  Ref<engine::Rigidbody> Rigidbody;
  bool IsExplode = false;
  // Set on contact; the next physics step explodes.
  bool ExplodeNextFrame = false;

 private:
  friend class GrandeLauncherWeapon;
  // To the launcher's pool, or gone when there is none.
  void GoBack();

  LayerMask _targetMask = LayerMask::All();
  Ref<SceneObject> _explosionOrigin;
  float _expRange = 2;
  int _maxCollisions = 30;
  float _damage = 50;
  Asset<SoundClip> _explosionSound;
  std::string _explosionFxName;
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<frame::IAudioService> _audioService;
  Ref<GrandeLauncherWeapon> _source;
  Ref<world::PaintLink> _paint;
  // Which of the launcher's pools the grenade came from; an older one is gone, and the grenade with it.
  int _pool = 0;
  world::ExplosionType _explosionType = world::ExplosionType::Small;
  float _hitForce = 0;
  float _unpin = 0;
};

class GrandeLauncherWeapon : public RangeWeapon, public IExplosion {
 public:
  GrandeLauncherWeapon();
  ~GrandeLauncherWeapon() override;

  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  // A fresh pool on every enable; the disable step discards the one it had, and the grenades resting in it.
  void EnableStep() override;
  void DisableStep() override;

  void Shoot() override;

  world::ExplosionType ExplosionType() const override { return world::ExplosionType::Small; }
  float HitForce() const override { return kHitForce; }
  float UnPin() const override { return kHitForce; }

  // Takes a grenade back into the pool it came from; one from a pool that is gone is destroyed.
  void ReturnGrenade(GrenadeBullet& grenade);
  // None while the launcher is off.
  TemplatePool* Pool() const { return _prefabPool.get(); }

  static constexpr float kHitForce = 200;

 private:
  void Prepare(SceneObject& copy);

  Template _grenadeBulletPrefab;
  float _forceMultiplayer = 12;
  Asset<SoundClip> _onShootSound;
  std::unique_ptr<TemplatePool> _prefabPool;
  int _poolNumber = 0;
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<frame::IAudioService> _audioService;
};

}  // namespace cast
