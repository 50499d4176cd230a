/*
 * Pulls a body after one finger and turns it with another. The finger that begins while no drag is
 * active owns the pull; a begin from a different finger starts a turn from the present pose. Turn
 * then compares successive directions between finger and object and feeds the change into
 * _accumulatedAngle, which TurnObject eases towards as a rotation and TurnWeapon chases with
 * angular velocity. Both need a body and a target, which SetUp looks for when the fields leave
 * them out.
 */
#include "world/drag/rotate_multi_drag.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace world {

using namespace engine;

REGISTER_TYPE(RotateMultiDrag);

namespace {

// Degrees from `from` to `to`, counter-clockwise positive; 0 when either is zero.
float SignedAngle2D(Vec2 from, Vec2 to) {
  if (Length(from) <= kEpsilon || Length(to) <= kEpsilon) return 0;
  const float cross = from.x * to.y - from.y * to.x;
  // The result stays within 180 degrees either way, so a step from 179 to -179 counts as 2, not
  // -358.
  return std::atan2(cross, from.x * to.x + from.y * to.y) * 180 / kPi;
}

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

}  // namespace

void RotateMultiDrag::Describe(Fields& fields) {
  FIELD(_rigidbody);
  FIELD(_collider);
  FIELD(_forceAmount);
  FIELD(_rotateSpeed);
  FIELD(_target);
  FIELD(_axis);
  FIELD(_additionalAxis);
  FIELD(_isWeapon);
  FIELD(_blockRotation);
  PhysicPull::CheckForce(fields, _forceAmount, kPull);
}

void RotateMultiDrag::SetUp() {
  if (!_rigidbody) _rigidbody = Self().GetInParents<Rigidbody>();
  if (!_rigidbody) return;
  if (!_target) _target = &_rigidbody->Self();
  if (_collider.empty()) _collider = _rigidbody->Self().GetAllInChildren<Collider>();
}

void RotateMultiDrag::PublishItemTip(DragType type, int pointerId, bool withTarget) {
  TipEvent tip;
  tip.TipFirstTransform = withTarget ? _target : Ref<SceneObject>();
  tip.FirstDrag = _firstDrag;
  tip.Type = type;
  tip.ItemType = DragItemType::Item;
  tip.PointerId = pointerId;
  PublishTip(tip);
}

void RotateMultiDrag::OnBeginDrag(const DragArgs& args) {
  if (_blockDrag || !_rigidbody || !_target) return;
  if (args.PointerId != _pointerId && !_blockRotation) {
    BeginTurn();
    PublishItemTip(DragType::Begin, args.PointerId, true);
  }
  // A further finger must not restart the pull or take over _pointerId.
  if (_dragIsActive) return;
  AbstractDraggable::OnBeginDrag(args);
  PublishItemTip(DragType::Begin, args.PointerId, true);
  _dragIsActive = true;
  _rigidbody->SetAngularVelocity({});
  _pointerId = args.PointerId;
  _pull.Begin(args, _target->Position());
}

void RotateMultiDrag::BeginTurn() {
  // The turn goes on from where the object stands, not from where the last one left it.
  _accumulatedAngle =
      _isWeapon ? -SignedAngle2D(Flat(_target->Forward()), {1, 0}) : SignedAngle2D(Flat(Self().Up()), {1, 0}) + 90;
  _nullifyPoint = true;
}

void RotateMultiDrag::OnDrag(const DragArgs& args) {
  if (!_rigidbody || !_target) return;
  if (args.PointerId == _pointerId) {
    _pull.Pull(args, *_rigidbody, _forceAmount, kPull);
    if (_isWeapon && !_blockDrag) {
      FaceCamera();
      _rigidbody->SetAngularVelocity({});
    }
    return;
  }
  if (_blockDrag || _blockRotation || !args.Camera) return;
  // Both points are in screen pixels; when the target has no screen position, this turn step is
  // skipped.
  const std::optional<Vec2> at = args.Camera->WorldToScreen(_target->Position());
  if (at) Turn(*at - args.InputPos);
}

void RotateMultiDrag::Turn(Vec2 fromFinger) {
  const Vec2 direction = Normalized(fromFinger);
  if (_nullifyPoint) {
    // Measured from the new direction back to the last, so a clockwise move is positive. A zero
    // _lastAngle gives 0.
    const float delta = SignedAngle2D(direction, _lastAngle);
    if (_isWeapon) {
      TurnWeapon(delta);
    } else {
      TurnObject(delta);
    }
  }
  _lastAngle = direction;
}

void RotateMultiDrag::TurnObject(float delta) {
  // The clamp limits what one jump of the finger can add to the goal.
  _accumulatedAngle += std::clamp(delta, -kMostTurn, kMostTurn);
  _rigidbody->SetAngularVelocity({});
  const Quat goal = AngleAxis(_additionalAxis, kUp) * AngleAxis(_accumulatedAngle, _axis);
  _target->SetRotation(Slerp(_target->Rotation(), goal, Time().PhysicsStep() * _rotateSpeed));
}

void RotateMultiDrag::TurnWeapon(float delta) {
  // The weapon's angle runs counter-clockwise, hence the minus, and moves twice as far as the
  // finger: a delta of -5 adds 10.
  _accumulatedAngle -= 2 * delta;
  const float theta = (_accumulatedAngle + 180) * kPi / 180;
  const Vec3 toward(std::cos(theta), std::sin(theta), 0);
  FaceCamera();
  const float speed = std::abs(0.1f * delta) + 20;
  // The spin is about the target's right axis and fades as Up comes square to `toward`. At an
  // angle of 90, `toward` is (0, -1, 0), so a weapon whose forward is straight up gets no spin.
  _rigidbody->SetAngularVelocity(_target->Rotation() * Vec3(speed * Dot(toward, _target->Up()), 0, 0));
}

// Lays the target's right axis along z, which keeps its forward and up in the play plane; a flip
// shows the other side.
void RotateMultiDrag::FaceCamera() {
  const Vec3 side = IsFlipped ? kForward : -kForward;
  _target->SetRotation(FromToRotation(_target->Right(), side) * _target->Rotation());
}

void RotateMultiDrag::OnEndDrag(const DragArgs& args) {
  PublishItemTip(DragType::End, args.PointerId, false);
  if (_rigidbody) _rigidbody->SetAngularVelocity({});
  if (_blockDrag) return;
  _nullifyPoint = false;
  // Lifting another finger ends only the turn, and the pull goes on.
  if (args.PointerId != _pointerId) return;
  _accumulatedAngle = 0;
  AbstractDraggable::OnEndDrag(args);
  _dragIsActive = false;
  _firstDrag = false;
}

void RotateMultiDrag::DisableColliders() {
  for (const Ref<Collider>& collider : _collider) {
    if (collider) collider->SetEnabled(false);
  }
}

void RotateMultiDrag::EnableColliders() {
  for (const Ref<Collider>& collider : _collider) {
    if (collider) collider->SetEnabled(true);
  }
}

}  // namespace world
