#pragma once

// Guns and homing shots of the arena. A shot flies at one target and hits it, or explodes and hits every enemy
// round it; each kind of shot comes from a pool of its template, and goes back a second after its end.
//
//   factory.CreateProjectile(weapon.Projectile, hero, hero.Self(), muzzle, Quat(), 1);
//
// A shot never steps past what is left of its way, so a fast one lands on a standing target instead of circling it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "frame/utils/param_pool.h"
#include "world/damage/damage_args.h"

namespace engine {
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
}

namespace modes::survival {

using namespace engine;

class IProjectileFactory;
class ISurvivalPauseService;
class ISurvivalPhysicService;
class ISurvivalRepository;

class SurvivalWeapon final : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<ParticleSystem> MuzzelEffect;
  // A shot template: its root carries a SurvivalProjectile.
  Template Projectile;
  Ref<SceneObject> Muzzel;
  Asset<SoundClip> ShootSound;
};

// What a shot flies at: the damageable and the transform it homes on.
struct SurvivalTarget {
  Ref<world::IDamagable> Damagable;
  Ref<SceneObject> Target;
};

class SurvivalProjectile : public Component {
 public:
  void Describe(Fields& fields) override;
  void FrameStep() override;

  void Init(ISurvivalPauseService& pauseService, ISurvivalPhysicService& physicService,
            frame::IAudioService& audioService, IProjectileFactory& projectileFactory);
  // Readies a fired shot; `meta` is the target limit of the explosive kinds.
  void SetTarget(SurvivalTarget target, int meta);

  // How far the shot flew in its last frame; 0 while the run is paused.
  float LastStep() const { return _lastStep; }

  bool Complete = false;
  int Max = 0;
  SurvivalTarget TargetEnemy;

 protected:
  virtual void OnImpact();
  virtual void OnGet();
  bool TimedOut() const { return _currentLifeTime <= 0; }
  void StartRelease();
  world::DamageArgs Hit() const;

  float _damage = 10;
  Ref<ParticleSystem> _particleSystem;
  Ref<ISurvivalPauseService> PauseService;
  Ref<ISurvivalPhysicService> PhysicService;
  Ref<frame::IAudioService> AudioService;

 private:
  void ShowParts(bool shown);

  float _speed = 10;
  float _lifeTime = 600;
  std::vector<Ref<SceneObject>> _disableObjs;
  Ref<IProjectileFactory> _projectileFactory;
  float _currentLifeTime = 0;
  float _lastStep = 0;
};

// Explodes at its target, hurting up to Max + 2 enemies within its radius.
class SurvivalExplosionProjectile : public SurvivalProjectile {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnImpact() override;
  void OnGet() override;
  virtual void Explosion();

  float _radius = 2;
  float _volume = 1;
  Asset<SoundClip> _explosionClip;
};

// The enemies' explosive shot: the blast shows, but only its one target is hurt.
class SurvivalEnemyExplosionProjectile final : public SurvivalExplosionProjectile {
 protected:
  void Explosion() override;
};

class IProjectileFactory : public Interface {
 public:
  virtual Ref<SurvivalProjectile> CreateProjectile(const Template& projectile, world::IDamagable& damagable,
                                                   SceneObject& target, Vec3 position, Quat rotation,
                                                   int maxTargets) = 0;
  virtual void Release(SurvivalProjectile& projectile) = 0;
};

class ProjectileFactory final : public Service, public IProjectileFactory {
 public:
  ProjectileFactory(ISurvivalRepository& repository, ISurvivalPauseService& pauseService,
                    ISurvivalPhysicService& physicService, frame::IAudioService& audioService)
      : _repository(repository),
        _pauseService(pauseService),
        _physicService(physicService),
        _audioService(audioService) {}

  // Makes the holder "Projectiles".
  void Initialize() override;
  Ref<SurvivalProjectile> CreateProjectile(const Template& projectile, world::IDamagable& damagable,
                                           SceneObject& target, Vec3 position, Quat rotation, int maxTargets) override;
  void Release(SurvivalProjectile& projectile) override;

 private:
  using Pool = frame::ParamPool<SurvivalProjectile>;

  ISurvivalRepository& _repository;
  ISurvivalPauseService& _pauseService;
  ISurvivalPhysicService& _physicService;
  frame::IAudioService& _audioService;
  // By the copies' name, which is their template's.
  std::map<std::string, std::unique_ptr<Pool>, std::less<>> _pools;
  Ref<SceneObject> _projectiles;
};

}  // namespace modes::survival
