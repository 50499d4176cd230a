#pragma once

// Small things several parts share: the landing point of a unit that warps out of trouble, and objects that follow
// another.

#include "engine/scene/component.h"

namespace world {

using engine::Quat;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace WarpZone {
// High above a random point of the yard, x from -40 to 40.
Vec3 GetWarpPoint();
}  // namespace WarpZone

// Keeps the pose it had toward its target when it started, jumping there or easing by the smoothings (-1 jumps).
class Follower final : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void StartStep() override { SetFollow(follow); }
  void FrameStep() override;
  // Leaves its parent, keeping its world pose, and takes the offsets from where both stand now.
  void SetFollow(Ref<SceneObject> target);

  Ref<SceneObject> follow;
  bool followPosition = true;
  float positionSmoothing = -1;
  bool followRotation = true;
  float rotationSmoothing = -1;
  Vec3 offsetPosition{0};
  Quat offsetRotation{1, 0, 0, 0};
};

// Stays at its target plus an offset every physics step, and goes once the target has gone.
class FixedConstraint final : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void StartStep() override;
  void PhysicsStep() override;

 private:
  Ref<SceneObject> _target;
  Vec3 _offset{0};
};

}  // namespace world
