#pragma once

#include "engine/animation/rig.h"

namespace engine {

// Turns one bone (a head, a turret) so that its aiming axis points at a target, in Phase::InverseKinematics, over
// whatever the animation posed this frame:
//   "AimIK": {"_bone": "Head", "_target": "LookAt", "_axis": [0, 0, 1], "_maxAngle": 70, "_weight": 1}
// `_axis` is the bone's own axis that aims. The turn is the shortest one, held to `_maxAngle` degrees from the
// animated pose, and `_weight` blends it in. A target on the bone itself, or a missing target, leaves the pose alone.
class AimIK : public Rig {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override { _solving.Cancel(); }

  void SetTarget(Ref<SceneObject> target) { _target = std::move(target); }
  Ref<SceneObject> Target() const { return _target; }

  // Poses the bone now. The frame does it in Phase::InverseKinematics.
  void Solve();

 private:
  Ref<SceneObject> _bone;
  Ref<SceneObject> _target;
  Vec3 _axis{0, 0, 1};
  float _maxAngle = 180;
  ActivityHandle _solving;
};

}  // namespace engine
