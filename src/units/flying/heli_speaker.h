#pragma once

// The helicopters. The loudspeaker copter blasts a 2.5 s burst of sound waves that stun whatever they touch; the
// camera copter carries a gun on a pivot instead and fires it once each time its timer runs out. Both ring and
// spark where they are hit, stop their rotor when frozen or dead, and a dead one drops its physical rotor, which
// tumbles away and is gone five seconds later.

#include <string>

#include "engine/content/asset.h"
#include "units/flying/base_flying.h"
#include "world/selection/selectable.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace cast {

class ParticleCollideEventHandler;
class RangeWeapon;

class HeliSpeaker : public BaseFlying, public world::ISelectable, public world::IFreezeAcceptor {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Weak; }
  std::optional<world::ActionList> SelectableActions() override { return world::ListOf(_selectable); }
  Ref<SceneObject> Transform() const override { return &Self(); }
  void Freeze(bool status) override;

  virtual void SwitchBladesRotate(bool status);
  // Stuns what the sound waves touched: its own stun receiver, else that of the body its collider lies on.
  void OnParticleCollide(SceneObject& object);
  bool IsAttacking() const { return _isAttacking; }
  bool BladesTurning() const;
  // The physical rotor has come off and lies loose in the yard.
  bool RotorLoose() const;

  ShotTimer ShootTimer;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDeath(const world::DamageArgs& args) override;
  BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder) override;
  virtual void SubscribeParticle();
  virtual NodeStatus OnAttack();
  virtual NodeStatus RotateToTarget();

  Ref<ParticleSystem> _soundWaves;
  Ref<ParticleCollideEventHandler> _particleCollideEventHandler;
  float _stunPower = 3;
  Ref<Animator> _animator;
  std::string _effectName;
  Asset<SoundClip> _onMetalHit;
  Asset<SoundClip> _soundWave;
  Ref<Rigidbody> _heliBladesPhysic;
  Ref<SceneObject> _bladesVisual;
  float _fireRate = 4;
  world::OwnedActions _selectable;

 private:
  NodeStatus TickTimer();
  Task<> AsyncAttack();
  Task<> DropRotor();

  bool _isAttacking = false;
  float _baseParticleSpeedMultiplier = 1;
  Lifetime _waveHits;
};

class HeliCameraMinigun final : public HeliSpeaker {
 public:
  void Describe(Fields& fields) override;
  void GetDamage(world::DamageArgs& args) override;
  void SwitchBladesRotate(bool status) override { _rotateBlades = status; }
  bool RotatingBlades() const { return _rotateBlades; }

 protected:
  void OnUpdate() override;
  void SubscribeParticle() override {}
  NodeStatus OnAttack() override;
  NodeStatus RotateToTarget() override;

 private:
  // Points the gun at the target at once and turns the body toward the side it lies on.
  void RotateGun();

  Ref<RangeWeapon> _weapon;
  Ref<SceneObject> _gunPivot;
  float _bladesSpeed = 1080;
  bool _rotateBlades = true;
};

// The menu's switch of a flyer's AI: each press turns it on or off, and it shows the state it set.
class HeliMonsterAction final : public world::SelectableAction, public world::ICharacterAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  Ref<BaseFlying> monsterCharacterController;
};

}  // namespace cast
