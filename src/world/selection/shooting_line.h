#pragma once

#include "engine/core/object.h"

namespace world {

// The HUD's aim-charge line, as the cast sees it: a gun being aimed shows how far it is charged, 0..1.
class IShootingLineController : public engine::Interface {
 public:
  virtual void Show(float amount) = 0;
  virtual void Hide() = 0;
};

}  // namespace world
