#include "combat/weapons/hit_scan_weapon.h"

#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shape.h"
#include "engine/scene/template_pool.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"

namespace cast {

namespace {
// How much of a shot's direction must lie along the play plane for it to be laid onto the plane.
constexpr float kFlatEnough = 0.1f;
}  // namespace

HitScanWeapon::HitScanWeapon() = default;
HitScanWeapon::~HitScanWeapon() = default;

void HitScanWeapon::Describe(Fields& fields) {
  RangeWeapon::Describe(fields);
  FIELD(_hitForce);
  FIELD(_unpin);
  FIELD(_maxCollisions);
  FIELD(_maxDistance);
  FIELD(_audioSource);
  FIELD(_muzzleFlash);
  REQUIRED_FIELD(_projectile);
  FIELD(_projectileSpeed);
  FIELD(_manualMuzzleFlash);
  FIELD(_alwaysRandomize);
  FIELD(_shootType);
  FIELD(_additionalEffect);
  FIELD(_impact);
  fields("HitType", _hitType);
  FIELD(_rayCastCount);
  FIELD(_inaccuracy);
  FIELD(_damageList);
  FIELD(_projectileDelay);
  FIELD(_castSize);
  fields.Check(_maxCollisions >= 1, "a shot needs a hit budget of at least 1");
  fields.Check(_maxDistance > 0 && _projectileSpeed > 0, "a shot needs a positive range and tracer speed");
  fields.Check(_rayCastCount >= 1, "a shot has at least one pellet");
  fields.Check(_shootType != ShootType::Burst || !_damageList.empty(),
               "a fan of pellets needs at least one band in _damageList");
}

void HitScanWeapon::CreateStep() {
  OpenPool();
  _hitDealer = GetHitHandler();
}

void HitScanWeapon::EnableStep() {
  RangeWeapon::EnableStep();
  // The pool closes with the gun; a gun switched on again shoots from a fresh one.
  OpenPool();
}

void HitScanWeapon::DisableStep() {
  RangeWeapon::DisableStep();
  ClosePool();
}

std::unique_ptr<IHitScanDamageDealer> HitScanWeapon::GetHitHandler() {
  if (_shootType == ShootType::Burst) return std::make_unique<BurstDamageDealer>(*this, _damageList, _rayCastCount);
  return std::make_unique<HitScanDamageDealer>(*this, Damage(), _unpin, _hitForce, _hitType);
}

void HitScanWeapon::Shoot() {
  PlayMuzzleFlash();
  PlayShotSound();
  PlayAdditionalEffect();
  CastRays();
}

void HitScanWeapon::PlayMuzzleFlash() {
  if (_manualMuzzleFlash || !_muzzleFlash) return;
  // A flash is a bloom and the sparks under it.
  for (const Ref<ParticleSystem>& system : _muzzleFlash->Self().GetAllInChildren<ParticleSystem>()) system->Play();
}

void HitScanWeapon::PlayShotSound() {
  if (_audioSource) _audioSource->Play();
}

void HitScanWeapon::PlayAdditionalEffect() {
  if (_additionalEffect) _additionalEffect->Play();
}

void HitScanWeapon::CastRays() {
  const int rays = _shootType == ShootType::Burst ? _rayCastCount : 1;
  for (int ray = 0; ray < rays; ++ray) CreateRayCast(ray);
}

Ref<SceneObject> HitScanWeapon::TakeTracer(Vec3 position, Vec3 facing) {
  if (!_projectilePool) return {};
  const Ref<SceneObject> tracer = _projectilePool->Take({.Position = position, .Rotation = LookRotation(facing)});
  // A pooled trail would otherwise streak from where it was last put away.
  if (const Ref<TrailRenderer> trail = tracer->GetInChildren<TrailRenderer>()) trail->Restart();
  ShowStreak(*tracer, true);
  return tracer;
}

void HitScanWeapon::ShowStreak(SceneObject& tracer, bool shown) {
  for (const Ref<Shape>& shape : tracer.GetAllInChildren<Shape>()) shape->SetEnabled(shown);
}

Task<> HitScanWeapon::FadeTrail(Ref<SceneObject> tracer) {
  const Ref<TrailRenderer> trail = tracer ? tracer->GetInChildren<TrailRenderer>() : Ref<TrailRenderer>();
  if (!trail) co_return;
  // The streak goes out where the shot ended; the line it drew stays a moment, along the shot's whole path.
  ShowStreak(*tracer, false);
  co_await Delay(trail->FadeTime());
}

Tween HitScanWeapon::Launch(SceneObject& tracer, Vec3 target) const {
  constexpr float kLeaveDelay = 0.05f;
  const float seconds = Length(target - tracer.Position()) / _projectileSpeed;
  return MoveTo(tracer, target, seconds).SetDelay(kLeaveDelay).SetEase(Ease::Linear);
}

void HitScanWeapon::ReturnTracer(Ref<SceneObject> tracer) {
  if (_projectilePool && tracer) _projectilePool->Return(tracer);
}

Vec3 HitScanWeapon::RayDirection(int rayNumber) const {
  const SceneObject& muzzle = ShootOrigin();
  float offset = 0;
  if (_shootType == ShootType::Burst) {
    // One pellet has no fan to spread over, and flies straight.
    if (_rayCastCount < 2) return muzzle.Forward();
    const float t = Clamp01(static_cast<float>(rayNumber) / static_cast<float>(_rayCastCount - 1));
    offset = -_inaccuracy + 2 * _inaccuracy * t;
  } else if (_alwaysRandomize) {
    offset = Random().Range(-_inaccuracy, _inaccuracy);
  } else {
    return muzzle.Forward();
  }
  return Normalized(muzzle.Forward() + muzzle.Up() * offset);
}

Vec3 HitScanWeapon::CreateRayCast(int rayNumber) {
  const SceneObject& muzzle = ShootOrigin();
  // Everything that can be hit lives on the play plane z = 0, so a gun that a hand or a fall has twisted out of it
  // still shoots along it; one pointing straight across it keeps its own line.
  Vec3 origin = muzzle.Position();
  Vec3 direction = RayDirection(rayNumber);
  if (const Vec3 flat(direction.x, direction.y, 0); Length(flat) > kFlatEnough) {
    origin.z = 0;
    direction = Normalized(flat);
  }
  // The query keeps the nearest when it has to drop some, and orders them near to far, ties by the older collider.
  const QueryFilter filter{.Layers = TargetMask(), .HitTriggers = false, .MaxHits = size_t(_maxCollisions) * 4};
  std::vector<RaycastHit> hits = BoxCastAll({origin, direction}, _castSize, muzzle.Rotation(), _maxDistance, filter);

  Vec3 endPoint = origin + direction * _maxDistance;
  bool struck = false;
  uint32_t charId = 0;
  int counted = 0;
  for (RaycastHit& hit : hits) {
    if (counted >= _maxCollisions) break;
    if (!hit.Collider || hit.Collider->Self().IsUnder(Self())) continue;
    // The box started inside this one.
    if (Length(hit.Point) < kEpsilon) hit.Point = origin;
    endPoint = hit.Point;
    struck = true;
    bool isBlocking = false;
    const bool free = _hitDealer->HandleHit(hit, charId, isBlocking);
    if (isBlocking) break;
    if (!free) ++counted;
  }
  if (struck && _impact) _impact.Instantiate({.Position = endPoint, .Rotation = LookRotation(-direction)});
  CreateProjectile(endPoint);
  return endPoint;
}

void HitScanWeapon::CreateProjectile(Vec3 endPoint) {
  if (_projectilePool) _flights.Run(FlyTracer(endPoint));
}

Task<> HitScanWeapon::FlyTracer(Vec3 endPoint) {
  // A fan's tracers leave a frame or so apart, so that they read as pellets.
  if (_shootType == ShootType::Burst && _projectileDelay >= 1)
    co_await DelayFrames(Random().Range(0, _projectileDelay));
  const Vec3 start = ShootOrigin().Position();
  const Ref<SceneObject> tracer = TakeTracer(start, endPoint - start);
  if (!tracer) co_return;
  Tween flight = MoveTo(*tracer, endPoint, Length(endPoint - start) / _projectileSpeed).SetEase(Ease::Linear);
  // Also when the flight is cut short: the gun switched off or gone.
  Finally giveBack([this, tracer, flight]() mutable {
    flight.Kill();
    ReturnTracer(tracer);
  });
  co_await flight;
  co_await FadeTrail(tracer);
}

void HitScanWeapon::OpenPool() {
  if (!_projectilePool) _projectilePool = std::make_unique<TemplatePool>(_projectile);
}

void HitScanWeapon::ClosePool() {
  _flights.EndActivities();
  _projectilePool.reset();
}

int HitScanWeapon::TracersOut() const { return _projectilePool ? _projectilePool->OutCount() : 0; }
int HitScanWeapon::TracersKept() const { return _projectilePool ? _projectilePool->KeptCount() : 0; }

REGISTER_TYPE(HitScanWeapon);

}  // namespace cast
