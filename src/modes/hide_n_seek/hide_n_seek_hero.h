#pragma once

// The hide-and-seek hero: a small figure walked by the stick, with no attack. It hops as it walks (its body bounces
// from about 0.6 over the ground and settles there when it stops), carries the trigger that picks up key cards,
// opens doors and finishes the level, takes the seekers' shots, and dies with an explosion.
//
// Like the survival hero it builds a scope of its own (input, movement, states) and the scene's services reach it by
// injection after it is made. Hits are dropped while it is dead or for 5 s after a revive; a revive (advert or
// ticket, from the lose panel) stands it up at once at half health under a fresh bar and gives the HUD back.

#include <memory>
#include <string>

#include "engine/container/own_scope.h"
#include "engine/content/asset.h"
#include "meta/kit/state_machine.h"
#include "world/damage/damage_args.h"
#include "world/damage/health.h"

namespace engine {
class Animator;
class CharacterMover;
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace world {
class HpBarController;
class HpBarElement;
}  // namespace world

namespace meta {
class IInputController;
class LoseController;
}  // namespace meta

namespace modes::hide_n_seek {

using namespace engine;

class HideNSeekKeyCardTrigger;
class HideNSeekMovementController;
class HideNSeekPlayerScope;
class IHideNSeekWinService;
class IKeyCardService;

// A state of the hero. Every operation does nothing unless the state says otherwise.
class AbstractHideNSeekState : public meta::fighting::IState {
 public:
  void Inject(Scope& scope) override;
  void Update(float /*deltaTime*/) override {}
  virtual void MoveInput(float /*x*/, float /*y*/) {}
  virtual void Attack() {}
  virtual void GetDamage(world::DamageArgs& /*args*/) {}

 protected:
  HideNSeekPlayerScope& Hero() const { return *_scope; }
  meta::fighting::StateMachine<AbstractHideNSeekState>& Machine() const;

 private:
  Ref<HideNSeekPlayerScope> _scope;
};

class HideNSeekIdleState final : public AbstractHideNSeekState {
 public:
  void MoveInput(float x, float y) override;
  void GetDamage(world::DamageArgs& args) override;
};

class HideNSeekMoveState final : public AbstractHideNSeekState {
 public:
  void OnExit() override;
  void MoveInput(float x, float y) override;
  void GetDamage(world::DamageArgs& args) override;
};

// Dead, or the level won: it stands where it is and ignores the stick and every hit.
class HideNSeekDeathState final : public AbstractHideNSeekState {
 public:
  void OnEnter() override;
};

class HideNSeekPlayerScope final : public OwnScope, public world::IDamagable {
 public:
  using Machine = meta::fighting::StateMachine<AbstractHideNSeekState>;
  static constexpr float kRevivedHealth = 0.5f;
  static constexpr float kReviveSafety = 5;

  HideNSeekPlayerScope();
  ~HideNSeekPlayerScope() override;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void Inject(Scope& scope) override;
  void StartStep() override;
  void FrameStep() override;

  // Every hit, the seekers' shots among them. Dropped while invulnerable or dead; otherwise the state decides.
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Medium; }
  // Stands the dead hero up; nothing while it lives.
  void Ressurect();

  Machine& StateMachine() const { return *_stateMachine; }
  CharacterMover& CharacterController() const { return *_characterController; }
  Animator& HeroAnimator() const { return *_animator; }
  SceneObject& BodyModel() const { return *_bodyModel; }
  float Speed() const { return _speed; }
  float JumpPower() const { return _jumpPower; }
  Ref<world::HpBarElement> HpElement() const { return _hpElement; }
  SceneObject& MainTransform() const { return Self(); }
  HideNSeekMovementController& MovementController() const { return *_movementController; }
  frame::IAudioService& AudioService() const { return *_audioService; }
  world::Health& Health() { return _health; }
  const world::IHealth& Health() const { return _health; }
  SceneObject& DjHeadphones() const { return *_djHeadphones; }
  bool HeadShown() const { return _head->IsActiveSelf(); }
  float InvulnerableTime() const { return _invulabirutyTime; }
  // The health passes the hit on: what the standing states do with damage.
  void TakeHit(world::DamageArgs& args);

 protected:
  void Install(ScopeBuilder& builder) override;

 private:
  void CreateState();
  void AddHpBar();
  void OnDeath();
  Task<> HitEffect(Vec3 point);

  Ref<CharacterMover> _characterController;
  float _jumpPower = 3;
  float _speed = 4;
  world::Health _health;
  Ref<Animator> _animator;
  Ref<SceneObject> _bodyModel;
  Ref<SceneObject> _head;
  Ref<ParticleSystem> _explosion;
  Asset<SoundClip> _explosionSound;
  std::string _bloodFXName;
  Ref<SceneObject> _djHeadphones;
  Ref<HideNSeekKeyCardTrigger> _trigger;
  // Where its health bar floats over its origin.
  Vec3 _hpBarOffset{0, 2, 0};

  Ref<world::HpBarController> _hpBarController;
  Ref<meta::LoseController> _loseController;
  Ref<frame::IAudioService> _audioService;
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<IKeyCardService> _keyCardService;
  Ref<IHideNSeekWinService> _winService;

  std::unique_ptr<Machine> _stateMachine;
  Ref<HideNSeekMovementController> _movementController;
  Ref<world::HpBarElement> _hpElement;
  float _invulabirutyTime = 0;
};

// Walks the hero by the stick (its vertical axis drives world z) and hops its body while it walks.
class HideNSeekMovementController final : public Service {
 public:
  // The body's rest height: below it a walking body hops again, above it the body falls.
  static constexpr float kRestHeight = 0.6f;

  HideNSeekMovementController(HideNSeekPlayerScope& scope, meta::IInputController& inputController)
      : _scope(scope), _inputController(inputController) {}

  // Hands the stick's axes to the hero's state at each report.
  void Start() override;
  void FixedTick() override;
  // Sets the walking velocity from the stick and turns the body to face it.
  void DoMove(float x, float y);
  void OnJoyStick(float x, float y);
  Vec3 Velocity() const { return _currDir; }

 private:
  HideNSeekPlayerScope& _scope;
  meta::IInputController& _inputController;
  Vec3 _currDir{};
  Vec3 _grav{};
};

}  // namespace modes::hide_n_seek
