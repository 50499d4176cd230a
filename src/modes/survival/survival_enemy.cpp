/*
 * Gives enemies their life, attacks and stuns, with one kind that shoots and one that drives a
 * second animator. Init or Reinit brings an enemy to life, the crowd's tick calls Attack while the
 * hero is in reach, and OnDied hides the enemy and leaves a crystal. Attacks and stuns run as
 * tasks that keep `_inAttack` or `_isStunned` raised until they end, and calls made meanwhile are
 * dropped.
 */
#include "modes/survival/survival_enemy.h"

#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_drops.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_services.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalEnemy);
REGISTER_TYPE(SurvivalMilitaryEnemy);
REGISTER_TYPE(SurvivalSpiderEnemy);

namespace AHash = frame::AHash;

namespace {
// A punch lands this long after it starts, if the hero is still in reach.
constexpr float kPunchDelay = 0.8f;
constexpr float kPunchDamage = 5;
constexpr float kDeathVolume = 0.1f;
// A military enemy stands this long after a volley, and waits as long again before the next.
constexpr float kMilitaryStand = 3;
constexpr float kShootVolume = 0.6f;
}  // namespace

void SurvivalEnemy::Describe(Fields& fields) {
  FIELD(_speed);
  REQUIRED_FIELD(_health);
  FIELD(_radius);
  REQUIRED_FIELD(_animator);
  FIELD(_explode);
  FIELD(_disableObj);
  FIELD(_deathAudioClip);
  FIELD(_attackDist);
  fields("HitScanBlocking", _hitScanBlocking);
  fields.Required("Name", _name);
  fields.Check(_speed > 0 && _radius > 0, "an enemy moves and takes room");
}

void SurvivalEnemy::Inject(Scope& scope) {
  scope.Fill(_repository, _audioService, _pauseService, _playerSpawnService, _dropsFactory);
}

void SurvivalEnemy::Init() {
  _health.Enable(false);
  // The random change of speed is made here and not in Reinit, so reusing an enemy does not pile
  // one change on another.
  _speed += Random().Value() - 0.5f;
  _animator->SetBool(AHash::Hide, false);
  _isDead = false;
  ++_life;
}

// Undoes what OnDied did: the parts it switched off come back, the Hide flag is cleared and the
// health is restored.
void SurvivalEnemy::Reinit() {
  for (const Ref<SceneObject>& part : _disableObj) {
    if (part) part->SetActive(true);
  }
  _health.Resurrect(1);
  _animator->SetBool(AHash::Hide, false);
  _isDead = false;
  ++_life;
}

void SurvivalEnemy::OnDied() {
  _animator->SetBool(AHash::Hide, true);
  if (_explode) _explode->Play();
  for (const Ref<SceneObject>& part : _disableObj) {
    if (part) part->SetActive(false);
  }
  // The crystal it leaves floats a unit over the floor.
  if (_dropsFactory) _dropsFactory->CreateDrops(Self().Position() + Vec3(0, 1, 0));
  if (_deathAudioClip) _audioService->PlayOneShot(_deathAudioClip, Self().Position(), kDeathVolume);
  _isDead = true;
}

void SurvivalEnemy::Attack(world::IDamagable& target) {
  if (_inAttack) return;
  // Raised before the task starts, since the crowd's tick may call Attack on every frame the hero
  // stays in reach, and one punch must end before the next begins.
  _inAttack = true;
  PlayPunch();
  Run(DelayedAttack(&target));
}

void SurvivalEnemy::PlayPunch() { _animator->SetTrigger(AHash::Punch); }

Task<> SurvivalEnemy::DelayedAttack(Ref<world::IDamagable> target) {
  co_await Delay(kPunchDelay);
  co_await Until([this] { return !_pauseService->PauseStatus(); });
  // The hero is looked up after the waits, so one that has gone or walked off during the wind-up
  // is not hit. Radii of 0.5 and 0.5 with an attack distance of 1 land the punch under 2 units;
  // height counts here, unlike in Steer.
  const Ref<SurvivalPlayerScope> hero = _playerSpawnService->Player();
  if (hero && target) {
    const float reach = _radius + _attackDist + hero->Radius();
    if (Distance(Self().Position(), hero->Self().Position()) < reach) {
      world::DamageArgs punch(kPunchDamage, this, Random().InsideUnitSphere(), world::HitType::Melee);
      target->GetDamage(punch);
    }
  }
  // Reached with or without a hit. If it stayed raised, Attack would refuse every later punch.
  _inAttack = false;
}

void SurvivalEnemy::Stun(float power, world::StunType) {
  if (_isStunned) return;
  _isStunned = true;
  StunEffect();
  // Only whole seconds count: a power of 2.7 stuns for 2 s, and 0.9 becomes 0.
  Run(StunFor(std::floor(power)));
}

Task<> SurvivalEnemy::StunFor(float seconds) {
  // A stun under a second ends on the next frame.
  if (seconds > 0) {
    co_await Delay(seconds);
  } else {
    co_await NextFrame();
  }
  _isStunned = false;
  StunEffectRemove();
}

void SurvivalEnemy::StunEffect() { _animator->SetBool(AHash::Stun, true); }
void SurvivalEnemy::StunEffectRemove() { _animator->SetBool(AHash::Stun, false); }

void SurvivalMilitaryEnemy::Describe(Fields& fields) {
  SurvivalEnemy::Describe(fields);
  REQUIRED_FIELD(weapons);
  // DelayedAttack calls `weapons.front()`, which needs a list that is not empty.
  fields.Check(!weapons.empty(), "a military enemy carries a gun");
}

void SurvivalMilitaryEnemy::Inject(Scope& scope) {
  // The base call fills the audio, pause and spawn services that this class's own DelayedAttack
  // relies on.
  SurvivalEnemy::Inject(scope);
  scope.Fill(_physicService, _projectileFactory);
}

void SurvivalMilitaryEnemy::Attack(world::IDamagable& target) {
  if (_inAttack) return;
  _inAttack = true;
  // The crowd's tick passes over an enemy that is not moving, so it neither walks nor turns while
  // it stands.
  _isMoving = false;
  PlayPunch();
  Run(DelayedAttack(&target));
}

// Shoots with no wind-up, then stands for 3 s and may walk for 3 s with `_inAttack` still raised.
// Volleys are thus at least 6 s apart, and a pause at the end of that time adds to it.
Task<> SurvivalMilitaryEnemy::DelayedAttack(Ref<world::IDamagable> target) {
  const Ref<SurvivalPlayerScope> hero = _playerSpawnService->Player();
  if (hero && target) {
    for (const Ref<SurvivalWeapon>& weapon : weapons) {
      if (!weapon) continue;
      _projectileFactory->CreateProjectile(weapon->Projectile, *target, hero->Self(), weapon->Self().Position(), Quat(),
                                           1);
    }
    // One sound serves the whole volley, however many weapons fire. The loop skips null weapons
    // without removing them, so the first entry needs its own check.
    if (weapons.front() && weapons.front()->ShootSound) {
      _audioService->PlayOneShot(weapons.front()->ShootSound, Self().Position(), kShootVolume);
    }
  }
  co_await Delay(kMilitaryStand);
  _isMoving = true;
  co_await Delay(kMilitaryStand);
  co_await Until([this] { return !_pauseService->PauseStatus(); });
  _inAttack = false;
}

void SurvivalSpiderEnemy::Describe(Fields& fields) {
  SurvivalEnemy::Describe(fields);
  // This animator comes on top of the base one, so the overrides below call the base step and then
  // set IsMoving here.
  REQUIRED_FIELD(_spiderAnimator);
}

void SurvivalSpiderEnemy::FrameStep() {
  // The test for death keeps the IsMoving flag that OnDied cleared from being raised again on the
  // next frame. The service is tested too, as it is null until Inject has filled it.
  if (!IsDead() && _pauseService) _spiderAnimator->SetBool(AHash::IsMoving, !_pauseService->PauseStatus());
}

void SurvivalSpiderEnemy::OnDied() {
  SurvivalEnemy::OnDied();
  _spiderAnimator->SetBool(AHash::IsMoving, false);
}

void SurvivalSpiderEnemy::Init() {
  SurvivalEnemy::Init();
  _spiderAnimator->SetBool(AHash::IsMoving, true);
}

// OnDied stopped the movement animation, so a reused spider has to start it again once the base
// has revived it.
void SurvivalSpiderEnemy::Reinit() {
  SurvivalEnemy::Reinit();
  _spiderAnimator->SetBool(AHash::IsMoving, true);
}

void SurvivalSpiderEnemy::StunEffect() {
  SurvivalEnemy::StunEffect();
  _spiderAnimator->SetBool(AHash::IsMoving, false);
}

void SurvivalSpiderEnemy::StunEffectRemove() {
  SurvivalEnemy::StunEffectRemove();
  _spiderAnimator->SetBool(AHash::IsMoving, true);
}

}  // namespace modes::survival
