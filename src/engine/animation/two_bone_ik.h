#pragma once

#include "engine/animation/rig.h"

namespace engine {

// Bends a chain of two bones (upper, lower, end: a shoulder, elbow and hand, or a hip, knee and foot) so that the
// end reaches a target, in Phase::InverseKinematics, over whatever the animation posed this frame:
//   "TwoBoneIK": {"_upper": "UpperArm", "_lower": "LowerArm", "_end": "Hand", "_target": "Aim", "_hint": "Elbow",
//                 "_weight": 1, "_matchRotation": false}
// The joint bends toward the hint (without one, the way it is already bent). A target out of reach straightens the
// chain toward it; one too close folds it as far as the bones allow. `_weight` blends from the animated pose.
class TwoBoneIK : public Rig {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override { _solving.Cancel(); }

  // A world point; it takes the place of the target object.
  void SetTarget(Vec3 point) {
    _targetPoint = point;
    _target = {};
  }
  void SetTarget(Ref<SceneObject> target) { _target = std::move(target); }
  Vec3 TargetPosition() const { return _target ? _target->Position() : _targetPoint; }
  void SetHint(Ref<SceneObject> hint) { _hint = std::move(hint); }

  // Fires just before each solve, for code that sets the target or the weight from this frame's pose.
  const Signal<>& Solving() const { return _beforeSolve; }

  // Poses the chain now. The frame does it in Phase::InverseKinematics.
  void Solve();

 private:
  Ref<SceneObject> _upper;
  Ref<SceneObject> _lower;
  Ref<SceneObject> _end;
  Ref<SceneObject> _target;
  Ref<SceneObject> _hint;
  Vec3 _targetPoint;
  bool _matchRotation = false;
  Signal<> _beforeSolve;
  ActivityHandle _solving;
};

}  // namespace engine
