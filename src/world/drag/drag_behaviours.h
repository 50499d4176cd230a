#pragma once

// The drag behaviours a template can carry. DefaultDrag moves the object under the finger without physics;
// PhysicDrag pulls its body towards one finger on the plane z = 0 (RotateMultiDrag, beside, also turns it with a
// second finger); MultiTouchDrag is the weapons': the first finger pulls, the second turns the weapon towards itself
// and fires it, and a weapon dropped from the inventory onto a character goes into its hand.

#include <array>

#include "engine/reactive/command.h"
#include "engine/scene/layers.h"
#include "world/drag/abstract_draggable.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace world {

// The finger's point at `distance` from the camera.
engine::Vec3 WorldPoint(const DragArgs& args, float distance);
// The finger's point on the plane parallel to the play plane at `depth` (a z): a thing taken at that depth stays
// under the finger wherever the finger goes, also from a cell at the screen's edge to its middle.
engine::Vec3 FingerAtDepth(const DragArgs& args, float depth);

// The pull shared by the physical drags: the body keeps the offset it had from the finger at the begin.
struct PhysicPull {
  void Begin(const DragArgs& args, engine::Vec3 objectPosition);
  // Sets the body's velocity in x and y towards the finger, and 0 in z; slower in slow motion.
  void Pull(const DragArgs& args, engine::Rigidbody& body, float forceAmount, float k) const;

  // Refuses a drag's `_forceAmount` of 0 or less, and one with which the pull would not settle on the finger at every
  // game speed. It is renewed each physics step: a gain that carries the body past the finger in one step swings it
  // about the finger and flings it when the finger lets go.
  static void CheckForce(engine::Fields& fields, float forceAmount, float k);

  // The z of the point the finger took.
  float Depth = 0;
  engine::Vec3 OriginalScreenTargetPosition{};
  engine::Vec3 OriginalRigidbodyPos{};
};

// Moves z towards 0 by at most 4 units a second of physics time.
void ClampToPlane(engine::SceneObject& object);

class DefaultDrag final : public AbstractDraggable {
 public:
  void OnBeginDrag(const DragArgs& args) override;
  void OnDrag(const DragArgs& args) override;
  void OnEndDrag(const DragArgs&) override {}

 private:
  engine::Vec3 _offset{};
  float _depth = 0;
};

class PhysicDrag final : public AbstractDraggable, public IHoldDraggable, public ICollideDraggable {
 public:
  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  void PhysicsStep() override;
  void DisableStep() override { OnBeginDragCmd.Dispose(); }

  // Refused while a drag is active or blocked.
  void OnBeginDrag(const DragArgs& args) override;
  // Only the finger that began pulls.
  void OnDrag(const DragArgs& args) override;
  void OnEndDrag(const DragArgs& args) override;
  // `_collider`, or without one every collider of the body itself, so that a thing carried out of a cell below the
  // floor's line on screen comes up through the floor.
  void DisableColliders() override;
  void EnableColliders() override;

  engine::Command<> OnBeginDragCmd;
  static constexpr float kPull = 0.25f;

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
  float _forceAmount = 800;
  engine::Ref<engine::Collider> _collider;
  // Without a `_collider`, those of the body that DisableColliders switched off, to switch on again.
  std::vector<engine::Ref<engine::Collider>> _switchedOff;
  PhysicPull _pull;
  bool _dragIsActive = false;
  int _pointerId = 0;
};

class MultiTouchDrag final : public AbstractDraggable,
                             public IHoldDraggable,
                             public IClickDraggable,
                             public ICollideDraggable {
 public:
  static constexpr float kPull = 0.1f;

  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  void PhysicsStep() override;

  // The weapon switches the commands on when it is enabled and off when it is disabled, so that a weapon enabled
  // again hears its fingers again; it ends its own subscriptions.
  void Enable();
  void Disable();
  // The body the drag pulls; a prop dropped from a hand hands its own back.
  void SetRb(engine::Ref<engine::Rigidbody> rigidbody) { _rigidbody = rigidbody; }
  // Held in a hand, so not clamped to the plane.
  void SetHeld(bool held) { _held = held; }

  void OnBeginDrag(const DragArgs& args) override;
  void OnDrag(const DragArgs& args) override;
  void OnEndDrag(const DragArgs& args) override;
  void OnPointerDown(const DragArgs& args) override;
  void OnPointerUp(const DragArgs& args) override;
  void DisableColliders() override;
  // The drop at the end of the first drag out of the inventory: into a hand it overlaps, else pushed clear.
  void EnableColliders() override;

  engine::Command<DragArgs> OnFirstTouchBeginDrag;
  engine::Command<DragArgs> OnFirstEndDragCommand;
  engine::Command<DragArgs> OnSecondTouchBeginDrag;
  engine::Command<DragArgs> OnSecondEndDragCommand;
  bool FirstDrag() const { return _firstDrag; }

 private:
  std::array<engine::Command<DragArgs>*, 4> Commands() {
    return {&OnFirstTouchBeginDrag, &OnFirstEndDragCommand, &OnSecondTouchBeginDrag, &OnSecondEndDragCommand};
  }
  bool CanMove() const { return !_blockDrag && _rigidbody; }
  void TurnTowards(const DragArgs& args);
  void Drop();

  engine::Ref<engine::Rigidbody> _rigidbody;
  float _forceAmount = 1500;
  engine::Ref<engine::SceneObject> _root;
  engine::Ref<engine::Collider> _collider;
  std::vector<engine::Ref<engine::Collider>> _objectCollider;
  engine::Vec3 _screenPoint{};
  PhysicPull _pull;
  bool _clamp = true;
  bool _held = false;
  bool _collidersOff = false;
  bool _firstDrag = true;
  engine::LayerMask _overlapMask = engine::LayerMask::All();
};

}  // namespace world
