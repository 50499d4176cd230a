/*
 * Turns a bone by part of the shortest rotation from its aiming axis to the target. Enabling
 * subscribes Solve to the inverse kinematics phase, and each run starts from the rotation the bone
 * has by then.
 */
#include "engine/animation/aim_ik.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(AimIK);

void AimIK::Describe(Fields& fields) {
  REQUIRED_FIELD(_bone);
  FIELD(_target);
  FIELD(_axis);
  FIELD(_maxAngle);
  FIELD(_weight);
  fields.Check(_weight >= 0 && _weight <= 1, "the weight lies in 0..1");
  fields.Check(LengthSquared(_axis) > kEpsilon, "the aiming axis has a direction");
  fields.Check(_maxAngle >= 0 && _maxAngle <= 180, "the greatest turn lies in 0..180 degrees");
  _axis = Normalized(_axis);
}

void AimIK::EnableStep() {
  _solving = OnPhase(Phase::InverseKinematics).Subscribe(*this, [this] { Solve(); });
}

void AimIK::Solve() {
  if (_weight <= 0 || !_target) return;
  SceneObject& bone = *_bone;
  const Vec3 aim = Normalized(_target->Position() - bone.Position());
  if (aim == Vec3()) return;
  const Vec3 along = bone.Rotation() * _axis;
  const float angle = Angle(along, aim);
  // Already aimed; this also keeps the division below away from zero.
  if (angle < kEpsilon) return;
  // The whole turn, cut back to the greatest allowed and then to the weight's share.
  const float share = std::min(1.0f, _maxAngle / angle) * _weight;
  // With 90 degrees to go, a limit of 45 and a weight of 0.5, the share is 0.25 and the bone turns
  // 22.5 degrees.
  const Quat turn = Slerp(Quat(), FromToRotation(along, aim), share);
  bone.SetRotation(Normalized(turn * bone.Rotation()));
}

}  // namespace engine
