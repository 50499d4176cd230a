#include "characters/parts/character_drag.h"

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "characters/props/character_ik.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "combat/weapons/range_weapon.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reactive/message_bus.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "world/drag/drag_behaviours.h"

namespace cast {

using namespace engine;

namespace {

// The puppet goes limp or comes back over this long.
constexpr float kWeightBlend = 0.35f;
// Each pulled step keeps this much of every part's speed, so the body does not swing on.
constexpr float kPullDamping = 0.96f;
// Units across the body that an aim must go before the holder turns round to it.
constexpr float kTurnBeyond = 0.5f;

}  // namespace

CharacterDrag::CharacterDrag(Character& character, Rigidbody& rigidbody, SceneObject& transform)
    : _character(&character), _rigidbody(&rigidbody), _transform(&transform) {}

void CharacterDrag::OnBeginDrag(const world::DragArgs& args) {
  if (_dragIsActive || _character->IsFrozen) return;
  _dragIsActive = true;
  _pointerId = args.PointerId;
  _beginDragPoint = args.InputPos;
  const Vec3 touched = args.RaycastHit.Collider ? args.RaycastHit.Point : _transform->Position();
  _depth = touched.z;
}

void CharacterDrag::OnDrag(const world::DragArgs& args) {
  if (!_dragIsActive || args.PointerId != _pointerId || _character->IsFrozen) return;
  if (!_wasStarted) {
    if (Distance(args.InputPos, _beginDragPoint) > 1 || !_character->PropHandler().IsPickedUp()) Decide(args);
    return;
  }
  if (_isAiming) {
    Aim(args);
  } else {
    Pull(args);
  }
}

void CharacterDrag::OnEndDrag(const world::DragArgs& args) {
  if (!_dragIsActive || args.PointerId != _pointerId || _character->IsFrozen) return;
  // Carried out of the inventory with its colliders off, it may hang into the floor; and its animated copy is still
  // where the carry began, by the cell, so pinned to it the body would be yanked there and dropped. It is lifted
  // clear and rises from where it was let go.
  const bool carriedOut = !_character->CollidersEnabled;
  if (carriedOut) _character->RagdollRig().LiftOutOfGround();
  if (_isAiming) {
    LetGoOfGun();
    if (const Ref<CharacterIK> ik = _character->IK()) ik->SmoothDisable();
  } else if (_wasStarted || carriedOut) {
    _character->SetPuppetState(carriedOut ? RagdollState::GetUp : RagdollState::Puppet);
    _character->SetPuppetWeight(1, 1, true, kWeightBlend);
  }
  _dragIsActive = false;
  _wasStarted = false;
  _isAiming = false;
}

void CharacterDrag::Dispose() { LetGoOfGun(); }

void CharacterDrag::Decide(const world::DragArgs& args) {
  const Vec2 moved = args.InputPos - _beginDragPoint;
  const Vec3 up = _character->Body().Up();
  const Vec2 axis(up.x, up.y);
  const bool holds = _character->PropHandler().IsPickedUp();
  _isAiming = false;
  if (Length(moved) > kEpsilon && Length(axis) > kEpsilon) {
    const float cosine = (moved.x * axis.x + moved.y * axis.y) / (Length(moved) * Length(axis));
    const float degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180 / kPi;
    _isAiming = degrees > kPullCone && holds;
  }
  if (_isAiming) {
    if (const Ref<CharacterIK> ik = _character->IK()) ik->SmoothEnable();
    const Ref<CustomProp> prop = _character->PropHandler().Prop();
    _rangeWeapon = prop ? prop->RangeWeapon : Ref<RangeWeapon>();
  } else {
    _mass = 0;
    for (const Ref<CharacterPart>& part : _character->Parts()) _mass += part->Body()->Mass();
    _mass = std::min(_mass, kMostMass);
    _character->SetPuppetState(RagdollState::Unpinned);
    _character->SetPuppetWeight(0, 0, true, kWeightBlend);
  }
  _wasStarted = true;
}

std::optional<Vec3> CharacterDrag::FingerPoint(const world::DragArgs& args) const {
  if (!args.Camera) return std::nullopt;
  return world::FingerAtDepth(args, _depth);
}

void CharacterDrag::Pull(const world::DragArgs& args) {
  const std::optional<Vec3> target = FingerPoint(args);
  if (!target) return;
  // While the game stands still no step moves the body, and the pull's velocity would fling it once it goes on.
  if (Time().Scale() == 0) {
    _rigidbody->SetVelocity({});
    return;
  }
  const Vec3 at = _rigidbody->Self().Position();
  for (const Ref<CharacterPart>& part : _character->Parts()) {
    Rigidbody& body = *part->Body();
    body.SetVelocity(body.Velocity() * kPullDamping);
    body.SetAngularVelocity(body.AngularVelocity() * kPullDamping);
  }
  // In the plane of the scene, and holding up the part's own weight.
  const Vec3 gravity = SystemOf<PhysicsWorld>().Gravity();
  const Vec3 pull((target->x - at.x) * _mass, (target->y - at.y) * _mass, 0);
  _rigidbody->SetVelocity(pull - gravity * _mass * Time().Delta());
}

void CharacterDrag::Aim(const world::DragArgs& args) {
  const std::optional<Vec3> target = FingerPoint(args);
  if (!target) return;
  FaceTheAim(*target);
  if (const Ref<SceneObject> ikTarget = _character->IKTarget()) ikTarget->SetPosition(*target);
  if (!_rangeWeapon) return;
  const float distance = Distance(_character->Body().Position() + Vec3(0, 1, 0), *target);
  _rangeWeapon->SetFillLine(distance * 0.5f);
  _wantsFire = distance > kFireDistance;
  if (_wantsFire && !_rangeWeapon->IsShooting() && !_waitingForAim) {
    // The trigger waits for the grip to settle, so the first shot goes where the finger points rather than where
    // the gun swung from.
    _waitingForAim = true;
    _waiting.Run([this, pointer = args.PointerId]() -> Task<> {
      co_await Until([this] { return !_isAiming || !_rangeWeapon || IsAimSettled(); });
      _waitingForAim = false;
      if (_isAiming && _wantsFire && _rangeWeapon && !_rangeWeapon->IsShooting()) Fire(pointer);
    });
  } else if (!_wantsFire && _rangeWeapon->IsShooting()) {
    _rangeWeapon->StopShooting();
  }
}

void CharacterDrag::FaceTheAim(Vec3 target) {
  // Aimed behind, the holder turns round to the finger's side, and the gun comes round with the body instead of
  // swinging over the holder's head to point back.
  const float side = target.x - _character->Body().Position().x;
  const Vec3 ahead = _character->TargetRotation * kForward;
  if (std::abs(side) < kTurnBeyond || side * ahead.x >= 0) return;
  const Quat facing = LookRotation(side > 0 ? kRight : -kRight);
  _character->TargetRotation = facing;
  _character->Body().SetRotation(facing);
}

bool CharacterDrag::IsAimSettled() const {
  const Ref<CharacterIK> ik = _character ? _character->IK() : nullptr;
  return !ik || ik->IsSettled();
}

void CharacterDrag::Fire(int pointerId) {
  _rangeWeapon->StartShooting();
  Bus().Publish(world::TipEvent(_transform, {}, false, world::DragType::End, world::DragItemType::Aiming, pointerId));
}

void CharacterDrag::LetGoOfGun() {
  _waiting.EndActivities();
  _waitingForAim = false;
  if (!_rangeWeapon) return;
  _rangeWeapon->HideFillLine();
  _rangeWeapon->StopShooting();
  _rangeWeapon = {};
}

}  // namespace cast
