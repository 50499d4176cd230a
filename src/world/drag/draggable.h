#pragma once

// What a finger on the scene is handed to. The sandbox's drag controller casts from the touch into the scene and
// gives the touch to the IDraggable it finds (a prop's or weapon's drag behaviour, a character's body part), or to
// the camera when it finds none. Pointer 0 is the first finger or the left button, 1 the second or the right one.

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/queries.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace world {

inline constexpr int kFirstTouchId = 0;
inline constexpr int kSecondTouchId = 1;

// One pointer event of a drag.
struct DragArgs {
  engine::Ref<engine::Camera> Camera;
  // Pixels from the bottom left.
  engine::Vec2 InputPos;
  int PointerId = 0;
  // Only in the begin event of a drag that found its object by the cast; empty otherwise.
  engine::RaycastHit RaycastHit;
};

class IDraggable : public engine::Interface {
 public:
  // The object being dragged; the controller lets go when it is destroyed.
  virtual engine::Ref<engine::SceneObject> DraggedObject() const = 0;
  virtual void OnBeginDrag(const DragArgs& args) = 0;
  virtual void OnDrag(const DragArgs& args) = 0;
  virtual void OnEndDrag(const DragArgs& args) = 0;
};

// Beside IDraggable. Fed OnDrag for every touch in every physics step while it is dragged, so that its pull never
// lapses.
class IHoldDraggable : public engine::Interface {};

// Beside IDraggable. Hears the presses and releases of further fingers while it is dragged.
class IClickDraggable : public engine::Interface {
 public:
  virtual void OnPointerDown(const DragArgs& args) = 0;
  virtual void OnPointerUp(const DragArgs& args) = 0;
};

// Beside IDraggable. Its colliders go off while the inventory hands it over, and on again when that first drag ends.
class ICollideDraggable : public engine::Interface {
 public:
  virtual void DisableColliders() = 0;
  virtual void EnableColliders() = 0;
};

// Something on a character that a dropped weapon can be offered to; true when the hand took it.
class IPropReceiver : public engine::Interface {
 public:
  virtual bool PickUp(engine::SceneObject& prop) = 0;
};

}  // namespace world
