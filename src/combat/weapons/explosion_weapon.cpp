/*
 * Turns one weapon into a blast that damages, paints and pushes what lies in range. Explosion
 * collects the colliders around the origin, orders them by distance and passes each to
 * TryDealDamage, then pushes loose bodies and destroys the weapon shortly after. The list of
 * character ids belongs to a single blast and keeps one character's hit volumes from counting
 * twice. A hard enough knock enters by way of the health's death instead of calling Explosion
 * directly.
 */
#include "combat/weapons/explosion_weapon.h"

#include "characters/damage/character_damage_handler.h"
#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/scenery.h"
#include "world/paint/paint_link.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(ExplosionWeapon);

namespace {

// The collider's own object is asked first, then the object of its rigid body, so a child collider
// without a damagable still leads to the one on its body.
Ref<IDamagable> FindDamagable(const Collider& col) {
  if (const Ref<IDamagable> found = col.Self().Get<IDamagable>()) return found;
  const Ref<Rigidbody> body = col.AttachedRigidbody();
  return body ? body->Self().Get<IDamagable>() : Ref<IDamagable>();
}

}  // namespace

void ExplosionWeapon::Describe(Fields& fields) {
  Weapon::Describe(fields);
  fields("targetMask", _targetMask);
  fields("explosionOrigin", _explosionOrigin);
  FIELD(_expRange);
  FIELD(_maxCollisions);
  FIELD(_hitForce);
  FIELD(_paintBlood);
  FIELD(_unpin);
  FIELD(_collideForceToExplode);
  FIELD(_expSource);
  fields("explosionFX", _explosionFX);
  FIELD(_fxLifetime);
  FIELD(_shake);
  fields("ExplosionType", _explosionType);
  fields.Check(_expRange > 0, "a blast's \"_expRange\" must be above 0");
  fields.Check(_maxCollisions > 0, "a blast's \"_maxCollisions\" must be above 0");
}

void ExplosionWeapon::Explosion() {
  if (_isExplode) return;
  // Set before any damage is dealt: a neighbouring explosive set off by this blast may hit this
  // weapon in turn, and that nested call must end at the check above.
  _isExplode = true;
  const Vec3 origin = _explosionOrigin ? _explosionOrigin->Position() : Self().Position();
  // This blast's own lists: a blast it sets off runs inside the loop below with lists of its own.
  std::vector<Ref<engine::Collider>> colliders =
      OverlapSphere(origin, _expRange, {.Layers = _targetMask, .MaxHits = static_cast<size_t>(_maxCollisions)});
  // Nearest first, so a character is reached through the hit volume nearest the blast.
  std::ranges::stable_sort(colliders, std::less{}, [origin](const Ref<engine::Collider>& col) {
    // Squared distance gives the same order without a root. It is measured to the nearest point of
    // the collider, so a large object close by comes before a small one farther off, whatever
    // their centres.
    return LengthSquared(col->ClosestPoint(origin) - origin);
  });
  std::vector<uint32_t> cashedId;
  PlayFx();
  const Vec3 position = Self().Position();
  for (const Ref<engine::Collider>& col : colliders) {
    // An earlier turn of the loop may have removed this collider. The weapon's own is left out.
    if (!col || col == Collider()) continue;
    const Vec3 offset = col->Self().Position() - position;
    // A collider sitting on the weapon has no direction to be pushed along, and gets none.
    const Vec3 normal = Normalized(offset);
    if (TryDealDamage(*col, cashedId, normal)) continue;
    // The damage may have removed it.
    if (!col) continue;
    if (const Ref<Rigidbody> body = col->AttachedRigidbody(); body && !body->IsKinematic()) {
      // The push stays in the x-y plane: with a force of 10, a direction of (0.6, 0, 0.8) gives an
      // impulse of (6, 0, 0).
      body->AddForce({normal.x * _hitForce, normal.y * _hitForce, 0}, ForceMode::Impulse);
    }
  }
  Self().Destroy(0.01f);
}

// True means only that this character's volume was already counted, and the caller then skips the
// push as well. False covers both a damaged target and one that cannot be damaged, so both can
// still be pushed.
bool ExplosionWeapon::TryDealDamage(engine::Collider& col, std::vector<uint32_t>& cashedId, Vec3 normal) {
  const Ref<IDamagable> damagable = FindDamagable(col);
  if (!damagable) return false;
  // Only a character's extra hit volumes count once per character; its body parts each take the blast.
  if (const Ref<CharacterDamageProvider> volume = damagable.As<CharacterDamageProvider>()) {
    const uint32_t id = volume->CharacterId();
    if (std::ranges::find(cashedId, id) != cashedId.end()) return true;
    cashedId.push_back(id);
    if (_paintBlood) Paint(Self().Position(), normal);
  }
  DoDamage(normal, *damagable, col);
  return false;
}

DamageArgs ExplosionWeapon::BlastRecord(Vec3 normal, engine::Collider& col, world::HitType hitType) {
  const Vec3 position = Self().Position();
  // The hit point is the collider's nearest point to the weapon's position, not to a separate
  // explosion origin.
  return DamageArgs(Damage(), this, col.ClosestPoint(position), hitType, {}, normal, world::DamageType::Default, &col);
}

void ExplosionWeapon::DoDamage(Vec3 normal, IDamagable& damagable, engine::Collider& col) {
  DamageArgs args = BlastRecord(normal, col, world::HitType::Explosion);
  damagable.GetDamage(args);
}

void ExplosionWeapon::Paint(Vec3 point, Vec3 normal) {
  if (const Ref<world::PaintLink> paint = Painter()) paint->HandleDecal(point, LookRotation(normal));
}

void ExplosionWeapon::PlayFx() {
  if (_explosionFX) {
    SceneObject& effect = _explosionFX->Self();
    // Detached, since the weapon is destroyed 0.01 s after the blast and would take a child effect
    // with it. The effect then has its own lifetime.
    effect.SetParent({});
    effect.SetActive(true);
    _explosionFX->Play();
    effect.Destroy(_fxLifetime);
  }
  if (_expSource) _expSource->Play();
  if (Camera* camera = SystemOf<Scenery>().MainCamera(); camera && _shake > 0) camera->Shake(_shake);
}

void ExplosionWeapon::CollisionEnter(const engine::Collision& collision) {
  if (!ExplodesOnImpact() || _isExplode) return;
  // The speed must exceed the threshold; a knock of exactly that speed does nothing.
  if (Length(collision.RelativeVelocity) > _collideForceToExplode) Health().Died({});
}

}  // namespace cast
