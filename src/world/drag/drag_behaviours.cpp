#include "world/drag/drag_behaviours.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "frame/utils/scene_queries.h"

namespace world {

using namespace engine;

REGISTER_TYPE(DefaultDrag);
REGISTER_TYPE(PhysicDrag);
REGISTER_TYPE(MultiTouchDrag);

namespace {

// How far a plane clamp moves z in a second. It leaves a body within frame::kOnThePlane be: were one resting against
// another clamped back each step, the move would wake it, and it would keep everything it touches awake: a rifle
// dropped against its dead titan kept the corpse and the people in the pile beside it from ever sleeping.
constexpr float kClampSpeed = 4;
constexpr float kPushUp = 0.3f;

float SlowFactor(float scale) { return std::clamp(1 - scale, 0.1f, 1.0f); }
float SlowFactor() { return SlowFactor(Time().Scale()); }

// The game runs from a standstill to twice its speed, and the step's length follows the speed: the pull moves a
// body farthest in one step at half speed, where the slow factor times the speed peaks at a quarter.
constexpr float kWorstSpeed = 0.5f;
constexpr float kMostStepGain = 1;

// A pull stops a body on the ground under it: a finger below the floor lays the thing on it, and never drives it in
// so deep that the floor's push-out throws it out the far side.
constexpr float kGroundSearch = 50;

// The least height the pull takes the body's origin to: where its lowest point rests on the first ground below its
// top. Nothing stops a body without a collider, or one with no ground under it.
std::optional<float> LowestPull(const Rigidbody& body) {
  const frame::Bounds bounds = frame::GetColliderBounds(frame::GetColliders(body, false));
  if (bounds.Size == Vec3(0)) return std::nullopt;
  const Vec3 at = body.Self().Position();
  const std::optional<RaycastHit> ground = Raycast({{at.x, bounds.Max().y, at.z}, -kUp}, kGroundSearch,
                                                   {.Layers = LayerMask::Of({"Environment"}), .HitTriggers = false});
  if (!ground) return std::nullopt;
  return ground->Point.y + (at.y - bounds.Min().y);
}

}  // namespace

Vec3 WorldPoint(const DragArgs& args, float distance) {
  if (!args.Camera) return {};
  const Ray ray = args.Camera->ScreenRay(args.InputPos);
  return args.Camera->Self().Position() + ray.Direction * distance;
}

Vec3 FingerAtDepth(const DragArgs& args, float depth) {
  if (!args.Camera) return {};
  const Ray ray = args.Camera->ScreenRay(args.InputPos);
  // A ray along the plane never meets it; the side camera never looks so.
  if (std::abs(ray.Direction.z) < kEpsilon) return WithZ(ray.Origin, depth);
  return ray.At(std::max((depth - ray.Origin.z) / ray.Direction.z, 0.0f));
}

void PhysicPull::CheckForce(Fields& fields, float forceAmount, float k) {
  const float step = Clock::kDefaultPhysicsStep * kWorstSpeed;
  fields.Check(forceAmount > 0, "a drag needs a force");
  fields.Check(forceAmount * k * SlowFactor(kWorstSpeed) * step <= kMostStepGain,
               "the drag's force is more than the physics step can follow");
}

void PhysicPull::Begin(const DragArgs& args, Vec3 objectPosition) {
  const Vec3 touched = args.RaycastHit.Collider ? args.RaycastHit.Point : objectPosition;
  Depth = touched.z;
  OriginalScreenTargetPosition = FingerAtDepth(args, Depth);
  OriginalRigidbodyPos = objectPosition;
}

void PhysicPull::Pull(const DragArgs& args, Rigidbody& body, float forceAmount, float k) const {
  Vec3 goal = FingerAtDepth(args, Depth) + OriginalRigidbodyPos - OriginalScreenTargetPosition;
  if (const std::optional<float> lowest = LowestPull(body); lowest && goal.y < *lowest) goal.y = *lowest;
  const Vec3 offset = goal - body.Self().Position();
  // While the game stands still no step moves the body, so the finger carries it; a pull's velocity left on it
  // would fling it once the game goes on.
  if (Time().Scale() == 0) {
    body.Self().SetPosition(body.Self().Position() + Vec3(offset.x, offset.y, 0));
    body.SetVelocity({});
    return;
  }
  const Vec3 velocity = offset * forceAmount * SlowFactor() * k;
  body.SetVelocity({velocity.x, velocity.y, 0});
}

void ClampToPlane(SceneObject& object) {
  const Vec3 at = object.Position();
  if (std::abs(at.z) <= frame::kOnThePlane) return;
  object.SetPosition(WithZ(at, MoveTowards(at.z, 0, kClampSpeed * Time().PhysicsStep())));
}

void DefaultDrag::OnBeginDrag(const DragArgs& args) {
  if (!args.Camera) return;
  _depth = glm::length(Self().Position() - args.Camera->Self().Position());
  _offset = Self().Position() - WorldPoint(args, _depth);
}

void DefaultDrag::OnDrag(const DragArgs& args) { Self().SetPosition(WorldPoint(args, _depth) + _offset); }

void PhysicDrag::Describe(Fields& fields) {
  FIELD(_rigidbody);
  FIELD(_forceAmount);
  FIELD(_collider);
  PhysicPull::CheckForce(fields, _forceAmount, kPull);
}

void PhysicDrag::CreateStep() {
  if (!_rigidbody) _rigidbody = Self().GetInParents<Rigidbody>();
}

void PhysicDrag::PhysicsStep() {
  if (_rigidbody) ClampToPlane(_rigidbody->Self());
}

void PhysicDrag::OnBeginDrag(const DragArgs& args) {
  if (_dragIsActive || _blockDrag || !_rigidbody) return;
  AbstractDraggable::OnBeginDrag(args);
  _dragIsActive = true;
  _pointerId = args.PointerId;
  OnBeginDragCmd.Execute();
  _pull.Begin(args, _rigidbody->Self().Position());
}

void PhysicDrag::OnDrag(const DragArgs& args) {
  if (_blockDrag || args.PointerId != _pointerId || !_dragIsActive || !_rigidbody) return;
  _pull.Pull(args, *_rigidbody, _forceAmount, kPull);
}

void PhysicDrag::OnEndDrag(const DragArgs& args) {
  AbstractDraggable::OnEndDrag(args);
  if (!_blockDrag && args.PointerId == _pointerId) _dragIsActive = false;
}

void PhysicDrag::DisableColliders() {
  if (_collider) {
    _collider->SetEnabled(false);
    return;
  }
  if (!_rigidbody) return;
  // Only the body's own: a hinged part keeps its own, and what it is told to ignore.
  for (const Ref<Collider>& collider : _rigidbody->Self().GetAllInChildren<Collider>()) {
    if (!collider || !collider->IsEnabled() || collider->Self().GetInParents<Rigidbody>() != _rigidbody) continue;
    collider->SetEnabled(false);
    _switchedOff.push_back(collider);
  }
}

void PhysicDrag::EnableColliders() {
  if (_collider) _collider->SetEnabled(true);
  for (const Ref<Collider>& collider : std::exchange(_switchedOff, {}))
    if (collider) collider->SetEnabled(true);
}

void MultiTouchDrag::Describe(Fields& fields) {
  FIELD(_rigidbody);
  FIELD(_forceAmount);
  FIELD(_root);
  FIELD(_collider);
  FIELD(_clamp);
  PhysicPull::CheckForce(fields, _forceAmount, kPull);
}

void MultiTouchDrag::CreateStep() {
  if (!_root) _root = &Self();
  if (!_rigidbody) _rigidbody = _root->GetInParents<Rigidbody>();
  _objectCollider = _root->GetAllInChildren<Collider>();
}

void MultiTouchDrag::Enable() {
  for (Command<DragArgs>* command : Commands()) command->SetEnabled(true);
  _overlapMask = LayerMask::Of({"Character", "Ragdoll", "TransparentFX", "WeaponTrigger", "Weapon"});
}

void MultiTouchDrag::Disable() {
  for (Command<DragArgs>* command : Commands()) command->SetEnabled(false);
}

void MultiTouchDrag::PhysicsStep() {
  if (_held) {
    if (_collider) _collider->SetEnabled(false);
    return;
  }
  if (!_clamp || !_root) return;
  // A weapon carried out of the inventory keeps its colliders off until it is dropped: one drawn from a cell below
  // the floor's line would otherwise be caught under the floor.
  if (_collider && !_collidersOff) _collider->SetEnabled(true);
  ClampToPlane(*_root);
}

void MultiTouchDrag::OnBeginDrag(const DragArgs& args) {
  // The tip comes first, so that a blocked weapon still teaches.
  TipEvent tip;
  tip.FirstDrag = _firstDrag;
  tip.Type = DragType::Begin;
  tip.ItemType = DragItemType::Weapon;
  tip.PointerId = args.PointerId;
  PublishTip(tip);
  if (!CanMove()) return;
  AbstractDraggable::OnBeginDrag(args);
  if (args.PointerId != kFirstTouchId) return;
  _pull.Begin(args, _root->Position());
  OnFirstTouchBeginDrag.Execute(args);
}

void MultiTouchDrag::OnDrag(const DragArgs& args) {
  if (!CanMove()) return;
  if (args.PointerId == kSecondTouchId) {
    TurnTowards(args);
  } else if (args.PointerId == kFirstTouchId) {
    _pull.Pull(args, *_rigidbody, _forceAmount, kPull);
  }
}

void MultiTouchDrag::TurnTowards(const DragArgs& args) {
  if (!args.Camera) return;
  const std::optional<Vec3> finger = args.Camera->PointOnPlane(args.InputPos);
  if (!finger) return;
  const Vec3 direction = Normalized(*finger - _root->Position());
  SceneObject& body = _rigidbody->Self();
  body.SetRotation(Slerp(body.Rotation(), LookRotation(direction), Time().Delta() * 15));
  _rigidbody->SetAngularVelocity({});
}

void MultiTouchDrag::OnEndDrag(const DragArgs& args) {
  AbstractDraggable::OnEndDrag(args);
  if (!CanMove()) return;
  if (args.PointerId == kSecondTouchId) {
    OnSecondEndDragCommand.Execute(args);
  } else if (args.PointerId == kFirstTouchId) {
    OnFirstEndDragCommand.Execute(args);
  } else {
    return;
  }
  _firstDrag = false;
}

void MultiTouchDrag::OnPointerDown(const DragArgs& args) {
  if (args.PointerId == kSecondTouchId && !_blockDrag) OnSecondTouchBeginDrag.Execute(args);
}

void MultiTouchDrag::OnPointerUp(const DragArgs& args) {
  if (args.PointerId != kSecondTouchId || _blockDrag) return;
  OnSecondEndDragCommand.Execute(args);
  TipEvent tip;
  tip.FirstDrag = _firstDrag;
  tip.Type = DragType::End;
  tip.ItemType = DragItemType::Weapon;
  tip.PointerId = kSecondTouchId;
  PublishTip(tip);
}

void MultiTouchDrag::DisableColliders() {
  _collidersOff = true;
  for (const Ref<Collider>& collider : _objectCollider) {
    if (collider) collider->SetEnabled(false);
  }
}

void MultiTouchDrag::EnableColliders() {
  _collidersOff = false;
  Drop();
  for (const Ref<Collider>& collider : _objectCollider) {
    if (collider) collider->SetEnabled(true);
  }
}

void MultiTouchDrag::Drop() {
  if (!_root) return;
  const Vec3 at = _root->Position();
  const QueryFilter filter{.Layers = _overlapMask, .HitTriggers = true, .MaxHits = 20};
  const auto found = OverlapBox(at, _root->LocalScale(), {}, filter);
  for (const Ref<Collider>& collider : found) {
    if (!collider) continue;
    if (const auto receiver = collider->Self().GetInParents<IPropReceiver>(); receiver && receiver->PickUp(*_root)) {
      return;
    }
  }
  // Pushed clear of what it landed in: sideways by the two half-widths, and a little up.
  const Vec3 halfSize = _collider ? frame::WorldBounds(*_collider).Size * 0.5f : Vec3(0);
  for (const Ref<Collider>& obstacle : OverlapBox(at, halfSize + Vec3(0, 0, 1), {}, filter)) {
    if (!obstacle || obstacle == _collider || obstacle->Self().IsUnder(*_root)) continue;
    const Vec3 away = Normalized(Vec3(at.x - obstacle->Self().Position().x, 0, at.z - obstacle->Self().Position().z));
    const float reach = frame::WorldBounds(*obstacle).Size.x * 0.5f + halfSize.x;
    _root->SetPosition(at + away * reach + Vec3(0, kPushUp, 0));
    return;
  }
}

}  // namespace world
