#pragma once

// A door in its frame. The panel swings on a hinge to the frame; while the door is dragged the panel is held fast
// and rides along still, and when it is let go it swings on the frame again. Nothing hurts it.

#include <optional>

#include "engine/physics/joint.h"
#include "world/objects/abstract_object.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace sandbox {

using namespace engine;

class SandBoxDoor final : public world::AbstractObject {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

  void GetDamage(world::DamageArgs&) override {}
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  // False while it is dragged.
  bool IsHung() const;

 private:
  void LiftOff();
  void HangUp();

  Ref<Rigidbody> _door;
  Ref<Rigidbody> _base;
  Ref<HingeJoint> _joint;
  std::optional<HingeLimits> _swing;
  bool _lifted = false;
};

}  // namespace sandbox
