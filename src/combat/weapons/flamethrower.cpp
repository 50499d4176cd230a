#include "combat/weapons/flamethrower.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/damage/char_provider.h"

namespace cast {

REGISTER_TYPE(Flamethrower);

namespace {

// On the collider's own object, else on its body's.
Ref<IDamagable> FindDamagable(const RaycastHit& hit) {
  if (const Ref<IDamagable> found = hit.Collider->Self().Get<IDamagable>()) return found;
  return hit.Body ? hit.Body->Self().Get<IDamagable>() : Ref<IDamagable>();
}

}  // namespace

void Flamethrower::Describe(Fields& fields) {
  RangeWeapon::Describe(fields);
  FIELD(_flame);
  FIELD(_castSize);
  FIELD(_maxDistance);
  FIELD(_once);
  FIELD(_loop);
  fields.Check(_castSize > 0 && _maxDistance > 0, "a flame needs a positive radius and length");
}

void Flamethrower::DisableStep() {
  RangeWeapon::DisableStep();
  OnStopShooting();
}

void Flamethrower::OnStartShooting() {
  if (_flame) _flame->Play();
  if (_loop) _loop->Play();
  if (_once) _once->Play();
}

void Flamethrower::OnStopShooting() {
  if (_flame) _flame->Stop();
  if (_loop) _loop->Stop();
  if (_once) _once->Stop();
}

void Flamethrower::Shoot() {
  const SceneObject& muzzle = ShootOrigin();
  const QueryFilter filter{.Layers = TargetMask(), .HitTriggers = false, .MaxHits = kMaxHits};
  // The gun's own colliders are dropped before the sweep is capped, so that they never use up a place of the six.
  QueryFilter wide = filter;
  wide.MaxHits = kMaxHits + 4;
  std::vector<RaycastHit> hits = SphereCastAll({muzzle.Position(), muzzle.Forward()}, _castSize, _maxDistance, wide);
  std::erase_if(hits, [this](const RaycastHit& hit) { return !hit.Collider || hit.Collider->Self().IsUnder(Self()); });
  if (hits.size() > kMaxHits) hits.resize(kMaxHits);
  _burntIds.clear();
  for (const RaycastHit& hit : hits) {
    const Ref<IDamagable> damagable = FindDamagable(hit);
    if (!damagable) continue;
    if (const auto* part = dynamic_cast<const world::ICharProvider*>(damagable.Get()); part && part->CharacterId()) {
      if (std::ranges::find(_burntIds, part->CharacterId()) != _burntIds.end()) continue;
      _burntIds.push_back(part->CharacterId());
    }
    // A sweep that starts inside something reports no point: the flame licks it at the muzzle.
    const Vec3 point = hit.Distance <= 0 ? muzzle.Position() : hit.Point;
    DamageArgs args(Damage(), this, point, world::HitType::Elemental, hit, hit.Normal);
    damagable->GetDamage(args);
  }
}

}  // namespace cast
