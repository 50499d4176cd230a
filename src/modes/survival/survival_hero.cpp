/*
 * Runs the hero: stick reports go through the movement controller to the current state, which sets
 * a velocity that the physics step then applies, and damage passes the invulnerability timer
 * before the state accepts or drops it. The special waits for a clip-end signal from the animation
 * controller. Death and revive are driven by the health's signal and the lose window's, with the
 * pause status deciding whether the run has to be stopped or resumed. The state machine and the
 * attack are set up in CreateStep, before StartStep reads the upgrades that need them.
 */
#include "modes/survival/survival_hero.h"

#include "characters/monster/monster_attack.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/character_mover.h"
#include "engine/render/camera.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "frame/windows/window_messages.h"
#include "meta/kit/animator_event_handler.h"
#include "meta/kit/input_controller.h"
#include "modes/survival/survival_attack.h"
#include "modes/survival/survival_boosts.h"
#include "modes/survival/survival_charge.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_crystals.h"
#include "modes/survival/survival_drops.h"
#include "modes/survival/survival_ik.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_windows.h"
#include "world/hud/hp_bar_controller.h"
#include "world/hud/hp_bar_element.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalPlayerScope);

namespace AHash = frame::AHash;

namespace {
constexpr float kDamageVolume = 0.2f;
constexpr float kDeathVolume = 1;
constexpr float kPickUpVolume = 1;
constexpr float kRevivedHealth = 0.5f;
// The revive: the run resumes after the first wait, the player steers again after the second.
constexpr float kReviveResume = 1.5f;
constexpr float kReviveControl = 1.5f;
// Counted from the end of both waits, so harm is possible again 1.5 + 1.5 + 5 = 8 s after the
// revive begins.
constexpr float kReviveSafety = 5;
}  // namespace

// An override must call this one, since Hero() and Machine() both go through the reference set
// here.
void AbstractSurvivalState::Inject(Scope& scope) { _scope = &scope.Get<SurvivalPlayerScope>(); }

meta::fighting::StateMachine<AbstractSurvivalState>& AbstractSurvivalState::Machine() const {
  return _scope->StateMachine();
}

void AbstractSurvivalState::TakeHit(world::DamageArgs& args) { Hero().TakeHit(args); }

// The report that wakes the hero only changes the state; the velocity is set by the next report,
// which reaches the walking state.
void SurvivalIdleState::MoveInput(float x, float y) {
  if (meta::StickMoves(x, y)) Machine().ChangeState<SurvivalMoveState>();
}

void SurvivalIdleState::Attack() { Machine().ChangeState<SurvivalAttackState>(); }

void SurvivalMoveState::Attack() { Machine().ChangeState<SurvivalAttackState>(); }

void SurvivalMoveState::OnEnter() { Hero().HeroAnimator().SetBool(AHash::IsMoving, true); }

void SurvivalMoveState::OnExit() {
  // FixedTick keeps applying the last velocity, so without this the hero would slide on through
  // its attack.
  Hero().MovementController().DoMove(0, 0);
  Hero().HeroAnimator().SetBool(AHash::IsMoving, false);
}

void SurvivalMoveState::MoveInput(float x, float y) {
  // Absolute values keep opposite axes from cancelling: (0.5, -0.5) gives 1, where a plain sum
  // would give 0 and stop the hero.
  if (std::abs(x) + std::abs(y) > 0) {
    Hero().MovementController().DoMove(x, y);
    return;
  }
  Machine().ChangeState<SurvivalIdleState>();
  Hero().HeroAnimator().SetBool(AHash::IsMoving, false);
}

void SurvivalAttackState::Inject(Scope& scope) {
  AbstractSurvivalState::Inject(scope);
  _animationController = &scope.Get<SurvivalAnimationController>();
}

void SurvivalAttackState::OnEnter() {
  _animationController->SetBool(AHash::Attack, true);
  // Indexing creates an entry for a clip the animator lacks. Such a signal gets no clip event, and
  // the fallback time in Update ends the state instead.
  _clipEnd = _animationController->ClipsEvents()[std::string(GetAnimKey())].Subscribe([this] { End(); });
  Hero().SimpleIk().DisableRig();
  _fallback = 0;
}

void SurvivalAttackState::OnExit() { _clipEnd.Dispose(); }

void SurvivalAttackState::Update(float deltaTime) {
  // A pause cuts the special short rather than holding it, so the hero is idle when the run
  // resumes.
  if (Hero().PauseService().PauseStatus()) {
    End();
    return;
  }
  _fallback += deltaTime;
  if (_fallback >= kFallback) End();
}

void SurvivalAttackState::End() {
  // Dropped before the state changes, so a later end of the same clip can't end a state that is
  // already over.
  _clipEnd.Dispose();
  Hero().SimpleIk().EnableRig();
  _animationController->SetBool(AHash::Attack, false);
  Machine().ChangeState<SurvivalIdleState>();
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
  FIELD(_attackClip);
  FIELD(_pickUpSound);
  REQUIRED_FIELD(_animatorEventHandler);
  REQUIRED_FIELD(_simpleIk);
  REQUIRED_FIELD(_meleeEventHandler);
  FIELD(_hummerParticleSystem);
  FIELD(_cameraShake);
  FIELD(_hpBarOffset);
  FIELD(_chargeOffset);
  fields.Check(_speed > 0 && _radius > 0, "a hero walks and takes room");
  fields.Check(_attackDelay > 0, "a hero's attack cycle takes time");
}

void SurvivalPlayerScope::Install(ScopeBuilder& builder) {
  builder.Add<meta::FightingInputController, meta::IInputController>();
  builder.Add<SurvivalMovementController>();
  builder.Add<SurvivalAnimationController>();
  RegisterInherentsDependency(builder);
}

// ResolveDependency asks for SurvivalPlayerAttack, so an override that keeps that lookup must
// register its own attack under this type.
void SurvivalPlayerScope::RegisterInherentsDependency(ScopeBuilder& builder) { builder.Add<SurvivalPlayerAttack>(); }

void SurvivalPlayerScope::CreateStep() {
  OwnScope::CreateStep();
  // The special's type is chosen by the virtual CreateState, and the machine starts idle, a state
  // whose entry needs neither of the references resolved next.
  CreateState();
  ResolveDependency();
}

void SurvivalPlayerScope::ResolveDependency() {
  _movementController = &Container().Get<SurvivalMovementController>();
  _attack = &Container().Get<SurvivalPlayerAttack>();
}

void SurvivalPlayerScope::Inject(Scope& scope) {
  scope.Fill(_hpBarController, _pauseService, _loseController, _audioService, _projectileFactory, _chargeController,
             _camera, _physicService, _boostService, _crystalService);
}

void SurvivalPlayerScope::StartStep() {
  OwnScope::StartStep();
  _loseController->Revived().Subscribe(*this, [this] { Run(RessurectAsync()); });
  _loseController->GetMeta = std::string(kModeName);
  _health.Enable(false);
  _health.OnDied()->Subscribe(*this, [this] { OnDeath(); });
  // Taken before the first OnUpgrade, because each health boost multiplies this starting value and
  // not an already raised one.
  _baseHealth = _health.CurrentHealth();
  AddHpBar();
  _boostService->OnChange().Subscribe(*this, [this] { OnUpgrade(); });
  OnUpgrade();
}

void SurvivalPlayerScope::OnUpgrade() {
  // Adds only the difference to the present maximum, so boosts don't pile up. With a base of 100,
  // a boost of 1.2 adds 20; a later 1.5 adds 150 - 120 = 30, and reading the same boost again adds
  // 0.
  _health.AddHealth(_boostService->GetBoost("healthBoost") * _baseHealth - _health.MaxHealth());
  _attack->Upgrade();
}

bool SurvivalPlayerScope::InAttackState() const {
  // The cast also accepts types derived from SurvivalAttackState, so a titan's special counts too.
  return dynamic_cast<SurvivalAttackState*>(_stateMachine->CurrentState()) != nullptr;
}

void SurvivalPlayerScope::CameraRigImpulse(Vec3 velocity) const {
  // Half the shake is given even at rest, and the rest grows up to length 1. With _cameraShake at
  // 0.6, a length of 0 gives 0.3, 0.5 gives 0.45, and 1 or more gives 0.6.
  if (_camera) _camera->Shake(_cameraShake * (0.5f + 0.5f * std::min(1.0f, Length(velocity))));
}

float SurvivalPlayerScope::Speed() const { return _speed * _boostService->GetBoost("speedBoost"); }

void SurvivalPlayerScope::TriggerEnter(Collider& other) {
  const Ref<SurvivalDrop> drop = other.Self().Get<SurvivalDrop>();
  // Other colliders, and drops that have not yet landed, are passed over.
  if (!drop || !drop->OnFloor()) return;
  if (_pickUpSound) _audioService->PlayOneShot(_pickUpSound, Self().Position(), kPickUpVolume);
  drop->PickUp(
      [crystals = _crystalService] {
        if (crystals) crystals->AddCrystal();
      },
      Self());
}

void SurvivalPlayerScope::FrameStep() {
  // Runs on below zero without harm, as only a value above zero blocks damage.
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
  _simpleIk->DisableRig();
  if (_deathClip) _audioService->PlayOneShot(_deathClip, Self().Position(), kDeathVolume);
  // The state changes before the pause, because DoMove ignores calls while paused: a walking
  // hero's exit could not clear its velocity afterwards, and the old one would carry it on when
  // the run resumes.
  _stateMachine->ChangeState<SurvivalDeathState>();
  frame::OpenWindow<LoseSurvivalWindow>();
  // The same Pause(false) call stands here and in the revive, so the status is checked first in
  // both places.
  if (!_pauseService->PauseStatus()) _pauseService->Pause(false);
}

Task<> SurvivalPlayerScope::RessurectAsync() {
  // A revive bought twice, or while the hero stands, has nothing to bring back.
  if (!_health.IsDead()) co_return;
  // Comes before the first wait, so a second revive signal arriving during the waits finds the
  // hero alive and ends at once.
  _health.Resurrect(kRevivedHealth);
  // Cleared now so the animator can leave the fall during the waits. The state itself stays
  // SurvivalDeathState until the end, which keeps input and damage out even after the run resumes.
  _animator->SetBool(AHash::Death, false);
  // The revive comes from the lose window over the HUD: closing it gives the HUD back its focus.
  frame::BackWindow();
  AddHpBar();
  co_await Delay(kReviveResume);
  if (_pauseService->PauseStatus()) _pauseService->Pause(false);
  co_await Delay(kReviveControl);
  // Set just before the idle state takes over, since from then on the state no longer drops
  // damage.
  _invulabirutyTime = kReviveSafety;
  _simpleIk->EnableRig();
  _stateMachine->ChangeState<SurvivalIdleState>();
}

void SurvivalPlayerScope::SetRepository(ISurvivalRepository& repository) { _repository = &repository; }

void SurvivalPlayerScope::Dance() { _animator->SetBool(AHash::Dance, true); }

bool SurvivalPlayerScope::IsDancing() const { return _animator->GetBool(AHash::Dance); }

void SurvivalAnimationController::Start() {
  _animator = &_scope.HeroAnimator();
  _scope.AnimatorEventHandler().animationEvent.Subscribe(*this,
                                                         [this](const std::string& name) { AnimationEnd(name); });
  for (const AnimatorLayer& layer : _animator->Controller().Layers()) {
    for (const AnimatorState& state : layer.States) {
      // The clip as this animator plays it, overrides counted.
      const AnimationClip* clip = _animator->StateClip(state.Id, _animator->LayerIndex(layer.Name));
      // Several states may share a clip, and one event is enough for it. An entry made before
      // Start would also be skipped here, so nothing may index ClipsEvents() earlier, or that clip
      // would get no event.
      if (!clip || _clipsEvents.contains(clip->Name())) continue;
      // The event carries the clip's own name, which comes back through animationEvent to
      // AnimationEnd. A clip of 2 s gets it at 1.7 s.
      _animator->AddEvent(clip->Name(), {.Time = kClipEnd * clip->Length(),
                                         .Name = std::string(meta::AnimatorEventHandler::kDispatcher),
                                         .String = clip->Name()});
      // Creates the empty signal, which also marks the clip as done for the check above.
      _clipsEvents[clip->Name()];
      _runtimeClips.push_back(clip->Name());
    }
  }
}

void SurvivalAnimationController::Dispose() {
  if (!_animator) return;
  for (const std::string& clip : _runtimeClips) {
    _animator->RemoveAddedEvents(clip, meta::AnimatorEventHandler::kDispatcher);
  }
}

void SurvivalAnimationController::SetBool(AnimatorId id, bool value) {
  if (_animator) _animator->SetBool(id, value);
}

void SurvivalAnimationController::SetTrigger(AnimatorId id) {
  if (_animator) _animator->SetTrigger(id);
}

void SurvivalAnimationController::AnimationEnd(const std::string& name) {
  // Looks up without indexing, so a foreign event name adds no entry.
  const auto found = _clipsEvents.find(name);
  if (found != _clipsEvents.end()) found->second.Emit();
}

void SurvivalMovementController::Start() {
  _inputController.OnJoystickInput().Subscribe(*this, [this](float x, float y) {
    if (_scope.PauseService().PauseStatus()) return;
    if (AbstractSurvivalState* state = _scope.StateMachine().CurrentState()) state->MoveInput(x, y);
  });
}

void SurvivalMovementController::DoMove(float x, float y) {
  if (_scope.PauseService().PauseStatus()) return;
  // The velocity holds until the next call, so a speed upgrade shows at the next stick report. At
  // speed 5 a stick of (0, 1) gives (0, 0, 5).
  _currDir = _scope.Speed() * Vec3(x, 0, y);
  // When the stick is not judged to steer, the model keeps its last facing.
  if (meta::StickSteers(x, y)) _scope.BodyModel().SetRotation(LookRotation(_currDir));
}

void SurvivalMovementController::FixedTick() {
  const bool paused = _scope.PauseService().PauseStatus();
  // Compares the squared length of the velocity. This runs at every fixed tick, so it overrides
  // what the states last set for IsMoving.
  _scope.HeroAnimator().SetBool(AHash::IsMoving, !paused && Dot(_currDir, _currDir) > meta::kStickAtRest);
  // Scaled by the step's length to turn speed into distance: 5 units per second over a 0.02 s step
  // moves 0.1.
  if (!paused) _scope.CharacterController().Move(_currDir * Time().PhysicsStep());
}

}  // namespace modes::survival
