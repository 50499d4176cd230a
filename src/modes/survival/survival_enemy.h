#pragma once

// The arena's enemies: tin jack-in-the-boxes that are circles on the ground, steered and pushed apart by plain
// arithmetic (survival_crowd.h), never by the physics engine. A plain one punches for 5 when it reaches the hero,
// a military one fires a volley and stands, a spider scuttles on its legs.
//
// An enemy lives many lives: Init at its first creation, Reinit each time the pool hands it out again, OnDied when
// its death is reported. It keeps its speed, once varied, across lives.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "world/damage/health.h"
#include "world/damage/stun.h"

namespace engine {
class Animator;
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
}

namespace modes::survival {

using namespace engine;

class IDropsFactory;
class ISurvivalPauseService;
class ISurvivalPhysicService;
class ISurvivalPlayerSpawnService;
class ISurvivalRepository;
class IProjectileFactory;
class SurvivalWeapon;

// A circle of the separation step, on the ground plane.
class IVervletCollisionBody : public Interface {
 public:
  virtual float Radius() const = 0;
  // The hero stands fast; enemies give way.
  virtual bool IsMovable() const = 0;
  virtual SceneObject& MainTransform() const = 0;
};

class SurvivalEnemy : public Component,
                      public IVervletCollisionBody,
                      public world::IDamagable,
                      public world::IStunable {
 public:
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;

  float Radius() const override { return _radius; }
  bool IsMovable() const override { return true; }
  SceneObject& MainTransform() const override { return Self(); }
  void GetDamage(world::DamageArgs& args) override { _health.GetDamage(args); }
  world::HitScanBlocking HitScanBlocking() const override { return _hitScanBlocking; }
  bool IsStunned() const override { return _isStunned; }
  // For (whole part of `power`) seconds; the kind of stun is not used.
  void Stun(float power, world::StunType type) override;

  virtual void OnDied();
  virtual void Init();
  virtual void Reinit();
  // Started by the steering when the hero is in reach; nothing while an attack is under way.
  virtual void Attack(world::IDamagable& target);

  float Speed() const { return _speed; }
  world::Health& Health() { return _health; }
  const world::Health& Health() const { return _health; }
  float AttackDist() const { return _attackDist; }
  bool IsMoving() const { return _isMoving; }
  bool InAttack() const { return _inAttack; }
  bool IsDead() const { return _isDead; }
  // The pool's key: enemies of one name share a stack.
  const std::string& Name() const { return _name; }
  // Counts the enemy's lives: it rises at Init and at each Reinit.
  int Life() const { return _life; }

  // Scratch value of the hero's target search.
  float DistToPlayer = 0;

 protected:
  virtual Task<> DelayedAttack(Ref<world::IDamagable> target);
  virtual void StunEffect();
  virtual void StunEffectRemove();
  void PlayPunch();

  Ref<Animator> _animator;
  Ref<ISurvivalRepository> _repository;
  Ref<frame::IAudioService> _audioService;
  Ref<ISurvivalPauseService> _pauseService;
  Ref<ISurvivalPlayerSpawnService> _playerSpawnService;
  Ref<IDropsFactory> _dropsFactory;
  bool _inAttack = false;
  bool _isMoving = true;

 private:
  Task<> StunFor(float seconds);

  float _speed = 2;
  world::Health _health;
  float _radius = 0.5f;
  Ref<ParticleSystem> _explode;
  std::vector<Ref<SceneObject>> _disableObj;
  Asset<SoundClip> _deathAudioClip;
  float _attackDist = 0.3f;
  world::HitScanBlocking _hitScanBlocking = world::HitScanBlocking::Medium;
  std::string _name;
  bool _isStunned = false;
  bool _isDead = false;
  int _life = 0;
};

// Fires each of its guns at the hero, stands three seconds, and may fire again three seconds later.
class SurvivalMilitaryEnemy final : public SurvivalEnemy {
 public:
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void Attack(world::IDamagable& target) override;

 protected:
  Task<> DelayedAttack(Ref<world::IDamagable> target) override;

 private:
  std::vector<Ref<SurvivalWeapon>> weapons;
  Ref<ISurvivalPhysicService> _physicService;
  Ref<IProjectileFactory> _projectileFactory;
};

// Its legs scuttle while it may move, and stop while the run is paused, it is stunned or it is dead.
class SurvivalSpiderEnemy final : public SurvivalEnemy {
 public:
  void Describe(Fields& fields) override;
  void FrameStep() override;
  void OnDied() override;
  void Init() override;
  void Reinit() override;

 protected:
  void StunEffect() override;
  void StunEffectRemove() override;

 private:
  Ref<Animator> _spiderAnimator;
};

}  // namespace modes::survival
