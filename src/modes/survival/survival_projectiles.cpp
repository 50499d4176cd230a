/*
 * Flies pooled homing shots and deals their damage. The factory's CreateProjectile takes a shot
 * from its template's pool, lists it in the repository's OtherObjects and calls SetTarget;
 * FrameStep then steers it until it lands or its time runs out. Both ends go through OnImpact,
 * where the kinds differ, and each version must call StartRelease, or the shot would never reach
 * Release and its pool again. Init has to come before the first step, as FrameStep does nothing
 * without a pause service.
 */
#include "modes/survival/survival_projectiles.h"

#include <array>

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_repository.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalWeapon);
REGISTER_TYPE(SurvivalProjectile);
REGISTER_TYPE(SurvivalExplosionProjectile);
REGISTER_TYPE(SurvivalEnemyExplosionProjectile);

namespace {
// A shot aims this far above its target's origin, and lands within this squared distance of that point.
constexpr Vec3 kAimAbove{0, 1, 0};
constexpr float kLandingSquared = 0.03f;
// Seconds a finished shot stays before it goes back to its pool, so its blast and trail play out.
constexpr float kReleaseDelay = 1;
// The most enemies one blast may hurt, whatever its limit says: the scratch buffer on the stack.
constexpr size_t kMaxBlastTargets = 64;
}  // namespace

void SurvivalWeapon::Describe(Fields& fields) {
  FIELD(MuzzelEffect);
  REQUIRED_FIELD(Projectile);
  FIELD(Muzzel);
  FIELD(ShootSound);
}

void SurvivalProjectile::Describe(Fields& fields) {
  REQUIRED_FIELD(_speed);
  REQUIRED_FIELD(_damage);
  FIELD(_lifeTime);
  FIELD(_disableObjs);
  FIELD(_particleSystem);
  fields.Check(_speed > 0 && _lifeTime > 0, "a shot flies, for a while");
}

void SurvivalProjectile::Init(ISurvivalPauseService& pauseService, ISurvivalPhysicService& physicService,
                              frame::IAudioService& audioService, IProjectileFactory& projectileFactory) {
  PauseService = &pauseService;
  PhysicService = &physicService;
  AudioService = &audioService;
  _projectileFactory = &projectileFactory;
}

// A pooled shot still carries its last flight, so parts, Complete and lifetime are reset here;
// OnGet comes last and may rely on them.
void SurvivalProjectile::SetTarget(SurvivalTarget target, int meta) {
  ShowParts(true);
  TargetEnemy = std::move(target);
  Max = meta;
  Complete = false;
  _currentLifeTime = _lifeTime + 2 * Random().Value();
  OnGet();
}

void SurvivalProjectile::OnGet() {
  if (!_particleSystem) return;
  _particleSystem->Stop();
  _particleSystem->Play();
}

void SurvivalProjectile::FrameStep() {
  // Cleared before the early return, so LastStep reads 0 for a paused, finished or targetless
  // shot.
  _lastStep = 0;
  if (!TargetEnemy.Target || !PauseService || PauseService->PauseStatus() || Complete) return;
  const Vec3 aim = TargetEnemy.Target->Position() + kAimAbove;
  const Vec3 way = aim - Self().Position();
  _currentLifeTime -= DeltaTime();
  // A squared 0.03 is a distance of about 0.17. Complete then keeps the shot from hitting again
  // while it waits for its release.
  if (Dot(way, way) <= kLandingSquared || _currentLifeTime <= 0) {
    OnImpact();
    Complete = true;
    ShowParts(false);
  }
  Self().SetRotation(LookRotation(TargetEnemy.Target->Position() - Self().Position()));
  const float left = Length(way);
  if (left <= kEpsilon) return;
  // At speed 10 and a frame of 0.05 s the step is 0.5, but with 0.3 left it is 0.3.
  _lastStep = std::min(_speed * DeltaTime(), left);
  Self().SetPosition(Self().Position() + way / left * _lastStep);
}

void SurvivalProjectile::OnImpact() {
  // Comes before the early return, so that a shot that timed out or lost its target's damageable
  // still goes back to the pool.
  StartRelease();
  if (TimedOut() || !TargetEnemy.Damagable) return;
  world::DamageArgs hit = Hit();
  TargetEnemy.Damagable->GetDamage(hit);
}

world::DamageArgs SurvivalProjectile::Hit() const {
  return world::DamageArgs(_damage, const_cast<SurvivalProjectile*>(this), Self().Position(), world::HitType::RayCast);
}

void SurvivalProjectile::StartRelease() {
  Run([this]() -> Task<> {
    co_await Delay(kReleaseDelay);
    _projectileFactory->Release(*this);
  });
}

void SurvivalProjectile::ShowParts(bool shown) {
  for (const Ref<SceneObject>& part : _disableObjs) {
    if (part) part->SetActive(shown);
  }
}

void SurvivalExplosionProjectile::Describe(Fields& fields) {
  SurvivalProjectile::Describe(fields);
  FIELD(_radius);
  FIELD(_volume);
  FIELD(_explosionClip);
}

// The particles are the blast here, so they are only stopped at launch and OnImpact plays them.
void SurvivalExplosionProjectile::OnGet() {
  if (!_particleSystem) return;
  _particleSystem->Stop();
}

void SurvivalExplosionProjectile::OnImpact() {
  if (_particleSystem) _particleSystem->Play();
  StartRelease();
  if (_explosionClip && TargetEnemy.Target) {
    AudioService->PlayOneShot(_explosionClip, TargetEnemy.Target->Position(), _volume);
  }
  if (!TimedOut()) Explosion();
}

void SurvivalExplosionProjectile::Explosion() {
  if (!TargetEnemy.Target) return;
  std::array<Ref<SurvivalEnemy>, kMaxBlastTargets> scratch;
  // Max 3 leaves room for 5 enemies, Max 100 is cut to 64, and Max -5 gives an empty span, so
  // nobody is hurt.
  const size_t room = std::min(kMaxBlastTargets, static_cast<size_t>(std::max(0, Max + 2)));
  const int found = PhysicService->SphereCast(TargetEnemy.Target->Position(), _radius, std::span(scratch).first(room));
  for (int i = 0; i < found; ++i) {
    // Built anew for each enemy, so a change GetDamage might make to it can't reach the next.
    world::DamageArgs hit = Hit();
    if (scratch[i]) scratch[i]->Health().GetDamage(hit);
  }
}

void SurvivalEnemyExplosionProjectile::Explosion() {
  if (!TargetEnemy.Damagable) return;
  world::DamageArgs hit = Hit();
  TargetEnemy.Damagable->GetDamage(hit);
}

void ProjectileFactory::Initialize() { _projectiles = SceneObject::Create("Projectiles"); }

Ref<SurvivalProjectile> ProjectileFactory::CreateProjectile(const Template& projectile, world::IDamagable& damagable,
                                                            SceneObject& target, Vec3 position, Quat rotation,
                                                            int maxTargets) {
  // "Shots/Arrow" gives "Arrow", and a path without a slash is its own name. Release looks the
  // pool up by the object's name, so copies must keep it, and templates in different folders need
  // different names.
  const std::string name = projectile.Path().substr(projectile.Path().rfind('/') + 1);
  std::unique_ptr<Pool>& pool = _pools[name];
  if (!pool) {
    pool = std::make_unique<Pool>(projectile, _projectiles, [this](SurvivalProjectile& made) {
      made.Init(_pauseService, _physicService, _audioService, *this);
    });
  }
  const Ref<SurvivalProjectile> shot = pool->Get({.Position = position, .Rotation = rotation});
  _repository.OtherObjects().emplace_back(&shot->Self());
  shot->SetTarget({&damagable, &target}, maxTargets);
  return shot;
}

void ProjectileFactory::Release(SurvivalProjectile& projectile) {
  std::erase(_repository.OtherObjects(), Ref<SceneObject>(&projectile.Self()));
  const auto pool = _pools.find(projectile.Self().Name());
  if (pool != _pools.end()) pool->second->Release(&projectile);
}

}  // namespace modes::survival
