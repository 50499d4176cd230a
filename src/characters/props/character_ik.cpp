/*
 * Each frame it works out where a held prop should point and bends the animated arm and hand to
 * suit. Two fades drive it: `_weight` for an aim, moved by the tweens, and `_carry` for a raised
 * gun, moved in BeforeSolve. BeforeSolve hands the weight and target to the arm solver, and
 * TurnProp then turns the solved hand, so it must run after the arm and before the puppet reads
 * the pose. AimError and IsSettled measure the physical muzzle against the same target, which
 * tells a caller when a shot will go where it is aimed.
 */
#include "characters/props/character_ik.h"

#include "characters/character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/content/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/world.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CharacterIK);

namespace {

const AnimatorId kAim{"Aim"};
const AnimatorId kCarry{"Carry"};

// From `from` toward `to` by `t`, turning the direction and blending the length.
Vec3 SlerpVector(Vec3 from, Vec3 to, float t) {
  const float length = Lerp(Length(from), Length(to), t);
  // A zero `from` has no direction to turn, so the result takes the direction of `to` at once and
  // only the length is blended.
  if (Length(from) <= kEpsilon) return Normalized(to) * length;
  // From (2, 0, 0) to (0, 4, 0) at 0.5 the direction turns 45 degrees and the length becomes 3,
  // giving about (2.12, 2.12, 0).
  const Quat turn = Slerp(Quat(), FromToRotation(Normalized(from), Normalized(to)), t);
  return turn * Normalized(from) * length;
}

}  // namespace

void CharacterIK::Describe(Fields& fields) {
  REQUIRED_FIELD(_character);
  REQUIRED_FIELD(_prop);
  REQUIRED_FIELD(_ikTarget);
  REQUIRED_FIELD(_avatarIKGoal);
  FIELD(_weight);
  FIELD(_carryPoint);
}

void CharacterIK::StartStep() {
  // The solver calls this just before it solves, so it works with this frame's weight and target.
  _avatarIKGoal->Solving().Subscribe(_solving, [this] { BeforeSolve(); });
  // After the arm is solved and before the puppet reads the pose.
  OnPhase(Phase::InverseKinematics).Subscribe(_solving, [this] { TurnProp(); });
}

void CharacterIK::DisableStep() { _solving.EndActivities(); }

Vec3 CharacterIK::AimPoint() const {
  const Vec3 aim = _ikTarget->Position();
  const Vec3 finger(aim.x, aim.y, 0);
  if (!_carryPoint || _weight >= 1) return finger;
  // An aim fades in by turning about the carry's height above the feet, so one behind the holder swings over rather
  // than through the body.
  const Vec3 carry = _carryPoint->Position();
  // With the pivot at (0, 1.2), the carry at (0.5, 1.2) and the finger at (0, 3.2), a weight of
  // 0.5 gives a reach of 1.25 at 45 degrees, which is about (0.88, 2.08).
  const Vec3 pivot(Self().Position().x, carry.y, 0);
  return pivot + SlerpVector(Vec3(carry.x, carry.y, 0) - pivot, finger - pivot, _weight);
}

bool CharacterIK::Carries() const {
  const CustomCharacterController& locomotion = _character->Locomotion();
  const Ref<CustomProp> prop = _character->PropHandler().Prop();
  return _carryPoint && prop && prop->RangeWeapon && !locomotion.IsDancing() && !locomotion.IsStunned();
}

void CharacterIK::BeforeSolve() {
  const bool holding = _character->PropHandler().IsPickedUp();
  // Any dip below full weight, or an empty hand, starts the count again from 0.
  _fullFor = holding && _weight >= 1 ? _fullFor + Time().Delta() : 0;
  // A full fade takes kFade seconds whatever the frame rate: a step of 0.03 s moves it by 0.1.
  _carry = MoveTowards(_carry, holding && Carries() ? 1.0f : 0.0f, Time().Delta() / kFade);
  // While the prop is held up, an animation may take the arm past its limits.
  const bool free = _weight > 0 || (holding && _carry > 0);
  Puppet& rig = _character->RagdollRig();
  // The rig's switch is kept opposite to `free` and is touched only when that changes.
  if (rig.ManualAngularLimits() == free) rig.SetManualAngularLimits(!free);
  _avatarIKGoal->SetWeight(holding ? _weight : 0);
  _avatarIKGoal->SetTarget(AimPoint());
  if (const Ref<Animator> animator = _character->Animator()) {
    animator->SetFloat(kAim, holding ? _weight : 0);
    animator->SetFloat(kCarry, holding ? _carry : 0);
  }
}

void CharacterIK::TurnProp() {
  const CharacterPropHandler& hand = _character->PropHandler();
  const Ref<CustomProp> prop = hand.Prop();
  if (!hand.IsPickedUp() || !prop || !prop->Body()) return;
  // The muzzle as the physical hand holds it, carried over to the animated hand that the physical one follows.
  const Ref<PropSlot> slot =
      _character->RagdollRig().PropSlots().empty() ? Ref<PropSlot>() : _character->RagdollRig().PropSlots()[0];
  if (!slot || !slot->Self().Parent()) return;
  const Pose& held = slot->Self().Parent()->WorldPose();
  const Pose& origin = prop->Origin().WorldPose();
  // Both values are in the physical hand's own frame, so applying them to the animated hand's pose
  // tells where the muzzle would be and point there.
  const Vec3 offset = Inverse(held.Rotation) * (origin.Position - held.Position);
  const Quat turn = Inverse(held.Rotation) * origin.Rotation;
  const Vec3 aim = GetTargetPos();
  // Turning the hand also moves the muzzle, which shifts the line to the aim, so each pass starts
  // from the pose the last one wrote. A partial hold adds up over the passes: leaving the muzzle's
  // shift aside, 0.1 leaves about 35% of the angle after ten, and 0.5 about 0.1%.
  for (int pass = 0; pass < kTurnPasses; ++pass) {
    const Pose& animated = _prop->WorldPose();
    const Vec3 muzzle = animated.Position + animated.Rotation * offset;
    const Vec3 forward = animated.Rotation * turn * kForward;
    const Vec3 to = aim - muzzle;
    const Vec3 direction = Length(to) <= 1e-5f ? Vec3(0) : Normalized(to);
    const Quat step = Slerp(Quat(), FromToRotation(forward, direction), Hold());
    _prop->SetRotation(step * animated.Rotation);
  }
}

Vec3 CharacterIK::GetTargetPos() const {
  const Vec3 target = AimPoint();
  const CharacterPropHandler& hand = _character->PropHandler();
  if (!hand.Prop()) return target;
  const SceneObject& origin = hand.Prop()->Origin();
  const Vec3 toTarget = target - origin.Position();
  const float distance = Length(toTarget);
  // An aim 3 units off is doubled to 6. At 0.4 units the offset turns 0.6 of the way to the
  // muzzle's forward and grows to 0.76, so the direction stays steady when the aim nears the
  // muzzle.
  const Vec3 beyond = distance < 1 ? SlerpVector(toTarget, origin.Forward(), 1 - distance) : toTarget;
  return target + beyond;
}

std::optional<float> CharacterIK::AimError() const {
  const CharacterPropHandler& hand = _character->PropHandler();
  if (_weight <= 0 || !hand.IsPickedUp() || !hand.Prop()) return std::nullopt;
  const SceneObject& muzzle = hand.Prop()->Origin();
  const Vec3 to = GetTargetPos() - muzzle.Position();
  if (Length(to) <= kEpsilon) return std::nullopt;
  // Rounding can push the dot product just past 1, where acos gives no number.
  return Degrees(std::acos(Clamp(glm::dot(Normalized(to), muzzle.Forward()), -1, 1)));
}

bool CharacterIK::IsSettled() const {
  if (_weight < 1) return false;
  const std::optional<float> error = AimError();
  // Without an error to measure, as when the target lies on the muzzle, only the time at full
  // weight can settle the grip.
  return (error && *error <= kOnTarget) || _fullFor >= kLongestSettle;
}

void CharacterIK::SmoothEnable() {
  // The running fade has to end first, or two tweens would write `_weight` at once. The new one
  // starts from the present weight, so a reversed fade does not jump.
  _tweener.Kill();
  _tweener = TweenValue(*this, _weight, 1.0f, kFade, [this](float weight) { _weight = weight; });
}

void CharacterIK::SmoothDisable() {
  _tweener.Kill();
  _tweener = TweenValue(*this, _weight, 0.0f, kFade, [this](float weight) { _weight = weight; });
}

}  // namespace cast
