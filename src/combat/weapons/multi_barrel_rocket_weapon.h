#pragma once

// A rocket launcher on the hit-scan gun: the sweep finds where a shot ends, one rocket leaves each barrel for it, and
// an unseen probe in the play plane flies with them and looks ahead. Where the probe first meets something, or when
// it arrives, one blast goes off and every rocket of that salvo bursts where it is. The launcher is the blast's
// sender, so what it hits reads its size, push and unpinning.

#include <memory>
#include <vector>

#include "combat/weapons/hit_scan_weapon.h"
#include "engine/content/template.h"
#include "engine/tween/tween.h"
#include "world/damage/explosion.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace cast {

class RocketDamageDealer;

// The rocket: what shows while it flies, and its flame and smoke, which fade out after the burst.
class SimpleBarrelRocketProjectile final : public Component {
 public:
  void Describe(Fields& fields) override;

  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<ParticleSystem>> fx;
};

class MultiBarrelRocketWeapon : public HitScanWeapon, public IExplosion {
 public:
  MultiBarrelRocketWeapon();
  ~MultiBarrelRocketWeapon() override;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  // Rockets in flight are destroyed; the salvo's probe flies on and still blasts.
  void DisableStep() override;

  world::ExplosionType ExplosionType() const override { return _explosionType; }
  float HitForce() const override { return HitScanWeapon::HitForce(); }
  float UnPin() const override { return Unpin(); }

  // Rockets between launch and burst.
  const std::vector<Ref<SceneObject>>& HandledObjects() const { return _handledObjects; }
  // The gun's own dealer, which the launcher makes for itself; a dealer put in its place is not one.
  RocketDamageDealer* RocketDealer() const;
  float Radius() const { return _radius; }

 protected:
  std::unique_ptr<IHitScanDamageDealer> GetHitHandler() override;
  void CreateProjectile(Vec3 endPoint) override;

 private:
  // Shared by a salvo's rockets and its probe; the probe raises it at the blast.
  struct Salvo {
    bool Cancelled = false;
  };

  Task<> FireSalvo(Vec3 endPoint);
  Task<> MoveRocket(Ref<SimpleBarrelRocketProjectile> rocket, Vec3 endPoint, float speed,
                    Ref<ParticleSystem> burstEffect, std::shared_ptr<Salvo> salvo);
  Task<> MoveRaycast(Vec3 start, Vec3 end, float speed, std::shared_ptr<Salvo> salvo);
  // True when something other than the launcher lies ahead.
  bool CollisionRay(Vec3 position, Vec3 direction, float length) const;
  void Burst(Ref<SimpleBarrelRocketProjectile> rocket, Ref<ParticleSystem> burstEffect);

  Template _rocketPrefab;
  Ref<SceneObject> _gunsTransform;
  std::vector<Ref<SceneObject>> _barrelsMuzzels;
  Template _explosionFx;
  float _rocketSpeed = 20;
  bool _useRotate = false;
  Ref<AudioSource> _explosionSound;
  float _radius = 2.5f;
  world::ExplosionType _explosionType = world::ExplosionType::Small;
  Tween _tween;
  Quat _startRotation{};
  // Owned by the gun as its dealer.
  std::vector<Ref<SceneObject>> _handledObjects;
};

}  // namespace cast
