/*
 * Deals its blast damage through a record typed Elemental, which BlastRecord builds for the
 * collider.
 */
#include "combat/weapons/molotov.h"

#include "engine/content/fields.h"

namespace cast {

REGISTER_TYPE(Molotov);

void Molotov::DoDamage(Vec3 normal, IDamagable& damagable, engine::Collider& col) {
  DamageArgs args = BlastRecord(normal, col, world::HitType::Elemental);
  damagable.GetDamage(args);
}

}  // namespace cast
