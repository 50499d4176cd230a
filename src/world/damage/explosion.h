#pragma once

// What a blast tells the things it hits: its size class, its push and how hard it shakes a ragdoll loose. The
// sender of every explosion record answers this; the character's explosion strategy reads it.

#include <cstdint>

#include "engine/core/object.h"

namespace world {

enum class ExplosionType : int32_t { Small = 0, Big = 1 };

class IExplosion : public engine::Interface {
 public:
  virtual world::ExplosionType ExplosionType() const = 0;
  // The impulse (Ns) each body reached is given.
  virtual float HitForce() const = 0;
  // 0 leaves a ragdoll's pinning alone; 1 shakes it free.
  virtual float UnPin() const = 0;
};

}  // namespace world
