/*
 * Moves props into and out of a puppet's hand. PhysicsStep compares the prop asked for with the
 * one held and calls Release, then Take, which keep _active, the joint and the prop's _holder in
 * step. The prop's callbacks run only after that state has changed.
 */
#include "engine/ragdoll/prop_slot.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"

namespace engine {

REGISTER_TYPE(PuppetProp);
REGISTER_TYPE(PropSlot);

Ref<Rigidbody> PuppetProp::Body() const { return Self().Get<Rigidbody>(); }

void PuppetProp::Describe(Fields& fields) {
  fields("meshRoot", _meshRoot);
  fields("grip", _grip);
}

void PropSlot::PhysicsStep() {
  // Letting go comes first, so a swap finishes within one step. A prop that still has a holder is
  // not taken; the request waits.
  if (_active && _active != _requested) Release();
  if (!_active && _requested && _puppet && !_requested->_holder) Take(*_requested);
}

void PropSlot::DisableStep() {
  if (_active) Release();
}

void PropSlot::Take(PuppetProp& prop) {
  const Ref<Rigidbody> hand = Self().GetInParents<Rigidbody>();
  const Ref<Rigidbody> body = prop.Body();
  if (!hand || !body) return;
  // Put the grip where the slot is, then fix the two as they stand.
  const Quat turn = Self().Rotation() * Inverse(prop.Grip().Rotation());
  // With no turn needed, a grip 0.2 to the right of the prop's origin puts that origin 0.2 to the
  // left of the slot.
  const Vec3 offset = prop.Grip().Position() - prop.Self().Position();
  prop.Self().SetPositionAndRotation(Self().Position() - turn * offset, turn * prop.Self().Rotation());
  body->SetVelocity(hand->Velocity());
  body->SetAngularVelocity(hand->AngularVelocity());
  body->SetUseGravity(false);
  IgnoreHolder(prop, true);
  _joint = prop.Self().Add<FixedJoint>();
  _joint->SetConnectedBody(hand);
  _active = &prop;
  prop._holder = _puppet;
  prop.PickedUp(*_puppet, _index);
}

void PropSlot::Release() {
  PuppetProp& prop = *_active;
  _active = {};
  if (_joint) {
    _joint->SetEnabled(false);
    _joint->Self().Remove(*_joint);
  }
  _joint = {};
  if (const Ref<Rigidbody> body = prop.Body()) body->SetUseGravity(true);
  IgnoreHolder(prop, false);
  prop._holder = {};
  // In a swap the request already names the next prop and must survive; only a request for this
  // prop is cleared, as on disabling.
  if (_requested.Get() == &prop) _requested = {};
  if (_puppet) prop.Dropped(*_puppet, _index);
  _dropped.Emit(prop);
}

void PropSlot::IgnoreHolder(PuppetProp& prop, bool ignore) {
  if (!_puppet) return;
  const std::vector<Ref<Collider>> own = prop.Self().GetAllInChildren<Collider>();
  for (const Ref<Collider>& limb : _puppet->Self().GetAllInChildren<Collider>()) {
    for (const Ref<Collider>& part : own) IgnoreCollision(*part, *limb, ignore);
  }
}

}  // namespace engine
