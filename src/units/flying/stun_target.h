#pragma once

// What a flying unit hunts: the point it measures to and aims at, the health whose death ends the hunt, the object,
// and how to stun it. The default record is no target.

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

namespace world {
class IHealth;
class IStunable;
}  // namespace world

namespace cast {

struct BTreeStunTarget {
  BTreeStunTarget() = default;
  // The record reads as no target once the health is gone with its owner.
  BTreeStunTarget(engine::Ref<engine::SceneObject> transform, engine::Ref<engine::SceneObject> sceneObject,
                  engine::Ref<const world::IHealth> health, engine::Ref<world::IStunable> stunnable,
                  engine::Vec3 offset = {})
      : Transform(transform), SceneObject(sceneObject), Stunnable(stunnable), Offset(offset), _health(health) {}

  // The health while its owner lives, else null.
  const world::IHealth* Health() const { return _health.Get(); }
  // Both objects still there and the health not dead.
  bool IsActive() const;
  bool IsStunned() const;

  engine::Ref<engine::SceneObject> Transform;
  engine::Ref<engine::SceneObject> SceneObject;
  engine::Ref<world::IStunable> Stunnable;
  engine::Vec3 Offset{0};

 private:
  engine::Ref<const world::IHealth> _health;
};

}  // namespace cast
