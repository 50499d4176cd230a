/*
 * Moves objects after a target without parenting them to it. A follower takes its offsets in
 * SetFollow and applies them every frame, while a constraint adds its content offset every physics
 * step. Losing the target leaves a follower where it stands but destroys a constrained object.
 */
#include "world/props/followers.h"

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace world {

REGISTER_TYPE(Follower);
REGISTER_TYPE(FixedConstraint);

Vec3 WarpZone::GetWarpPoint() { return {engine::Random().Range(-40.0f, 40.0f), 17, 0}; }

void Follower::Describe(engine::Fields& fields) {
  FIELD(follow);
  FIELD(followPosition);
  FIELD(positionSmoothing);
  FIELD(followRotation);
  FIELD(rotationSmoothing);
}

void Follower::SetFollow(Ref<SceneObject> target) {
  follow = target;
  Self().SetParent(nullptr, engine::Keep::WorldPose);
  if (!follow) return;
  // Target minus self, so FrameStep subtracts it: a target at x 5 and self at 2 give 3, and a
  // target moved to 9 wants self at 6.
  offsetPosition = follow->Position() - Self().Position();
  offsetRotation = engine::Euler(engine::EulerAngles(follow->Rotation()) - engine::EulerAngles(Self().Rotation()));
}

void Follower::FrameStep() {
  if (!follow) return;
  const float delta = engine::Time().Delta();
  if (followPosition) {
    const Vec3 wanted = follow->Position() - offsetPosition;
    Self().SetPosition(positionSmoothing == -1
                           ? wanted
                           : engine::Lerp(Self().Position(), wanted, engine::Clamp01(delta * positionSmoothing)));
  }
  if (followRotation) {
    const Quat wanted = engine::Euler(engine::EulerAngles(follow->Rotation()) - engine::EulerAngles(offsetRotation));
    Self().SetRotation(rotationSmoothing == -1
                           ? wanted
                           : engine::Slerp(Self().Rotation(), wanted, engine::Clamp01(delta * rotationSmoothing)));
  }
}

void FixedConstraint::Describe(engine::Fields& fields) {
  FIELD(_target);
  FIELD(_offset);
}

void FixedConstraint::StartStep() { Self().SetParent(nullptr, engine::Keep::WorldPose); }

void FixedConstraint::PhysicsStep() {
  if (!_target) return Self().Destroy();
  Self().SetPosition(_target->Position() + _offset);
}

}  // namespace world
