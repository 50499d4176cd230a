#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace world {

// Something that stands for a character when it is hit: a body part, or a character's extra hit volume. Dealers
// that reach several parts in one shot or blast remember the id, so each character is hurt once.
class ICharProvider : public engine::Interface {
 public:
  // Never 0 for a character that has been set up; 0 is what a fresh ray remembers.
  virtual uint32_t CharacterId() const = 0;
};

}  // namespace world
