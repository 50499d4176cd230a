/*
 * Solves a two-bone chain directly with the law of cosines. In each inverse-kinematics phase the
 * signal goes out before the solve, so a listener can still change the target or weight for that
 * same frame. The solve measures the animated pose in world space, places the joint and tip, turns
 * the upper bone before the lower, and then blends.
 */
#include "engine/animation/two_bone_ik.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Keeps the chain a hair short of straight and of folded, where the bend's direction is lost.
constexpr float kSlack = 1e-6f;

void TurnWorld(SceneObject& bone, Quat turn) { bone.SetRotation(Normalized(turn * bone.Rotation())); }

}  // namespace

REGISTER_TYPE(TwoBoneIK);

void TwoBoneIK::Describe(Fields& fields) {
  REQUIRED_FIELD(_upper);
  REQUIRED_FIELD(_lower);
  REQUIRED_FIELD(_end);
  FIELD(_target);
  FIELD(_hint);
  FIELD(_targetPoint);
  FIELD(_weight);
  FIELD(_matchRotation);
  fields.Check(_weight >= 0 && _weight <= 1, "the weight lies in 0..1");
  fields.Check(_lower->Parent() == _upper && _end->Parent() == _lower,
               "the lower bone must be a child of the upper, and the end a child of the lower");
}

void TwoBoneIK::EnableStep() {
  _solving = OnPhase(Phase::InverseKinematics).Subscribe(*this, [this] {
    _beforeSolve.Emit();
    Solve();
  });
}

void TwoBoneIK::Solve() {
  if (_weight <= 0) return;
  SceneObject &upper = *_upper, &lower = *_lower, &end = *_end;
  const Quat upperAnimated = upper.LocalRotation(), lowerAnimated = lower.LocalRotation();
  const Quat endAnimated = end.Rotation();

  const Vec3 a = upper.Position(), b = lower.Position(), c = end.Position();
  const float upperLength = Distance(a, b), lowerLength = Distance(b, c);
  // A bone of no length has no direction to turn, and the cosine below divides by the upper
  // length.
  if (upperLength < kEpsilon || lowerLength < kEpsilon) return;
  const Vec3 target = TargetPosition();
  Vec3 toTarget = Normalized(target - a);
  // With the target on the chain's root, the chain keeps pointing where its end points now.
  if (toTarget == Vec3()) toTarget = Normalized(c - a);
  if (toTarget == Vec3()) return;

  // The plane of the bend: toward the hint, else the side the joint stands out to now, else any side.
  Vec3 bend = _hint ? Normalized(ProjectOnPlane(_hint->Position() - a, toTarget)) : Vec3();
  if (bend == Vec3()) bend = Normalized(ProjectOnPlane(ProjectOnPlane(b - a, Normalized(c - a)), toTarget));
  if (bend == Vec3()) bend = Perpendicular(toTarget);

  // Lengths 3 and 2 reach from just over 1 to just under 5, so a target 10 away is treated as
  // almost 5.
  const float reach =
      Clamp(Distance(a, target), std::abs(upperLength - lowerLength) + kSlack, upperLength + lowerLength - kSlack);
  // Lengths 3 and 4 with a reach of 5 give (9 + 25 - 16) / 30 = 0.6: the joint lies 1.8 along the
  // line and 2.4 out to the side.
  const float cosine =
      Clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2 * upperLength * reach), -1, 1);
  const Vec3 joint = a + upperLength * (cosine * toTarget + std::sqrt(1 - cosine * cosine) * bend);
  const Vec3 tip = a + reach * toTarget;

  TurnWorld(upper, FromToRotation(b - a, joint - a));
  // Turning the upper bone has moved both others, so their positions are read again instead of
  // using b and c.
  TurnWorld(lower, FromToRotation(end.Position() - lower.Position(), tip - lower.Position()));
  if (_weight < 1) {
    const Quat upperSolved = upper.LocalRotation(), lowerSolved = lower.LocalRotation();
    upper.SetLocalRotation(Slerp(upperAnimated, upperSolved, _weight));
    lower.SetLocalRotation(Slerp(lowerAnimated, lowerSolved, _weight));
  }
  // The blend starts from the end's world rotation taken before the bones turned. A target given
  // as a point has no rotation to match.
  if (_matchRotation && _target) end.SetRotation(Slerp(endAnimated, _target->Rotation(), _weight));
}

}  // namespace engine
