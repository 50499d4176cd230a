#pragma once

// The drag of props and units that turn: the first finger pulls the body like the other physical drags, and a
// second finger circling about it turns it. In its weapon form it keeps the weapon's side to the camera and turns
// it by its angular velocity instead.

#include <vector>

#include "world/drag/drag_behaviours.h"

namespace world {

class RotateMultiDrag final : public AbstractDraggable, public IHoldDraggable, public ICollideDraggable {
 public:
  static constexpr float kPull = 0.1f;
  // The most a circling finger turns the object by in one event, in degrees.
  static constexpr float kMostTurn = 25;

  void Describe(engine::Fields& fields) override;
  void CreateStep() override { SetUp(); }

  // The body above this component, its object as the target and that object's colliders, where content set none.
  void SetUp();
  const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _collider; }
  // The units that cannot be turned while alive set it, and clear it when they die.
  void SetRotationBlock(bool blocked) { _blockRotation = blocked; }
  // The angle the object is turned towards about its axis, in degrees.
  float AccumulatedAngle() const { return _accumulatedAngle; }

  // Refused while blocked. A finger other than the dragging one begins a turn; the first begins the pull.
  void OnBeginDrag(const DragArgs& args) override;
  // The dragging finger pulls, even while blocked; another turns.
  void OnDrag(const DragArgs& args) override;
  void OnEndDrag(const DragArgs& args) override;
  void DisableColliders() override;
  void EnableColliders() override;

 private:
  void BeginTurn();
  void Turn(engine::Vec2 fromFinger);
  void TurnObject(float delta);
  void TurnWeapon(float delta);
  // The weapon's right axis to world back, or forward when flipped.
  void FaceCamera();
  void PublishItemTip(DragType type, int pointerId, bool withTarget);

  engine::Ref<engine::Rigidbody> _rigidbody;
  std::vector<engine::Ref<engine::Collider>> _collider;
  float _forceAmount = 1500;
  float _rotateSpeed = 10;
  engine::Ref<engine::SceneObject> _target;
  engine::Vec3 _axis{0, 0, 1};
  // Degrees about the world's up, before the turn about the axis.
  float _additionalAxis = 0;
  float _accumulatedAngle = 0;
  bool _isWeapon = false;
  bool _blockRotation = false;

  PhysicPull _pull;
  bool _dragIsActive = false;
  int _pointerId = 0;
  engine::Vec2 _lastAngle{};
  bool _firstDrag = true;
  bool _nullifyPoint = false;
};

}  // namespace world
