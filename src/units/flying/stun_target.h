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
  // `healthOwner` is the component that holds `health`: the record reads as no target once it is gone.
  BTreeStunTarget(engine::Ref<engine::SceneObject> transform, engine::Ref<engine::SceneObject> sceneObject,
                  engine::Ref<engine::Object> healthOwner, const world::IHealth* health,
                  engine::Ref<world::IStunable> stunnable, engine::Vec3 offset = {})
      : Transform(transform),
        SceneObject(sceneObject),
        Stunnable(stunnable),
        Offset(offset),
        _healthOwner(healthOwner),
        _health(health) {}

  // The health while its owner lives, else null.
  const world::IHealth* Health() const { return _healthOwner ? _health : nullptr; }
  // Both objects still there and the health not dead.
  bool IsActive() const;
  bool IsStunned() const;

  engine::Ref<engine::SceneObject> Transform;
  engine::Ref<engine::SceneObject> SceneObject;
  engine::Ref<world::IStunable> Stunnable;
  engine::Vec3 Offset{0};

 private:
  engine::Ref<engine::Object> _healthOwner;
  const world::IHealth* _health = nullptr;
};

}  // namespace cast
