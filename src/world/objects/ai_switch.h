#pragma once

// What acts by itself and can be told to stop: the enemy units and the monsters carry it beside their root
// component. Their AI starts off unless whatever made them switches it on.

#include "engine/core/object.h"

namespace world {

class IAiSwitch : public engine::Interface {
 public:
  virtual bool IsAiEnabled() const = 0;
  virtual void SetAiEnabled(bool enabled) = 0;
};

}  // namespace world
