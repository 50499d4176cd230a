#pragma once

// What the sandbox's hints ask of a ground unit, beside its AI switch (IAiSwitch), without knowing the units.

#include "engine/core/object.h"

namespace world {

class IGroundUnit : public engine::Interface {
 public:
  virtual bool IsHeadAlive() const = 0;
  // A parasite rides a host and is never hinted as idle.
  virtual bool IsParasite() const = 0;
};

}  // namespace world
