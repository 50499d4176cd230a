/*
 * Carries out the common menu entries. Most actions call Toggle first and then apply the state
 * that IsActive reports, so the order within Do matters; the character's turn and the deletion
 * leave the state alone. Follow actions also share Current, through which a newly pressed one
 * switches off the one before it.
 */
#include "sandbox/selection/selectable_actions.h"

#include "characters/character.h"
#include "characters/props/custom_prop.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/camera/camera_controller.h"
#include "world/drag/abstract_draggable.h"

namespace sandbox {

REGISTER_TYPE(RotateAction);
REGISTER_TYPE(FlipAction);
REGISTER_TYPE(CharacterRotateAction);
REGISTER_TYPE(FollowAction);
REGISTER_TYPE(FreezeAction);
REGISTER_TYPE(CharacterFreezeAction);
REGISTER_TYPE(WeaponPropFreeze);
REGISTER_TYPE(DeleteAction);

Ref<FollowAction> FollowAction::Current;

namespace {

// The turn is multiplied on the right, so it is about the object's own up axis, even when the
// object is tilted. A second press brings it back to its first facing.
void HalfTurn(SceneObject& transform) { transform.SetRotation(transform.Rotation() * AngleAxis(-180, kUp)); }

}  // namespace

void RotateAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Transform);
}

void RotateAction::Do() {
  Toggle();
  HalfTurn(*Transform);
  if (const Ref<world::IRotateActionAcceptor> acceptor = Transform->Get<world::IRotateActionAcceptor>())
    acceptor->AcceptRotate(false);
}

void FlipAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Transform);
  FIELD(MultiDrag);
}

void FlipAction::Do() {
  Toggle();
  HalfTurn(*Transform);
  // The draggable is optional: without one the object has still turned and the state has changed,
  // and only the flag is left out.
  if (!MultiDrag) {
    LogWarning("Multi drag missing");
    return;
  }
  MultiDrag->IsFlipped = !MultiDrag->IsFlipped;
}

void CharacterRotateAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Transform);
  REQUIRED_FIELD(PointRotateAround);
}

void CharacterRotateAction::Do() {
  const Quat turn = AngleAxis(-180, kUp);
  const Vec3 pivot = PointRotateAround->Position();
  // The offset from the pivot is turned and added back: with the pivot at x = 2 and the character
  // at x = 3, the offset 1 becomes -1 and the character lands at x = 1. The turn is multiplied on
  // the left, which makes it about the world's axis.
  Transform->SetPositionAndRotation(pivot + turn * (Transform->Position() - pivot), turn * Transform->Rotation());
}

void FollowAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(FollowTarget);
}

void FollowAction::Inject(Scope& scope) {
  IsInjected = true;
  _cameraController = scope.Find<CameraController>();
  if (!_cameraController) return;
  // This switches on every injected follow action when the camera stops being free, not just the
  // one that is followed; OnShow corrects the others as their menu opens.
  _cameraController->IsControllable().Subscribe(Disposable, [this](bool free) { SetActive(!free); });
}

void FollowAction::OnShow() {
  if (Current && Current.Get() != this) SetActive(false);
}

void FollowAction::Do() {
  Toggle();
  if (_cameraController) {
    if (IsActive().Value()) {
      _cameraController->SetTarget(FollowTarget);
    } else {
      _cameraController->SetDefaultTarget();
    }
  }
  // Only the state of the earlier action is changed. Calling its Do would also send the camera
  // back to its default target.
  if (Current && Current.Get() != this) Current->SetActive(false);
  // Set even when this press turned following off, so it tells which action was pressed last, not
  // what the camera follows now.
  Current = this;
}

void FreezeAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  FIELD(Rigidbodies);
}

void FreezeAction::Do() {
  Toggle();
  // Read after the toggle, so it is the new state, and every body gets the same value.
  const bool frozen = IsActive().Value();
  for (const Ref<Rigidbody>& body : Rigidbodies) {
    body->SetKinematic(frozen);
    if (const Ref<IFreezeAcceptor> acceptor = body->Self().Get<IFreezeAcceptor>()) acceptor->Freeze(frozen);
  }
}

void CharacterFreezeAction::Describe(Fields& fields) {
  FreezeAction::Describe(fields);
  REQUIRED_FIELD(character);
}

void CharacterFreezeAction::Do() {
  // Must come first: it toggles the state that the character is then given.
  FreezeAction::Do();
  character->OnFreeze(IsActive().Value());
}

void WeaponPropFreeze::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(prop);
}

void WeaponPropFreeze::Do() {
  Toggle();
  // A prop may have no body at this moment; the state still changes, but nothing is frozen.
  if (const Ref<Rigidbody> body = prop->Body()) body->SetKinematic(IsActive().Value());
}

void DeleteAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Go);
}

void DeleteAction::Do() { Go->Destroy(); }

}  // namespace sandbox
