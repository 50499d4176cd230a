/*
 * Remembers which puppet slot took the prop, so that Drop can later clear that slot's request; it
 * leaves the slot itself to let go.
 */
#include "characters/props/custom_prop.h"

#include "combat/weapons/range_weapon.h"
#include "engine/content/fields.h"
#include "engine/ragdoll/puppet.h"
#include "world/drag/drag_behaviours.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CustomProp);

void CustomProp::Describe(Fields& fields) {
  PuppetProp::Describe(fields);
  FIELD(_dragMultiTouch);
  FIELD(_additionalRotation);
  fields("Origin", _origin);
}

void CustomProp::StartStep() {
  if (!RangeWeapon) RangeWeapon = Self().Get<cast::RangeWeapon>();
}

void CustomProp::PickedUp(Puppet& puppet, int slot) {
  if (const Ref<SceneObject> mesh = MeshRoot()) mesh->SetLocalRotation(Euler(_additionalRotation));
  _lastPuppet = &puppet;
  _index = slot;
}

void CustomProp::Dropped(Puppet&, int) {
  if (_dragMultiTouch) _dragMultiTouch->SetRb(Body());
  const Vec3 angles = EulerAngles(Self().Rotation());
  // The pitch is kept and the other two angles are fixed: (20, 45, 10) becomes (20, 90, 0).
  Self().SetRotation(Euler(angles.x, 90, 0));
  if (const Ref<SceneObject> mesh = MeshRoot()) mesh->SetLocalRotation({});
}

void CustomProp::Drop() {
  // The puppet must be tested too: _index starts at 0, which looks like a real slot before the
  // first pick-up.
  if (!_lastPuppet || _index >= static_cast<int>(_lastPuppet->PropSlots().size())) return;
  _lastPuppet->PropSlots()[_index]->SetRequestedProp({});
}

}  // namespace cast
