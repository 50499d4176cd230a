/*
 * Fires pooled grenades and settles their blasts. A shot takes a grenade from the launcher's pool,
 * fills it through `SetUp`, rearms it and pushes it off; a contact raises a flag that the
 * grenade's next physics step turns into the blast, and the grenade then goes back through
 * `ReturnGrenade`. Every enable numbers a new pool and a launched grenade carries that number, so
 * one from a discarded pool is destroyed instead of returned.
 */
#include "combat/weapons/grenade_launcher_weapon.h"

#include <algorithm>

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template_pool.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/damage/char_provider.h"
#include "world/paint/paint_link.h"

namespace cast {
namespace {

constexpr int kPoolMaxSize = 10000;
constexpr float kShotVolume = 0.8f;
// Below this a grenade has left the yard and will meet nothing.
constexpr float kFallenOut = -20;

Ref<IDamagable> FindDamagable(const engine::Collider& collider) {
  if (const Ref<IDamagable> found = collider.Self().Get<IDamagable>()) return found;
  const Ref<engine::Rigidbody> body = collider.AttachedRigidbody();
  return body ? body->Self().Get<IDamagable>() : Ref<IDamagable>();
}

}  // namespace

void GrenadeBullet::Describe(Fields& fields) {
  FIELD(_targetMask);
  REQUIRED_FIELD(_explosionOrigin);
  REQUIRED_FIELD(Collider);
  REQUIRED_FIELD(Rigidbody);
  FIELD(_expRange);
  FIELD(_maxCollisions);
  FIELD(_damage);
  FIELD(_explosionSound);
  FIELD(_explosionFxName);
  // The count is cast to size_t for the overlap query, where a negative one would turn into a huge
  // limit.
  fields.Check(_expRange > 0 && _maxCollisions >= 1, "a grenade's blast needs a radius and room for one collider");
}

// Copies the blast values rather than reading them through the launcher later, so they still hold
// if the launcher goes while the grenade flies.
void GrenadeBullet::SetUp(Ref<frame::IVFXFactory> vfxFactory, Ref<frame::IAudioService> audioService, int pool,
                          GrandeLauncherWeapon& source) {
  _vfxFactory = vfxFactory;
  _audioService = audioService;
  _pool = pool;
  _source = &source;
  _paint = source.Painter();
  _explosionType = source.ExplosionType();
  _hitForce = source.HitForce();
  _unpin = source.UnPin();
}

void GrenadeBullet::Inject(Scope& scope) { _paint = scope.Find<world::PaintLink>(); }

void GrenadeBullet::PhysicsStep() {
  const Vec3 velocity = Rigidbody->Velocity();
  // A grenade at rest has no direction to look along, so it keeps its last rotation.
  if (Length(velocity) > kEpsilon) Self().SetRotation(LookRotation(velocity));
  // One branch or the other: both end in `GoBack`, which must run once a flight.
  if (ExplodeNextFrame) {
    Explode();
  } else if (Self().Position().y < kFallenOut) {
    GoBack();
  }
}

void GrenadeBullet::GoBack() {
  if (_source) {
    _source->ReturnGrenade(*this);
  } else {
    Self().Destroy();
  }
}

void GrenadeBullet::CollisionEnter(const engine::Collision& collision) {
  // The launcher turning into its own grenade in flight does not set it off.
  if (_source && collision.Other == _source->Collider()) return;
  // Only flagged here, so touching several things in one step still makes one blast, and the
  // damage is dealt outside the contact callback.
  ExplodeNextFrame = true;
}

void GrenadeBullet::Explode() {
  if (IsExplode) return;
  // Raised before any damage is dealt, so a blast set off from GetDamage that comes back to this
  // grenade stops at the check above.
  IsExplode = true;
  const Vec3 position = Self().Position();
  const QueryFilter filter{.Layers = _targetMask, .MaxHits = static_cast<size_t>(_maxCollisions)};
  // Local buffers: a blast can set off another from inside GetDamage.
  const std::vector<Ref<engine::Collider>> reached = OverlapSphere(_explosionOrigin->Position(), _expRange, filter);
  std::vector<uint32_t> hitCharacters;

  if (_audioService) _audioService->PlayOneShot(_explosionSound, position, 1);
  Ref<ParticleSystem> effect;
  if (_vfxFactory && !_explosionFxName.empty() && _vfxFactory->TryGetParticle(_explosionFxName, effect)) {
    effect->Self().SetPosition(position);
    effect->Play();
    _vfxFactory->AutoRelease(_explosionFxName, effect);
  }

  // A launcher deleted while its grenade flew leaves the grenade to answer for the blast.
  const Ref<Object> sender = _source ? Ref<Object>(_source) : Ref<Object>(this);
  bool hitCharacter = false;
  for (const Ref<engine::Collider>& col : reached) {
    if (!col || col == Collider) continue;
    const Vec3 offset = col->Self().Position() - position;
    // Centres that coincide give no direction, so the push is zero instead of a division by zero.
    const Vec3 direction = Length(offset) > 0.00001f ? Normalized(offset) : Vec3();
    const Ref<engine::Rigidbody> body = col->AttachedRigidbody();
    if (const Ref<IDamagable> damagable = FindDamagable(*col)) {
      const auto* part = dynamic_cast<const ICharProvider*>(damagable.Get());
      if (part && part->CharacterId() != 0) {
        if (std::ranges::find(hitCharacters, part->CharacterId()) != hitCharacters.end()) continue;
        hitCharacters.push_back(part->CharacterId());
        hitCharacter = true;
      }
      DamageArgs args(_damage, sender, col->ClosestPoint(position), HitType::Explosion, {}, direction,
                      DamageType::Default, col);
      damagable->GetDamage(args);
    }
    // Depth is dropped without normalising again: a direction of (0.6, 0, 0.8) gives an impulse of
    // 120 along x, not 200.
    if (body) body->AddForce(Vec3(direction.x, direction.y, 0) * GrandeLauncherWeapon::kHitForce, ForceMode::Impulse);
  }
  if (hitCharacter) {
    if (_paint) _paint->HandleDecal(position, LookRotation(-kUp));
  }
  // Comes last, because after it the grenade may be back in the pool or destroyed.
  GoBack();
}

GrandeLauncherWeapon::GrandeLauncherWeapon() = default;
GrandeLauncherWeapon::~GrandeLauncherWeapon() = default;

void GrandeLauncherWeapon::Describe(Fields& fields) {
  RangeWeapon::Describe(fields);
  REQUIRED_FIELD(_grenadeBulletPrefab);
  FIELD(_forceMultiplayer);
  FIELD(_onShootSound);
  fields.Check(_forceMultiplayer >= 0, "a launch may not pull the grenade back");
}

void GrandeLauncherWeapon::Inject(Scope& scope) {
  RangeWeapon::Inject(scope);
  _vfxFactory = scope.Find<frame::IVFXFactory>();
  _audioService = scope.Find<frame::IAudioService>();
}

void GrandeLauncherWeapon::EnableStep() {
  RangeWeapon::EnableStep();
  // A grenade launched from pool 1 that lands after the launcher was switched off and on meets
  // number 2, and is destroyed on return.
  ++_poolNumber;
  _prefabPool = std::make_unique<TemplatePool>(
      _grenadeBulletPrefab, Ref<SceneObject>(), [this](SceneObject& copy) { Prepare(copy); }, kPoolMaxSize);
}

void GrandeLauncherWeapon::DisableStep() {
  RangeWeapon::DisableStep();
  _prefabPool.reset();
}

void GrandeLauncherWeapon::Prepare(SceneObject& copy) {
  const Ref<GrenadeBullet> grenade = copy.Get<GrenadeBullet>();
  // Lets `Shoot` use the grenade it takes without a null check.
  if (!grenade) throw ContentError(_grenadeBulletPrefab.Path() + " has no GrenadeBullet on its root");
}

void GrandeLauncherWeapon::Shoot() {
  if (!_prefabPool) return;
  const SceneObject& muzzle = ShootOrigin();
  const Vec3 forward = muzzle.Forward();
  const Ref<GrenadeBullet> grenade = _prefabPool->Take<GrenadeBullet>({.Position = muzzle.Position()});
  // The pool is made with the launcher's services missing until injection, so each launch hands them over again.
  grenade->SetUp(_vfxFactory, _audioService, _poolNumber, *this);
  // A collider joins the physics when it is switched on, so the pair is parted once the grenade is out.
  if (Collider()) IgnoreCollision(*Collider(), *grenade->Collider);
  // A returned grenade still has `IsExplode` set from its last blast; left so, `Explode` would
  // quit at once and the grenade would never go back.
  grenade->IsExplode = false;
  grenade->ExplodeNextFrame = false;
  grenade->Rigidbody->AddForceAtPosition(forward * _forceMultiplayer, muzzle.Position(), ForceMode::Impulse);
  grenade->Self().SetRotation(LookRotation(forward));
  if (_audioService) _audioService->PlayOneShot(_onShootSound, Self().Position(), kShotVolume);
}

void GrandeLauncherWeapon::ReturnGrenade(GrenadeBullet& grenade) {
  if (!_prefabPool || grenade._pool != _poolNumber) {
    grenade.Self().Destroy();
    return;
  }
  // The next launch adds an impulse to whatever velocity is there, so the last flight's speed must
  // go first.
  grenade.Rigidbody->SetVelocity(Vec3());
  grenade.ExplodeNextFrame = false;
  _prefabPool->Return(&grenade.Self());
}

REGISTER_TYPE(GrenadeBullet);
REGISTER_TYPE(GrandeLauncherWeapon);

}  // namespace cast
