#pragma once

// The survival hero: the one figure the player steers, with a scope of its own that holds its input, its movement
// and its state machine. The scene's services reach it by injection after it is made; toward the arena it is a
// damageable target and a circle that does not give way.
//
// Damage goes to the current state, and is dropped while the hero is invulnerable. At 0 health it falls, the lose
// window opens and the run pauses; a revive from that window stands it up at half health under a fresh bar, resumes
// the run after 1.5 s, gives it back to the player after 3 s and keeps it safe from harm for 5 s more.
//
// Walking into a crystal picks it up: one crystal more on the counter. Its upgrades (health and speed here, the gun's
// in its attack) are read again after every upgrade: a health upgrade raises the maximum and the current health
// alike, so the damage already taken stays.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/container/own_scope.h"
#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "meta/kit/state_machine.h"
#include "modes/survival/survival_enemy.h"
#include "world/damage/health.h"

namespace engine {
class Animator;
class Camera;
class CharacterMover;
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace cast {
class MeleeEventHandler;
}

namespace frame {
class IAudioService;
}

namespace world {
class HpBarController;
class HpBarElement;
}  // namespace world

namespace meta {
class AnimatorEventHandler;
class IInputController;
class LoseController;
}  // namespace meta

namespace modes::survival {

using namespace engine;

class IProjectileFactory;
class ISurvivalBoostService;
class ISurvivalCrystalService;
class ISurvivalPauseService;
class ISurvivalPhysicService;
class ISurvivalRepository;
class SurvivalAttackChargeController;
class SimpleIK;
class SurvivalAnimationController;
class SurvivalMovementController;
class SurvivalPlayerAttack;
class SurvivalWeapon;
class SurvivalPlayerScope;

// A state of the hero. Every operation does nothing unless the state says otherwise.
class AbstractSurvivalState : public meta::fighting::IState {
 public:
  void Inject(Scope& scope) override;
  void Update(float /*deltaTime*/) override {}
  virtual void MoveInput(float /*x*/, float /*y*/) {}
  virtual void Attack() {}
  virtual void GetDamage(world::DamageArgs& /*args*/) {}

 protected:
  SurvivalPlayerScope& Hero() const { return *_scope; }
  meta::fighting::StateMachine<AbstractSurvivalState>& Machine() const;
  // Health takes the hit, and the hero says so.
  void TakeHit(world::DamageArgs& args);

 private:
  Ref<SurvivalPlayerScope> _scope;
};

class SurvivalIdleState final : public AbstractSurvivalState {
 public:
  void MoveInput(float x, float y) override;
  void Attack() override;
  void GetDamage(world::DamageArgs& args) override { TakeHit(args); }
};

class SurvivalMoveState final : public AbstractSurvivalState {
 public:
  void OnEnter() override;
  void OnExit() override;
  void MoveInput(float x, float y) override;
  void Attack() override;
  void GetDamage(world::DamageArgs& args) override { TakeHit(args); }
};

// The hero's special: the attack clip plays with the aiming rigs off, no input is taken and no damage either. It ends
// when the clip reaches its end (85 % of its length), after 5 s if the clip never tells, or at once when the run is
// paused; the hero stands idle again.
class SurvivalAttackState : public AbstractSurvivalState {
 public:
  static constexpr float kFallback = 5;

  void Inject(Scope& scope) override;
  void OnEnter() override;
  void OnExit() override;
  void Update(float deltaTime) override;
  // The clip this state plays and waits for.
  virtual std::string_view GetAnimKey() const { return "Attack1"; }

 private:
  void End();

  Ref<SurvivalAnimationController> _animationController;
  Subscription _clipEnd;
  float _fallback = 0;
};

// The titans' special, on their laser-stance clip.
class SurvivalStunAttackState final : public SurvivalAttackState {
 public:
  std::string_view GetAnimKey() const override { return "Titan_LaserAttack"; }
};

// Fallen: no input, no damage.
class SurvivalDeathState final : public AbstractSurvivalState {
 public:
  void OnEnter() override;
  void OnExit() override;
};

class SurvivalPlayerScope : public OwnScope,
                            public IVervletCollisionBody,
                            public world::IDamagable,
                            public ITriggerListener {
 public:
  using Machine = meta::fighting::StateMachine<AbstractSurvivalState>;

  SurvivalPlayerScope();
  ~SurvivalPlayerScope() override;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void Inject(Scope& scope) override;
  void StartStep() override;
  void FrameStep() override;

  float Radius() const override { return _radius; }
  bool IsMovable() const override { return false; }
  SceneObject& MainTransform() const override { return Self(); }
  // Dropped while invulnerable; otherwise the current state decides.
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Medium; }
  // A crystal walked into is picked up.
  void TriggerEnter(Collider& other) override;

  void SetRepository(ISurvivalRepository& repository);
  // Stands the fallen hero up; nothing while it is alive.
  Task<> RessurectAsync();
  // The end of a won run.
  void Dance();
  bool IsDancing() const;
  // Health takes the hit, with the hero's cry; what the standing states do with damage.
  void TakeHit(world::DamageArgs& args);
  // Reads the upgrades again: health, speed and the attack's.
  void OnUpgrade();

  // The walking speed, upgrades included.
  float Speed() const;
  // The length of one attack cycle at attack speed 1, in milliseconds.
  int AttackDelay() const { return _attackDelay; }
  Ref<SurvivalWeapon> Weapon() const { return _weapon; }
  std::span<const Asset<SoundClip>> FireAudioClip() const { return _fireAudioClip; }
  IProjectileFactory& ProjectileFactory() const { return *_projectileFactory; }
  SurvivalAttackChargeController& ChargeController() const { return *_chargeController; }
  SurvivalPlayerAttack& Attack() const { return *_attack; }
  std::span<const Asset<SoundClip>> AttackClip() const { return _attackClip; }
  Asset<SoundClip> PickUpSound() const { return _pickUpSound; }
  SimpleIK& SimpleIk() const { return *_simpleIk; }
  cast::MeleeEventHandler& MeleeEventHandler() const { return *_meleeEventHandler; }
  meta::AnimatorEventHandler& AnimatorEventHandler() const { return *_animatorEventHandler; }
  // Null for a hero without a shock wave.
  Ref<ParticleSystem> HummerParticleSystem() const { return _hummerParticleSystem; }
  // Shakes the camera with the hero's blow, harder the faster `velocity`.
  void CameraRigImpulse(Vec3 velocity) const;
  // True while the hero plays its special.
  bool InAttackState() const;
  const world::IHealth& Health() const { return _health; }
  Animator& HeroAnimator() const { return *_animator; }
  CharacterMover& CharacterController() const { return *_characterController; }
  SceneObject& BodyModel() const { return *_bodyModel; }
  Machine& StateMachine() const { return *_stateMachine; }
  SurvivalMovementController& MovementController() const { return *_movementController; }
  ISurvivalPauseService& PauseService() const { return *_pauseService; }
  const ISurvivalPhysicService& PhysicService() const { return *_physicService; }
  frame::IAudioService& AudioService() const { return *_audioService; }
  ISurvivalBoostService& BoostService() const { return *_boostService; }
  Ref<ISurvivalRepository> Repository() const { return _repository; }
  Ref<world::HpBarElement> HpElement() const { return _hpElement; }
  float InvulnerableTime() const { return _invulabirutyTime; }

 protected:
  void Install(ScopeBuilder& builder) override;
  // What a titan changes: its attack in place of the gun's, its special's state, and its own start.
  virtual void RegisterInherentsDependency(ScopeBuilder& builder);
  virtual void CreateState() { CreateStates<SurvivalAttackState>(); }
  virtual void ResolveDependency();
  // Idle, walking, fallen, and the special's state under the type of SurvivalAttackState; idle to begin.
  template <class Special>
  void CreateStates() {
    _stateMachine = std::make_unique<Machine>(Container());
    _stateMachine->AddState(std::make_unique<SurvivalIdleState>());
    _stateMachine->AddState(std::make_unique<SurvivalMoveState>());
    _stateMachine->AddState(std::make_unique<SurvivalDeathState>());
    _stateMachine->template AddStateAs<SurvivalAttackState>(std::make_unique<Special>());
    _stateMachine->ChangeState<SurvivalIdleState>();
  }

 private:
  void AddHpBar();
  void OnDeath();

  Ref<CharacterMover> _characterController;
  float _speed = 5;
  world::Health _health;
  float _radius = 0.6f;
  Ref<Animator> _animator;
  Ref<SceneObject> _bodyModel;
  int _attackDelay = 1500;
  Ref<SurvivalWeapon> _weapon;
  std::vector<Asset<SoundClip>> _fireAudioClip;
  Asset<SoundClip> _deathClip;
  Asset<SoundClip> _damageClip;
  std::vector<Asset<SoundClip>> _attackClip;
  Asset<SoundClip> _pickUpSound;
  Ref<meta::AnimatorEventHandler> _animatorEventHandler;
  Ref<SimpleIK> _simpleIk;
  Ref<cast::MeleeEventHandler> _meleeEventHandler;
  Ref<ParticleSystem> _hummerParticleSystem;
  // How hard the hammer's blow shakes the camera.
  float _cameraShake = 0.6f;
  // Where its health bar floats over its origin.
  Vec3 _hpBarOffset{0, 7.5f, 0};
  // Where the gun's charge bar floats, just under the health bar.
  Vec3 _chargeOffset{0, 7, 0};

  Ref<world::HpBarController> _hpBarController;
  Ref<ISurvivalPauseService> _pauseService;
  Ref<meta::LoseController> _loseController;
  Ref<frame::IAudioService> _audioService;
  Ref<IProjectileFactory> _projectileFactory;
  Ref<SurvivalAttackChargeController> _chargeController;
  Ref<ISurvivalBoostService> _boostService;
  Ref<ISurvivalCrystalService> _crystalService;
  Ref<ISurvivalRepository> _repository;
  Ref<Camera> _camera;
  Ref<ISurvivalPhysicService> _physicService;

  std::unique_ptr<Machine> _stateMachine;
  Ref<SurvivalMovementController> _movementController;
  Ref<SurvivalPlayerAttack> _attack;
  Ref<world::HpBarElement> _hpElement;
  float _baseHealth = 0;
  float _invulabirutyTime = 0;
};

// Tells of the end of each clip of the hero's animator, at 85 % of its length, so that a state can wait for its clip
// without knowing its animation: every clip gets an event there that its relay hands back by the clip's name, and the
// action kept under that name runs. The events go again when the hero's scope is disposed.
class SurvivalAnimationController final : public Service {
 public:
  static constexpr float kClipEnd = 0.85f;

  explicit SurvivalAnimationController(SurvivalPlayerScope& scope) : _scope(scope) {}

  void Start() override;
  void Dispose() override;
  // Forward to the hero's animator while it stands.
  void SetBool(AnimatorId id, bool value);
  void SetTrigger(AnimatorId id);
  // Runs what waits for the end of the clip of that name; nothing for a name without an entry.
  void AnimationEnd(const std::string& name);
  // What runs at each clip's end, by clip name.
  std::map<std::string, Signal<>, std::less<>>& ClipsEvents() { return _clipsEvents; }

 private:
  SurvivalPlayerScope& _scope;
  std::map<std::string, Signal<>, std::less<>> _clipsEvents;
  std::vector<std::string> _runtimeClips;
  Ref<Animator> _animator;
};

// Walks the hero by the stick: the stick's vertical axis drives world z. It stands still while the run is paused.
class SurvivalMovementController final : public Service {
 public:
  SurvivalMovementController(SurvivalPlayerScope& scope, meta::IInputController& inputController)
      : _scope(scope), _inputController(inputController) {}

  // Hands the stick's axes to the hero's state at each report, once a frame.
  void Start() override;
  void FixedTick() override;
  // Sets the velocity from the stick's axes and turns the model to face it, unless the run is paused.
  void DoMove(float x, float y);
  Vec3 Velocity() const { return _currDir; }

 private:
  SurvivalPlayerScope& _scope;
  meta::IInputController& _inputController;
  Vec3 _currDir{};
};

}  // namespace modes::survival
