#pragma once

// What a plunger sticks to on a unit: the unit itself, or an extra collider of it that passes the snap on.

#include "engine/scene/component.h"

namespace cast {

class Gubba;

class ISnapable : public engine::Interface {
 public:
  // A plunger stuck, and came off again.
  virtual void Snap() = 0;
  virtual void UnSnap() = 0;
};

// On an extra collider of a unit, so that a plunger that lands there reaches the unit.
class ZorbinPlungerTarget final : public engine::Component, public ISnapable {
 public:
  void Describe(engine::Fields& fields) override;
  void Snap() override;
  void UnSnap() override;

 private:
  engine::Ref<Gubba> _zorbin;
};

}  // namespace cast
