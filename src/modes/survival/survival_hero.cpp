#include "modes/survival/survival_hero.h"

#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "engine/physics/character_mover.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "frame/windows/window_messages.h"
#include "meta/kit/input_controller.h"
#include "modes/survival/survival_attack.h"
#include "modes/survival/survival_charge.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_windows.h"
#include "world/hud/hp_bar_controller.h"
#include "world/hud/hp_bar_element.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalPlayerScope);

namespace AHash = frame::AHash;

namespace {
// Below this sum of the stick's axes the hero stands.
constexpr float kStill = 0.0001f;
// Below this the hero walks without turning, so a stick let go keeps its last heading.
constexpr float kTurning = 0.01f;
constexpr float kDamageVolume = 0.2f;
constexpr float kDeathVolume = 1;
constexpr float kRevivedHealth = 0.5f;
// The revive: the run resumes after the first wait, the player steers again after the second.
constexpr float kReviveResume = 1.5f;
constexpr float kReviveControl = 1.5f;
constexpr float kReviveSafety = 5;
}  // namespace

void AbstractSurvivalState::Inject(Scope& scope) { _scope = &scope.Get<SurvivalPlayerScope>(); }

meta::fighting::StateMachine<AbstractSurvivalState>& AbstractSurvivalState::Machine() const {
  return _scope->StateMachine();
}

void AbstractSurvivalState::TakeHit(world::DamageArgs& args) { Hero().TakeHit(args); }

void SurvivalIdleState::MoveInput(float x, float y) {
  if (std::abs(x) + std::abs(y) >= kStill) Machine().ChangeState<SurvivalMoveState>();
}

void SurvivalMoveState::OnEnter() { Hero().HeroAnimator().SetBool(AHash::IsMoving, true); }

void SurvivalMoveState::OnExit() {
  Hero().MovementController().DoMove(0, 0);
  Hero().HeroAnimator().SetBool(AHash::IsMoving, false);
}

void SurvivalMoveState::MoveInput(float x, float y) {
  if (std::abs(x) + std::abs(y) > 0) {
    Hero().MovementController().DoMove(x, y);
    return;
  }
  Machine().ChangeState<SurvivalIdleState>();
  Hero().HeroAnimator().SetBool(AHash::IsMoving, false);
}

void SurvivalDeathState::OnEnter() {
  Hero().HeroAnimator().SetBool(AHash::Death, true);
  Hero().HeroAnimator().SetBool(AHash::IsMoving, false);
}

void SurvivalDeathState::OnExit() { Hero().HeroAnimator().SetBool(AHash::Death, false); }

SurvivalPlayerScope::SurvivalPlayerScope() = default;
SurvivalPlayerScope::~SurvivalPlayerScope() = default;

void SurvivalPlayerScope::Describe(Fields& fields) {
  REQUIRED_FIELD(_characterController);
  FIELD(_speed);
  REQUIRED_FIELD(_health);
  FIELD(_radius);
  REQUIRED_FIELD(_animator);
  REQUIRED_FIELD(_bodyModel);
  FIELD(_attackDelay);
  FIELD(_weapon);
  FIELD(_fireAudioClip);
  FIELD(_deathClip);
  FIELD(_damageClip);
  FIELD(_hpBarOffset);
  FIELD(_chargeOffset);
  fields.Check(_speed > 0 && _radius > 0, "a hero walks and takes room");
  fields.Check(_attackDelay > 0, "a hero's attack cycle takes time");
}

void SurvivalPlayerScope::Install(ScopeBuilder& builder) {
  builder.Add<meta::FightingInputController, meta::IInputController>();
  builder.Add<SurvivalMovementController>();
  builder.Add<SurvivalPlayerAttack>();
}

void SurvivalPlayerScope::CreateStep() {
  OwnScope::CreateStep();
  _movementController = &Container().Get<SurvivalMovementController>();
  _attack = &Container().Get<SurvivalPlayerAttack>();
  CreateState();
}

void SurvivalPlayerScope::CreateState() {
  _stateMachine = std::make_unique<Machine>(Container());
  _stateMachine->AddState(std::make_unique<SurvivalIdleState>());
  _stateMachine->AddState(std::make_unique<SurvivalMoveState>());
  _stateMachine->AddState(std::make_unique<SurvivalDeathState>());
  _stateMachine->ChangeState<SurvivalIdleState>();
}

void SurvivalPlayerScope::Inject(Scope& scope) {
  scope.Fill(_hpBarController, _pauseService, _loseController, _audioService, _projectileFactory, _chargeController);
}

void SurvivalPlayerScope::StartStep() {
  OwnScope::StartStep();
  _loseController->Revived().Subscribe(*this, [this] { Run(RessurectAsync()); });
  _loseController->GetMeta = "Survival";
  _health.Enable(false);
  _health.OnDied()->Subscribe(*this, [this] { OnDeath(); });
  _baseHealth = _health.CurrentHealth();
  AddHpBar();
}

void SurvivalPlayerScope::FrameStep() {
  _invulabirutyTime -= DeltaTime();
  _stateMachine->Update(DeltaTime());
}

void SurvivalPlayerScope::GetDamage(world::DamageArgs& args) {
  if (_invulabirutyTime > 0) return;
  if (AbstractSurvivalState* state = _stateMachine->CurrentState()) state->GetDamage(args);
}

void SurvivalPlayerScope::TakeHit(world::DamageArgs& args) {
  _health.GetDamage(args);
  if (_damageClip) _audioService->PlayOneShot(_damageClip, Self().Position(), kDamageVolume);
}

void SurvivalPlayerScope::AddHpBar() {
  _hpElement = _hpBarController->AddHpBar(Self(), _health, false, _hpBarOffset, true);
  _chargeController->AttackToTransform(Self(), _chargeOffset);
}

void SurvivalPlayerScope::OnDeath() {
  if (_deathClip) _audioService->PlayOneShot(_deathClip, Self().Position(), kDeathVolume);
  _stateMachine->ChangeState<SurvivalDeathState>();
  frame::OpenWindow<LoseSurvivalWindow>();
  if (!_pauseService->PauseStatus()) _pauseService->Pause(false);
}

Task<> SurvivalPlayerScope::RessurectAsync() {
  // A revive bought twice, or while the hero stands, has nothing to bring back.
  if (!_health.IsDead()) co_return;
  _health.Resurrect(kRevivedHealth);
  _animator->SetBool(AHash::Death, false);
  // The revive comes from the lose window over the HUD: closing it gives the HUD back its focus.
  frame::BackWindow();
  AddHpBar();
  co_await Delay(kReviveResume);
  if (_pauseService->PauseStatus()) _pauseService->Pause(false);
  co_await Delay(kReviveControl);
  _invulabirutyTime = kReviveSafety;
  _stateMachine->ChangeState<SurvivalIdleState>();
}

void SurvivalPlayerScope::SetRepository(ISurvivalRepository& repository) { _repository = &repository; }

void SurvivalPlayerScope::Dance() { _animator->SetBool(AHash::Dance, true); }

bool SurvivalPlayerScope::IsDancing() const { return _animator->GetBool(AHash::Dance); }

void SurvivalMovementController::Start() {
  _inputController.OnJoystickInput().Subscribe(*this, [this](float x, float y) {
    if (_scope.PauseService().PauseStatus()) return;
    if (AbstractSurvivalState* state = _scope.StateMachine().CurrentState()) state->MoveInput(x, y);
  });
}

void SurvivalMovementController::DoMove(float x, float y) {
  if (_scope.PauseService().PauseStatus()) return;
  _currDir = _scope.Speed() * Vec3(x, 0, y);
  if (std::abs(x) + std::abs(y) >= kTurning) _scope.BodyModel().SetRotation(LookRotation(_currDir));
}

void SurvivalMovementController::FixedTick() {
  const bool paused = _scope.PauseService().PauseStatus();
  _scope.HeroAnimator().SetBool(AHash::IsMoving, !paused && Dot(_currDir, _currDir) > kStill);
  if (!paused) _scope.CharacterController().Move(_currDir * Time().PhysicsStep());
}

}  // namespace modes::survival
