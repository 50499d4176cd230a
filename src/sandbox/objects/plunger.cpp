/*
 * Makes the plunger's head hold on to what it struck and tells a receiving unit when the hold
 * begins and ends. SnapToDefault stores the receiver in _lastSnap, and OnDetach or DestroyStep,
 * whichever comes first, empties it and calls UnSnap. The plunger itself only hands its audio
 * service to the head at start.
 */
#include "sandbox/objects/plunger.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "units/ground/snapable.h"
#include "world/drag/rotate_multi_drag.h"

namespace sandbox {

REGISTER_TYPE(PlungerSnap);
REGISTER_TYPE(Plunger);

namespace {

constexpr AnimatorId kPumping{"Pumping"};
constexpr AnimatorId kEmpty{"_empty"};

}  // namespace

void PlungerSnap::Describe(Fields& fields) {
  Snap::Describe(fields);
  REQUIRED_FIELD(_animator);
}

void PlungerSnap::SnapToDefault(const Collision& col) {
  // A dragged thing's own colliders would shove the head off it while it is carried about.
  if (const Ref<world::RotateMultiDrag> drag = col.OtherBody->Self().Get<world::RotateMultiDrag>()) {
    for (const Ref<Collider>& collider : drag->Colliders()) {
      if (collider) IgnoreWith(*collider);
    }
  }
  // Kinematic from here on, so physics no longer moves the head and it follows its new parent.
  _rigidbody->SetKinematic(true);
  Self().SetParent(&col.Other->Self());
  // Read after the parenting, so the depth is in the struck collider's space. Only x and y come
  // from kSeat: a local position of (0.4, 0.1, 0.3) becomes (-0.15, 0.53, 0.3).
  const float depth = Self().LocalPosition().z;
  Self().SetLocalPose({{kSeat.x, kSeat.y, depth}, Quat{1, 0, 0, 0}, Self().LocalScale()});
  if (_animator) _animator->Play(kPumping);
  // The receiver is looked for on the body's object, and on the collider's own when there is no
  // body.
  SceneObject& struck = col.OtherBody ? col.OtherBody->Self() : col.Other->Self();
  if (const Ref<cast::ISnapable> receiver = struck.Get<cast::ISnapable>()) {
    _lastSnap = receiver;
    receiver->Snap();
  }
}

void PlungerSnap::OnDetach() {
  if (_animator) _animator->Play(kEmpty);
  // Emptied before the call, so a later DestroyStep finds nothing and UnSnap is sent once for each
  // Snap.
  const Ref<cast::ISnapable> receiver = std::exchange(_lastSnap, {});
  if (receiver) receiver->UnSnap();
}

// A plunger deleted while it holds lets its unit go, as pulling it off would.
void PlungerSnap::DestroyStep() {
  const Ref<cast::ISnapable> receiver = std::exchange(_lastSnap, {});
  if (receiver) receiver->UnSnap();
}

void Plunger::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  REQUIRED_FIELD(_plungerSnap);
}

void Plunger::StartStep() { _plungerSnap->Init(_audioService); }

}  // namespace sandbox
