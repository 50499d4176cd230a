/*
 * Resolves a hit's collider from the ray, then from two casts of the custom data; callers must be
 * ready for an empty Ref.
 */
#include "world/damage/damage_queries.h"

#include "engine/physics/collider.h"

namespace world {

engine::Ref<engine::Collider> GetCollider(const DamageArgs& args) {
  if (args.RaycastHit.Collider) return args.RaycastHit.Collider;
  if (const engine::Ref<engine::Collider> collider = args.CustomData.As<engine::Collider>()) return collider;
  if (const engine::Ref<IColliderSource> source = args.CustomData.As<IColliderSource>()) return source->Collider();
  return {};
}

}  // namespace world
