#pragma once

// The drag of a whole character as one body part sees it. The first movement of the finger decides what the touch
// means: a swipe along the body's up axis, or any touch on a character with an empty hand, pulls the limp body by
// that part; any other swipe on a character that holds something aims it (aimed behind, the holder turns round to
// face the finger), and pulling a held gun's aim more than 2 units from a point above the body fires it, once the
// gun has come onto its aim.

#include "engine/core/lifetime.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "world/drag/draggable.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace cast {

class Character;
class RangeWeapon;

class CharacterDrag {
 public:
  // Degrees from the body's up axis within which a swipe on an armed character still pulls it.
  static constexpr float kPullCone = 30;
  // Units between the aim and the point above the body past which a held gun fires.
  static constexpr float kFireDistance = 2;
  static constexpr float kMostMass = 20;

  CharacterDrag(Character& character, engine::Rigidbody& rigidbody, engine::SceneObject& transform);

  engine::SceneObject& DraggedObject() const { return *_transform; }
  void OnBeginDrag(const world::DragArgs& args);
  void OnDrag(const world::DragArgs& args);
  void OnEndDrag(const world::DragArgs& args);
  // A second finger means nothing to a character.
  void OnPointerDown(const world::DragArgs&) {}
  void OnPointerUp(const world::DragArgs&) {}
  // When the part goes: a gun aimed by it stops.
  void Dispose();

  bool IsActive() const { return _dragIsActive; }
  bool IsAiming() const { return _isAiming; }
  bool WasStarted() const { return _wasStarted; }

 private:
  void Decide(const world::DragArgs& args);
  void Pull(const world::DragArgs& args);
  void Aim(const world::DragArgs& args);
  void FaceTheAim(engine::Vec3 target);
  std::optional<engine::Vec3> FingerPoint(const world::DragArgs& args) const;
  void LetGoOfGun();
  bool IsAimSettled() const;
  void Fire(int pointerId);

  engine::Ref<Character> _character;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::SceneObject> _transform;
  // The z of the point the finger took.
  float _depth = 0;
  engine::Ref<RangeWeapon> _rangeWeapon;
  bool _dragIsActive = false;
  int _pointerId = 0;
  bool _isAiming = false;
  engine::Vec2 _beginDragPoint{};
  bool _wasStarted = false;
  float _mass = 0;
  // The aim is far enough out to fire, and the trigger waits in `_waiting` for the grip to settle.
  bool _wantsFire = false;
  bool _waitingForAim = false;
  engine::Lifetime _waiting;
};

}  // namespace cast
