#include "sandbox/objects/sandbox_door.h"

#include "engine/content/fields.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "world/drag/abstract_draggable.h"

namespace sandbox {

REGISTER_TYPE(SandBoxDoor);

void SandBoxDoor::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  REQUIRED_FIELD(_door);
  REQUIRED_FIELD(_base);
  REQUIRED_FIELD(_joint);
}

void SandBoxDoor::StartStep() {
  if (!_draggable) return;
  _draggable->OnBegin().Subscribe(*this, [this] { LiftOff(); });
  _draggable->OnRelease().Subscribe(*this, [this] { HangUp(); });
}

bool SandBoxDoor::IsHung() const { return !_lifted; }

// A body held still under a moving one fights it, so the panel is held by its hinge, set fast where it stands.
void SandBoxDoor::LiftOff() {
  if (_lifted || !_joint) return;
  _lifted = true;
  _swing = _joint->Limits();
  const float angle = _joint->Angle();
  _joint->SetLimits(HingeLimits{angle, angle});
}

void SandBoxDoor::HangUp() {
  if (!_lifted || !_joint) return;
  _lifted = false;
  _joint->SetLimits(_swing);
}

}  // namespace sandbox
