#pragma once

// Touches on the scene become drags: at a drag's start a sphere is cast from the touch, and the touch goes to the
// draggable it finds, or to the camera when it finds none. Further fingers go to the same object until the first
// one lifts.

#include "engine/container/scope.h"
#include "engine/input/pointer.h"
#include "engine/reactive/command.h"
#include "frame/data/tuning_data.h"
#include "world/drag/draggable.h"

namespace engine {
class Camera;
}

namespace sandbox {

using namespace engine;
class ICameraController;

// The scene's drag surface: every pointer event that no UI element takes, as five commands.
class DragHandler final : public Service {
 public:
  void Initialize() override;
  void Dispose() override;

  Command<PointerEvent> OnPointerDownCmd;
  Command<PointerEvent> OnPointerUpCmd;
  Command<PointerEvent> OnBeginDragCmd;
  Command<PointerEvent> OnDragCmd;
  Command<PointerEvent> OnEndDragCmd;
};

class DraggableRayCastController final : public Service {
 public:
  // Only this many hits of the cast are looked at.
  static constexpr size_t kCastHits = 3;

  DraggableRayCastController(engine::Camera& camera, DragHandler& dragHandler, const frame::IDragData& dragData,
                             ICameraController& cameraController);

  void Start() override { Enable(); }
  void FixedTick() override;
  void Dispose() override { Disable(); }

  void Enable();
  // Lets go without telling the object, then stops listening.
  void Disable();
  // Forgets the dragged object without telling it.
  void Release();
  // Ends the current object's drag for both fingers and takes `draggable` in its place; begin follows from the caller.
  void SetTarget(Ref<world::IDraggable> draggable);
  // Starts a drag; with nothing held, `raycastHit` is ignored and the cast picks the object.
  void OnBeginDrag(const PointerEvent& eventData, const RaycastHit& raycastHit = {});
  void OnDrag(const PointerEvent& eventData);
  void OnEndDrag(const PointerEvent& eventData);

  Ref<world::IDraggable> Dragged() const { return _draggable; }
  int TouchCount() const { return _touchCount; }
  // The draggable under a screen point, with the hit that found it: the highest layer wins, then the nearest.
  Ref<world::IDraggable> Pick(Vec2 screenPosition, RaycastHit& hit) const;

 private:
  world::DragArgs Args(Vec2 position, int pointerId, RaycastHit hit = {}) const;
  bool HasTarget() const;
  void OnPointerDown(const PointerEvent& eventData);
  void OnPointerUp(const PointerEvent& eventData);

  Ref<engine::Camera> _camera;
  DragHandler& _dragHandler;
  const frame::IDragData& _dragData;
  ICameraController& _cameraController;
  Ref<world::IDraggable> _draggable;
  Ref<world::IHoldDraggable> _holdDraggable;
  Ref<world::IClickDraggable> _cashClick;
  int _touchCount = 0;
  Lifetime _subscriptions;
  ActivityHandle _onTargetDestroy;
};

}  // namespace sandbox
