/*
 * Turns one ray hit into a damage record and a push, and tells the caller whether the hit spends
 * the ray's budget and whether the ray stops. Both dealers take the same path: `HandleHit` finds
 * the damageable, `HandleDamage` sets the blocking flag and either skips a repeated character or
 * deals the damage, and then `HandleHit` pushes a muscle relay or, failing that, the body. The
 * caller must keep `charId` from hit to hit of one ray, since the dealers store no character
 * themselves.
 */
#include "combat/weapons/hit_scan_damage_dealer.h"

#include "combat/weapons/hit_scan_weapon.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle_relay.h"
#include "world/damage/char_provider.h"

namespace cast {
namespace {

// On the collider's own object, else on its body's.
Ref<IDamagable> FindDamagable(const RaycastHit& hit) {
  if (const Ref<IDamagable> found = hit.Collider->Self().Get<IDamagable>()) return found;
  return hit.Body ? hit.Body->Self().Get<IDamagable>() : Ref<IDamagable>();
}

Ref<MuscleRelay> FindRelay(const RaycastHit& hit) {
  if (const Ref<MuscleRelay> found = hit.Collider->Self().Get<MuscleRelay>()) return found;
  return hit.Body ? hit.Body->Self().Get<MuscleRelay>() : Ref<MuscleRelay>();
}

// From the gun to what was hit, not normalised: the farther the target, the harder the push.
Vec3 Offset(const RaycastHit& hit, const SceneObject& gun) { return hit.Collider->Self().Position() - gun.Position(); }

// True for another part of the character this ray hit last; otherwise remembers this one's character. A part
// whose character was never set up (id 0) is nobody's, and is always hurt.
bool IsSameCharacter(IDamagable& damagable, uint32_t& charId) {
  const auto* part = dynamic_cast<const ICharProvider*>(&damagable);
  if (!part || part->CharacterId() == 0) return false;
  // Only the last character is kept: hits on ids 7, 7 and 9 hurt twice and leave `charId` at 9.
  if (part->CharacterId() == charId) return true;
  charId = part->CharacterId();
  return false;
}

}  // namespace

void BurstDistance::Describe(Fields& fields) {
  FIELD(Distance);
  FIELD(Damage);
  FIELD(HitForce);
  FIELD(Unpin);
  FIELD(DamageType);
}

AbstractHitScanDamageDealer::AbstractHitScanDamageDealer(HitScanWeapon& weapon, float damage, float unpin,
                                                         float hitForce, world::HitType hitType)
    : Damage(damage), Unpin(unpin), HitForce(hitForce), HitType(hitType), Weapon(&weapon), Transform(&weapon.Self()) {}

// A hit on something that is not damageable still pushes and returns false, so it spends budget.
bool AbstractHitScanDamageDealer::HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) {
  isBlocking = false;
  const Ref<IDamagable> damagable = FindDamagable(hit);
  if (damagable && HandleDamage(hit, charId, isBlocking, *damagable)) return true;
  if (const Ref<MuscleRelay> relay = FindRelay(hit)) {
    // With a HitForce of 10 and an offset 4 long, a relay gets 4 * 10 * 5 = 200, while a plain
    // body gets an impulse of 40.
    relay->Hit(Unpin, Offset(hit, *Transform) * HitForce * 5.0f, hit.Point);
  } else if (hit.Body && !(damagable && damagable->HitScanBlocking() == HitScanBlocking::Strong)) {
    hit.Body->AddForce(Offset(hit, *Transform) * HitForce, ForceMode::Impulse);
  }
  return false;
}

bool AbstractHitScanDamageDealer::HandleDamage(const RaycastHit& hit, uint32_t& charId, bool& isBlocking,
                                               IDamagable& damagable) {
  // Set before the character check, so a Strong part ends the ray even when its character was
  // already hurt.
  if (damagable.HitScanBlocking() == HitScanBlocking::Strong) isBlocking = true;
  if (IsSameCharacter(damagable, charId)) return true;
  DamageArgs args(Damage, Weapon, hit.Point, HitType, hit, hit.Normal, DamageType::Default, _meta);
  damagable.GetDamage(args);
  OnDamage(hit, damagable);
  return false;
}

BurstDamageDealer::BurstDamageDealer(HitScanWeapon& weapon, std::vector<BurstDistance> damageList, int rayCastCount)
    : _damageList(std::move(damageList)),
      _rayCastCount(std::max(rayCastCount, 1)),
      _transform(&weapon.Self()),
      _weapon(&weapon) {
  // `BandAt` falls back on the last band, so the list may not be empty; the test reads the member
  // because the parameter has been moved from.
  if (_damageList.empty()) throw std::invalid_argument("a fan of pellets needs at least one band of distance");
}

// The first match wins, so the bands must be listed from near to far: with 5, 10 and 20, a hit at
// 5 takes the 10 band and one at 30 takes the 20 band.
const BurstDistance& BurstDamageDealer::BandAt(float distance) const {
  for (const BurstDistance& band : _damageList) {
    if (band.Distance > distance) return band;
  }
  return _damageList.back();
}

bool BurstDamageDealer::HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) {
  const BurstDistance& band = BandAt(hit.Distance);
  isBlocking = false;
  const Ref<IDamagable> damagable = FindDamagable(hit);
  if (damagable && HandleDamage(hit, band, charId, isBlocking, *damagable)) return true;
  const float pellets = static_cast<float>(_rayCastCount);
  // A muscle takes the band's whole push from every pellet; a body a share of it, Strong or not.
  if (const Ref<MuscleRelay> relay = FindRelay(hit)) {
    // With 8 pellets, HitForce 40, Unpin 8 and an offset 2 long, each pellet gives a relay an
    // unpin of 1 and a force of 400, or a body an impulse of 10.
    relay->Hit(band.Unpin / pellets, Offset(hit, *_transform) * band.HitForce * 5.0f, hit.Point);
  } else if (hit.Body) {
    hit.Body->AddForce(Offset(hit, *_transform) * band.HitForce / pellets, ForceMode::Impulse);
  }
  return false;
}

bool BurstDamageDealer::HandleDamage(const RaycastHit& hit, const BurstDistance& band, uint32_t& charId,
                                     bool& isBlocking, IDamagable& damagable) {
  if (damagable.HitScanBlocking() == HitScanBlocking::Strong) isBlocking = true;
  if (IsSameCharacter(damagable, charId)) return true;
  // A band of 80 damage shared by 8 pellets gives 10 a pellet, however many of them land.
  DamageArgs args(band.Damage / static_cast<float>(_rayCastCount), _weapon, hit.Point, HitType::RayCast, hit,
                  hit.Normal, band.DamageType, _meta);
  damagable.GetDamage(args);
  return false;
}

}  // namespace cast
