/*
 * Drives the hide-and-seek hero through a small state machine. HideNSeekPlayerScope builds the
 * states and passes damage to the current one, and HideNSeekMovementController passes it the stick
 * input. The states answer by changing state, by taking the hit or by calling DoMove, which stores
 * a direction that FixedTick then turns into movement. Death, revival and a win change the state
 * from handlers subscribed in StartStep, so the machine made in CreateStep has to exist by then.
 */
#include "modes/hide_n_seek/hide_n_seek_hero.h"

#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "frame/windows/window_messages.h"
#include "meta/kit/input_controller.h"
#include "meta/kit/lose_controller.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_pieces.h"
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "modes/hide_n_seek/hide_n_seek_windows.h"
#include "world/hud/hp_bar_controller.h"

namespace modes::hide_n_seek {

REGISTER_TYPE(HideNSeekPlayerScope);

namespace {
constexpr float kExplosionVolume = 1;
// How long a hit's effect sprays before it is stopped and left to die out.
constexpr float kHitEffectSeconds = 0.1f;
}  // namespace

void AbstractHideNSeekState::Inject(Scope& scope) { _scope = &scope.Get<HideNSeekPlayerScope>(); }

meta::fighting::StateMachine<AbstractHideNSeekState>& AbstractHideNSeekState::Machine() const {
  return _scope->StateMachine();
}

void HideNSeekIdleState::MoveInput(float x, float y) {
  // This input only changes the state; walking starts with the next stick input, which the move
  // state handles.
  if (meta::StickMoves(x, y)) Machine().ChangeState<HideNSeekMoveState>();
}

void HideNSeekIdleState::GetDamage(world::DamageArgs& args) { Hero().TakeHit(args); }

// The direction given to DoMove stays until the next call, so without this the hero would keep
// walking after leaving the state.
void HideNSeekMoveState::OnExit() { Hero().MovementController().DoMove(0, 0); }

void HideNSeekMoveState::MoveInput(float x, float y) {
  if (std::abs(x) + std::abs(y) > 0) {
    Hero().MovementController().DoMove(x, y);
    return;
  }
  Machine().ChangeState<HideNSeekIdleState>();
}

void HideNSeekMoveState::GetDamage(world::DamageArgs& args) { Hero().TakeHit(args); }

void HideNSeekDeathState::OnEnter() { Hero().MovementController().DoMove(0, 0); }

HideNSeekPlayerScope::HideNSeekPlayerScope() = default;
HideNSeekPlayerScope::~HideNSeekPlayerScope() = default;

void HideNSeekPlayerScope::Describe(Fields& fields) {
  REQUIRED_FIELD(_characterController);
  FIELD(_jumpPower);
  FIELD(_speed);
  REQUIRED_FIELD(_health);
  FIELD(_animator);
  REQUIRED_FIELD(_bodyModel);
  REQUIRED_FIELD(_head);
  REQUIRED_FIELD(_explosion);
  FIELD(_explosionSound);
  FIELD(_bloodFXName);
  REQUIRED_FIELD(_djHeadphones);
  REQUIRED_FIELD(_trigger);
  FIELD(_hpBarOffset);
  fields.Check(_speed > 0 && _jumpPower > 0, "the hero walks and hops");
}

void HideNSeekPlayerScope::Install(ScopeBuilder& builder) {
  builder.Add<meta::FightingInputController, meta::IInputController>();
  builder.Add<HideNSeekMovementController>();
}

void HideNSeekPlayerScope::CreateStep() {
  OwnScope::CreateStep();
  // Fetched before the states are made, since leaving the move state and entering the death state
  // both call the controller.
  _movementController = &Container().Get<HideNSeekMovementController>();
  CreateState();
  if (_animator) _animator->SetTrigger("Idle");
}

void HideNSeekPlayerScope::CreateState() {
  _stateMachine = std::make_unique<Machine>(Container());
  _stateMachine->AddState(std::make_unique<HideNSeekIdleState>());
  _stateMachine->AddState(std::make_unique<HideNSeekMoveState>());
  _stateMachine->AddState(std::make_unique<HideNSeekDeathState>());
  _stateMachine->ChangeState<HideNSeekIdleState>();
}

void HideNSeekPlayerScope::Inject(Scope& scope) {
  scope.Fill(_hpBarController, _loseController, _audioService, _vfxFactory, _keyCardService, _winService);
}

void HideNSeekPlayerScope::StartStep() {
  OwnScope::StartStep();
  _loseController->Revived().Subscribe(*this, [this] { Ressurect(); });
  _loseController->GetMeta = std::string(kModeName);
  _health.Enable(false);
  _health.OnDied()->Subscribe(*this, [this] { OnDeath(); });
  AddHpBar();
  _trigger->Init(*_keyCardService, *_audioService, *_winService, *this);
  // A win uses the death state too: entering it stops the walk, while health is left as it is.
  _winService->OnWin().Subscribe(*this, [this] { _stateMachine->ChangeState<HideNSeekDeathState>(); });
}

void HideNSeekPlayerScope::FrameStep() {
  _invulabirutyTime -= DeltaTime();
  _stateMachine->Update(DeltaTime());
}

void HideNSeekPlayerScope::GetDamage(world::DamageArgs& args) {
  // A hit on a dead hero, or within the time set by Ressurect, is dropped whole, with neither
  // damage nor effect.
  if (_invulabirutyTime > 0 || _health.IsDead()) return;
  // The state decides whether the hit costs health; the idle and move states pass it to TakeHit.
  // The effect is started either way.
  if (AbstractHideNSeekState* state = _stateMachine->CurrentState()) state->GetDamage(args);
  Run(HitEffect(args.HitPoint));
}

void HideNSeekPlayerScope::TakeHit(world::DamageArgs& args) { _health.GetDamage(args); }

// The pooled effect goes back by itself once it has died out; only its spray is cut short here.
Task<> HideNSeekPlayerScope::HitEffect(Vec3 point) {
  Ref<ParticleSystem> effect;
  if (_bloodFXName.empty() || !_vfxFactory->TryGetParticle(_bloodFXName, effect)) co_return;
  effect->Self().SetPosition(point);
  effect->Play();
  _vfxFactory->AutoRelease(_bloodFXName, effect);
  co_await Delay(kHitEffectSeconds);
  // Checked again because the effect may have gone during the delay.
  if (effect) effect->Stop();
}

void HideNSeekPlayerScope::AddHpBar() {
  _hpElement = _hpBarController->AddHpBar(Self(), _health, false, _hpBarOffset, true);
}

void HideNSeekPlayerScope::OnDeath() {
  _head->SetActive(false);
  // Switched on afresh, so that a second death blows up again.
  _explosion->Self().SetActive(false);
  _explosion->Self().SetActive(true);
  _explosion->Play();
  if (_explosionSound) _audioService->PlayOneShot(_explosionSound, Self().Position(), kExplosionVolume);
  _stateMachine->ChangeState<HideNSeekDeathState>();
  frame::OpenWindow<LoseHideNSeekWindow>();
}

void HideNSeekPlayerScope::Ressurect() {
  // A revive bought twice, or while the hero stands, has nothing to bring back.
  if (!_health.IsDead()) return;
  // Health comes back first, so the bar added next is given the health of a living hero.
  _health.Resurrect(kRevivedHealth);
  AddHpBar();
  _invulabirutyTime = kReviveSafety;
  _head->SetActive(true);
  _stateMachine->ChangeState<HideNSeekIdleState>();
  // The lose window is a pop-up over the HUD: closing it gives the HUD back its focus.
  frame::BackWindow();
}

void HideNSeekMovementController::Start() {
  _inputController.OnJoystickInput().Subscribe(*this, [this](float x, float y) { OnJoyStick(x, y); });
}

void HideNSeekMovementController::OnJoyStick(float x, float y) {
  if (AbstractHideNSeekState* state = _scope.StateMachine().CurrentState()) state->MoveInput(x, y);
}

// Stores a velocity that lasts until the next call: at speed 5 a stick at (0.6, 0.8) gives (3, 0,
// 4). When StickSteers says no, the body keeps the way it faced.
void HideNSeekMovementController::DoMove(float x, float y) {
  _currDir = _scope.Speed() * Vec3(x, 0, y);
  if (meta::StickSteers(x, y)) _scope.BodyModel().SetRotation(LookRotation(_currDir));
}

// A walking body below its rest height takes off again; one above it falls; one at rest stays.
void HideNSeekMovementController::FixedTick() {
  const float step = Time().PhysicsStep();
  SceneObject& body = _scope.BodyModel();
  const float height = body.Position().y;
  if (height < kRestHeight && Dot(_currDir, _currDir) > meta::kStickAtRest) {
    // The take-off speed is set, not added, so each hop starts alike. With a jump power of 3 and a
    // step of 0.02 the body rises 0.06 in this step, and gravity pulls only once it is above rest
    // height.
    _grav.y = _scope.JumpPower();
  } else if (height > kRestHeight) {
    _grav += SystemOf<PhysicsWorld>().Gravity() * step;
  } else {
    // Reached at exactly the rest height, or below it without walking: the body stops where it is.
    _grav = {};
  }
  body.SetPosition(body.Position() + _grav * step);
  // The character gets only the level part, since DoMove leaves the direction's height at 0; the
  // hop belongs to the body model.
  _scope.CharacterController().Move(_currDir * step);
}

}  // namespace modes::hide_n_seek
