/*
 * Carries a rocket shot from its sweep to its blast through one flag. HandleHit raises
 * _isAttacking on the first hit and fills in the character id and the blocking answer; later hits
 * return early until DealDamage has gone off and lowered the flag. The blast finds damagables and
 * character ids with the same two helpers as the sweep, so both agree on what a collider belongs
 * to.
 */
#include "combat/weapons/rocket_damage_dealer.h"

#include "combat/weapons/hit_scan_weapon.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "frame/utils/debug_draw.h"
#include "world/damage/char_provider.h"

namespace cast {
namespace {

// A blast takes no more colliders than this; the rest are left alone.
constexpr size_t kMaxBlastColliders = 50;
// Seconds the blast's sphere stays in the development view.
constexpr float kBlastShown = 1;

// On the collider's own object, else on its body's.
Ref<IDamagable> FindDamagable(const Collider& collider) {
  if (const Ref<IDamagable> found = collider.Self().Get<IDamagable>()) return found;
  const Ref<Rigidbody> body = collider.AttachedRigidbody();
  return body ? body->Self().Get<IDamagable>() : Ref<IDamagable>();
}

uint32_t CharacterOf(IDamagable& damagable) {
  const auto* part = dynamic_cast<const ICharProvider*>(&damagable);
  return part ? part->CharacterId() : 0;
}

// Bodies fly off in a random direction of the play plane.
Vec3 RandomPush() {
  Vec3 push = Random().InsideUnitSphere();
  // With z dropped, the vector is scaled back to length 1: (0.3, 0.4, 0.8) becomes (0.3, 0.4, 0)
  // and then (0.6, 0.8, 0). One that is nearly all z has no usable direction and gives no push.
  push.z = 0;
  return Length(push) < kEpsilon ? Vec3() : Normalized(push);
}

}  // namespace

RocketDamageDealer::RocketDamageDealer(HitScanWeapon& weapon, float damage, float unpin, float hitForce,
                                       world::HitType hitType, LayerMask targetMask, float radius)
    : AbstractHitScanDamageDealer(weapon, damage, unpin, hitForce, hitType), _targetMask(targetMask), _radius(radius) {}

bool RocketDamageDealer::HandleHit(const RaycastHit& hit, uint32_t& charId, bool& isBlocking) {
  isBlocking = false;
  if (_isAttacking) return false;
  _isAttacking = true;
  // HandleDamage's result is dropped; it is called for what it writes to charId and isBlocking. A
  // target with no damagable leaves isBlocking false and charId as it came.
  if (const Ref<IDamagable> damagable = FindDamagable(*hit.Collider)) HandleDamage(hit, charId, isBlocking, *damagable);
  return true;
}

bool RocketDamageDealer::HandleDamage(const RaycastHit&, uint32_t& charId, bool& isBlocking, IDamagable& damagable) {
  if (damagable.HitScanBlocking() == HitScanBlocking::Strong) isBlocking = true;
  const uint32_t character = CharacterOf(damagable);
  if (character != 0 && character == charId) return true;
  charId = character;
  return false;
}

void RocketDamageDealer::DealDamage(Vec3 position) {
  const QueryFilter filter{.Layers = _targetMask, .MaxHits = kMaxBlastColliders};
  // Local: a blast may set off another inside GetDamage.
  std::vector<uint32_t> hitCharacters;
  frame::DrawSphere(position, Quat(), _radius, Color(1, 0.4f, 0.1f, 1), kBlastShown);
  for (const Ref<Collider>& collider : OverlapSphere(position, _radius, filter)) {
    if (collider) TryDealDamage(*collider, hitCharacters, position);
  }
  _isAttacking = false;
}

void RocketDamageDealer::TryDealDamage(Collider& collider, std::vector<uint32_t>& hitCharacters, Vec3 position) {
  const Ref<IDamagable> damagable = FindDamagable(collider);
  if (!damagable) return;
  // Id 0 means no character and is not remembered, so colliders with ids 7, 7, 0, 0 lead to three
  // GetDamage calls: one for 7 and two for 0.
  if (const uint32_t character = CharacterOf(*damagable); character != 0) {
    if (std::find(hitCharacters.begin(), hitCharacters.end(), character) != hitCharacters.end()) return;
    hitCharacters.push_back(character);
  }
  DamageArgs args(Damage, Weapon, collider.ClosestPoint(position), HitType, {}, RandomPush(), DamageType::Default,
                  &collider);
  damagable->GetDamage(args);
}

}  // namespace cast
