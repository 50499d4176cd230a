#pragma once

#include "engine/core/names.h"
#include "engine/core/object.h"

namespace world {

// The kind of a stun: a screen flash stuns with Screen, sound waves and the modes with Default.
enum class StunType { Screen = 1, Sound = 2, Default = 4 };
FLAG_OPERATORS(StunType)

// Characters, their parts, units and the actors of the modes. An implementer may ignore kinds it is immune to.
class IStunable : public engine::Interface {
 public:
  virtual bool IsStunned() const = 0;
  // For `power` seconds of game time.
  virtual void Stun(float power, StunType type) = 0;
};

}  // namespace world
