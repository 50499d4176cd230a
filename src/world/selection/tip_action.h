#pragma once

// An action whose button a first-use hint may point at; the missile's explode action says so in its data.

#include "engine/core/object.h"

namespace world {

class ITipAction : public engine::Interface {
 public:
  virtual bool IsTip() const = 0;
};

}  // namespace world
