/*
 * Turns the end point of the hit-scan sweep into a timed salvo: CreateProjectile starts FireSalvo,
 * which spawns a rocket per muzzle and runs a MoveRocket for each beside a single MoveRaycast. The
 * flights are tied together by a shared Salvo: MoveRaycast sets Cancelled when it blasts or is
 * unwound, and MoveRocket checks it each frame before going on to Burst. The blast comes from the
 * probe through RocketDamageDealer; MoveRocket and Burst deal no damage. _handledObjects holds the
 * rockets that have not burst yet, so that DisableStep can destroy them.
 */
#include "combat/weapons/multi_barrel_rocket_weapon.h"

#include "combat/weapons/rocket_damage_dealer.h"
#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"

namespace cast {
namespace {

// Near enough to count as there.
constexpr float kArrival = 0.1f;
// A burst rocket lingers this long, hidden, while its trails fade.
constexpr float kRocketRemoval = 5;
// Spent flames and smoke drop out of sight, so their trails do not hang where the rocket burst.
constexpr float kSpentFxDrop = 100;
constexpr float kTurnBack = 0.5f;
constexpr size_t kLookAheadHits = 10;

// Gives the zero vector for a near-zero offset, which has no direction; CollisionRay tests for
// that before it casts.
Vec3 DirectionOf(Vec3 offset) { return Length(offset) < 0.00001f ? Vec3() : Normalized(offset); }

}  // namespace

void SimpleBarrelRocketProjectile::Describe(Fields& fields) {
  FIELD(objects);
  FIELD(fx);
}

MultiBarrelRocketWeapon::MultiBarrelRocketWeapon() = default;
MultiBarrelRocketWeapon::~MultiBarrelRocketWeapon() = default;

void MultiBarrelRocketWeapon::Describe(Fields& fields) {
  HitScanWeapon::Describe(fields);
  REQUIRED_FIELD(_rocketPrefab);
  FIELD(_gunsTransform);
  FIELD(_barrelsMuzzels);
  FIELD(_explosionFx);
  FIELD(_rocketSpeed);
  FIELD(_useRotate);
  FIELD(_explosionSound);
  FIELD(_radius);
  fields("ExplosionType", _explosionType);
  fields.Check(_rocketSpeed > 0, "rockets need a positive speed");
  fields.Check(_radius > 0, "a blast needs a positive radius");
  fields.Check(!_useRotate || _gunsTransform, "a turning launcher needs _gunsTransform");
}

void MultiBarrelRocketWeapon::CreateStep() {
  HitScanWeapon::CreateStep();
  // The rest pose is kept in local space, so the turn back after a salvo stays right however the
  // launcher itself has been turned since.
  if (_useRotate) _startRotation = _gunsTransform->LocalRotation();
}

void MultiBarrelRocketWeapon::DisableStep() {
  HitScanWeapon::DisableStep();
  for (const Ref<SceneObject>& rocket : _handledObjects) {
    if (rocket) rocket->Destroy();
  }
  _handledObjects.clear();
}

std::unique_ptr<IHitScanDamageDealer> MultiBarrelRocketWeapon::GetHitHandler() {
  return std::make_unique<RocketDamageDealer>(*this, Damage(), Unpin(), HitScanWeapon::HitForce(), HitType(),
                                              TargetMask(), _radius);
}

RocketDamageDealer* MultiBarrelRocketWeapon::RocketDealer() const {
  // Null when Set has put in a dealer of another type; MoveRaycast then ends the salvo without a
  // blast.
  return dynamic_cast<RocketDamageDealer*>(&DamageDealer());
}

// Run by the launcher and not in Flights(), which ClosePool ends: the salvo has to outlast the
// tracer pool.
void MultiBarrelRocketWeapon::CreateProjectile(Vec3 endPoint) { Run(FireSalvo(endPoint)); }

Task<> MultiBarrelRocketWeapon::FireSalvo(Vec3 endPoint) {
  if (_useRotate) {
    const Vec3 aim = DirectionOf(endPoint - _gunsTransform->Position());
    // The turn from the present forward axis to the aim is multiplied on the left, so it applies
    // in world space on top of the present rotation.
    _gunsTransform->SetRotation(FromToRotation(_gunsTransform->Forward(), aim) * _gunsTransform->Rotation());
  }
  // This salvo's own flights: a later shot starts a list of its own and leaves these be.
  std::vector<ActivityHandle> flights;
  const auto salvo = std::make_shared<Salvo>();
  for (const Ref<SceneObject>& muzzle : _barrelsMuzzels) {
    if (!muzzle) continue;
    const Ref<SimpleBarrelRocketProjectile> rocket = _rocketPrefab.Instantiate<SimpleBarrelRocketProjectile>(
        {.Position = muzzle->Position(), .Rotation = ShootOrigin().Rotation()});
    _handledObjects.push_back(&rocket->Self());
    Ref<ParticleSystem> burstEffect;
    if (_explosionFx) {
      burstEffect =
          _explosionFx.Instantiate<ParticleSystem>({.Position = muzzle->Position(), .Rotation = muzzle->Rotation()});
    }
    // Each rocket keeps its own barrel's depth: with a muzzle at z = 0.3 and an end point of (5,
    // 2, 0) it flies to (5, 2, 0.3).
    const Vec3 target(endPoint.x, endPoint.y, muzzle->Position().z);
    flights.push_back(Run(MoveRocket(rocket, target, _rocketSpeed, burstEffect, salvo)));
  }
  flights.push_back(Run(MoveRaycast(ShootOrigin().Position(), endPoint, _rocketSpeed, salvo)));
  // Waits for the rockets as well as the probe, so the sound and the turn back come after the last
  // flight has ended.
  for (const ActivityHandle& flight : flights) co_await flight;

  if (_explosionSound) {
    _explosionSound->Self().SetPosition(endPoint);
    _explosionSound->Play();
  }
  if (_useRotate) {
    // Salvos can overlap, so a turn back begun by an earlier one is stopped before this one starts
    // its own.
    _tween.Kill();
    _tween = RotateTo(*_gunsTransform, _startRotation, kTurnBack, PoseSpace::Local);
  }
}

Task<> MultiBarrelRocketWeapon::MoveRocket(Ref<SimpleBarrelRocketProjectile> rocket, Vec3 endPoint, float speed,
                                           Ref<ParticleSystem> burstEffect, std::shared_ptr<Salvo> salvo) {
  // A flight cut short with the launcher takes its unplayed burst effect along.
  bool burst = false;
  Finally tidy([&burst, burstEffect] {
    if (!burst && burstEffect) burstEffect->Self().Destroy();
  });
  // The flight also ends when its rocket is gone, destroyed with the launcher's switch or by anything else.
  while (!salvo->Cancelled && rocket && Length(rocket->Self().Position() - endPoint) > kArrival) {
    co_await NextFrame();
    // Looked at again because the probe may have blasted, or the rocket gone, during the wait.
    if (salvo->Cancelled || !rocket) break;
    rocket->Self().SetPosition(MoveTowards(rocket->Self().Position(), endPoint, speed * Time().Delta()));
  }
  // Set before the call because Burst now answers for the effect, and either plays or destroys it;
  // tidy must leave it alone.
  burst = true;
  Burst(rocket, burstEffect);
}

void MultiBarrelRocketWeapon::Burst(Ref<SimpleBarrelRocketProjectile> rocket, Ref<ParticleSystem> burstEffect) {
  // Takes this rocket off the list along with entries whose object is already gone, so DisableStep
  // no longer cuts its fading trails short.
  std::erase_if(_handledObjects,
                [&](const Ref<SceneObject>& held) { return !held || (rocket && held == &rocket->Self()); });
  if (!rocket || rocket->Self().IsDoomed()) {
    if (burstEffect) burstEffect->Self().Destroy();
    return;
  }
  // The removal is delayed, so the rocket's position can still be read for the effect below.
  rocket->Self().Destroy(kRocketRemoval);
  for (const Ref<SceneObject>& part : rocket->objects) {
    if (part) part->SetActive(false);
  }
  for (const Ref<ParticleSystem>& trail : rocket->fx) {
    if (!trail) continue;
    trail->Stop();
    trail->Self().SetPosition(trail->Self().Position() - kUp * kSpentFxDrop);
  }
  if (burstEffect) {
    // The effect removes itself once its last particle has died.
    burstEffect->Self().SetPosition(rocket->Self().Position());
    for (const Ref<ParticleSystem>& part : burstEffect->Self().GetAllInChildren<ParticleSystem>()) part->Play();
  }
}

// Flies the probe in the plane z = 0 at the rockets' speed. When start and end lie within kArrival
// of each other the loop is skipped and the blast goes off at once, at the start.
Task<> MultiBarrelRocketWeapon::MoveRaycast(Vec3 start, Vec3 end, float speed, std::shared_ptr<Salvo> salvo) {
  // Unwound with the launcher: the salvo ends, and nothing is dealt.
  Finally endSalvo([salvo] { salvo->Cancelled = true; });
  start.z = 0;
  end.z = 0;
  const Vec3 direction = DirectionOf(end - start);
  Vec3 probe = start;
  while (Length(probe - end) > kArrival) {
    co_await NextFrame();
    const float step = speed * Time().Delta();
    // Looks kArrival further than this frame's step. At speed 20 and a frame of 0.02 s the step is
    // 0.4 and the ray 0.5 long; on a hit the probe moves up to 0.5, but not past the end, and
    // blasts there.
    if (CollisionRay(probe, direction, step + kArrival)) {
      probe = MoveTowards(probe, end, step + kArrival);
      break;
    }
    probe = MoveTowards(probe, end, step);
  }
  // Raised before the damage is dealt, so a rocket that checks from here on bursts where it is.
  salvo->Cancelled = true;
  if (RocketDamageDealer* dealer = RocketDealer()) dealer->DealDamage(probe);
}

bool MultiBarrelRocketWeapon::CollisionRay(Vec3 position, Vec3 direction, float length) const {
  if (Length(direction) < kEpsilon) return false;
  // Asks for several hits and not just the nearest, because the launcher's own collider may be
  // among them and is passed over below.
  const QueryFilter filter{.Layers = TargetMask(), .MaxHits = kLookAheadHits};
  for (const RaycastHit& hit : RaycastAll({position, direction}, length, filter)) {
    if (hit.Collider && hit.Collider != Collider()) return true;
  }
  return false;
}

REGISTER_TYPE(SimpleBarrelRocketProjectile);
REGISTER_TYPE(MultiBarrelRocketWeapon);

}  // namespace cast
