#pragma once

// The gun that hits at once: each shot sweeps a thin box from the muzzle along its aim and hands what it touched,
// near to far, to a damage dealer, until a Strong target stops it or the shot's hit budget is spent. A pooled tracer
// then flies from the muzzle to where the shot ended. One bullet, or a fan of pellets (Burst) whose damage depends on
// how far each pellet flew.

#include <memory>
#include <vector>

#include "combat/weapons/hit_scan_damage_dealer.h"
#include "combat/weapons/range_weapon.h"
#include "engine/content/template.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class TemplatePool;
class Tween;
}  // namespace engine

namespace cast {

enum class ShootType : int32_t { OneBullet = 0, Burst = 1 };

class HitScanWeapon : public RangeWeapon {
 public:
  HitScanWeapon();
  ~HitScanWeapon() override;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;

  // The muzzle flash, the shot's sound, then every ray of the shot in order.
  void Shoot() override;
  // Sweeps one ray and lets the dealer act on its hits; gives where the shot ended.
  Vec3 CreateRayCast(int rayNumber);
  // The aim of one ray: the muzzle's forward axis, turned up or down by the ray's share of the spread.
  Vec3 RayDirection(int rayNumber) const;

  void Set(std::unique_ptr<IHitScanDamageDealer> dealer) { _hitDealer = std::move(dealer); }
  IHitScanDamageDealer& DamageDealer() const { return *_hitDealer; }
  Ref<ParticleSystem> MuzzleFlash() const { return _muzzleFlash; }
  ShootType GetShootType() const { return _shootType; }
  float HitForce() const { return _hitForce; }
  float Unpin() const { return _unpin; }
  world::HitType HitType() const { return _hitType; }
  // The tracers; none while the gun is off, and a fresh pool each time it comes on.
  TemplatePool* ProjectilePool() const { return _projectilePool.get(); }
  // Tracers in flight, and kept for the next shots; both 0 while the gun is off.
  int TracersOut() const;
  int TracersKept() const;

 protected:
  virtual std::unique_ptr<IHitScanDamageDealer> GetHitHandler();
  // Starts a tracer toward the end point and returns at once.
  virtual void CreateProjectile(Vec3 endPoint);

  int RayCastCount() const { return _rayCastCount; }
  float ProjectileSpeed() const { return _projectileSpeed; }

  // The pieces of a shot, for guns that deliver theirs in their own time.
  void PlayMuzzleFlash();
  void PlayShotSound();
  void PlayAdditionalEffect();
  // Every ray of one shot: ray 0 for one bullet, the whole fan for a burst.
  void CastRays();
  // Takes a tracer from the pool, or none while the gun is off.
  Ref<SceneObject> TakeTracer(Vec3 position, Vec3 facing);
  void ReturnTracer(Ref<SceneObject> tracer);
  // Seconds that the winding-up guns' tracers and the laser's beams stay out after a shot, then go back.
  static constexpr float kTracerLinger = 2;
  // Once a tracer has arrived: hides its streak and waits while the trail it drew fades (at once without one).
  Task<> FadeTrail(Ref<SceneObject> tracer);
  static void ShowStreak(SceneObject& tracer, bool shown);
  // Sends a tracer to the target at the tracer speed, after a short wait, so that it leaves with the flash.
  Tween Launch(SceneObject& tracer, Vec3 target) const;
  // Tracers and beams in flight run here: they end when the pool closes, and give back what they took.
  Lifetime& Flights() { return _flights; }

 private:
  Task<> FlyTracer(Vec3 endPoint);
  void OpenPool();
  void ClosePool();

  float _hitForce = 0.05f;
  float _unpin = 1;
  int _maxCollisions = 1;
  float _maxDistance = 30;
  Ref<AudioSource> _audioSource;
  Ref<ParticleSystem> _muzzleFlash;
  Template _projectile;
  float _projectileSpeed = 90;
  bool _manualMuzzleFlash = false;
  bool _alwaysRandomize = false;
  ShootType _shootType = ShootType::OneBullet;
  Ref<ParticleSystem> _additionalEffect;
  // Left where a shot ends on something, facing back along the shot.
  Template _impact;
  world::HitType _hitType = world::HitType::RayCast;
  int _rayCastCount = 1;
  float _inaccuracy = 0;
  std::vector<BurstDistance> _damageList;
  int _projectileDelay = 4;
  std::unique_ptr<IHitScanDamageDealer> _hitDealer;
  // Half extents of the swept box.
  Vec3 _castSize{0.07f, 0.01f, 0.01f};
  std::unique_ptr<TemplatePool> _projectilePool;
  // The tracers in flight: they end before their pool does, and give their tracer back as they go.
  Lifetime _flights;
};

}  // namespace cast
