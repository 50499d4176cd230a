#pragma once

// Which collider a damage record refers to: the one its ray struck, or else the one its custom data names.

#include "world/damage/damage_args.h"

namespace engine {
class Collider;
}

namespace world {

// Custom data of a record that knows the collider it struck, as a monster's blow does.
class IColliderSource : public engine::Interface {
 public:
  virtual engine::Ref<engine::Collider> Collider() const = 0;
};

// The ray's collider while it lives, else the custom data when it is a collider or names one; else none.
engine::Ref<engine::Collider> GetCollider(const DamageArgs& args);

}  // namespace world
