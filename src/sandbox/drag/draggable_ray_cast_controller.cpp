/*
 * Carries scene pointer events through DragHandler's commands to a controller that keeps one held
 * draggable for all fingers. A begin with nothing held picks the target, with the camera
 * controller as the fallback; ends count the touches back down until the hold is released. The
 * held object's destruction releases it too, so a call into a draggable can clear _draggable, and
 * the code tests it again before the next use. Targets that are IHoldDraggable are also driven
 * from FixedTick, whether or not the pointer moves.
 */
#include "sandbox/drag/draggable_ray_cast_controller.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "sandbox/camera/camera_controller.h"

namespace sandbox {

void DragHandler::Initialize() {
  const ScenePointer& scene = SystemOf<Input>().Scene();
  scene.BeganDrag.Subscribe(*this, [this](const PointerEvent& event) { OnBeginDragCmd.Execute(event); });
  scene.Pressed.Subscribe(*this, [this](const PointerEvent& event) { OnPointerDownCmd.Execute(event); });
  scene.Released.Subscribe(*this, [this](const PointerEvent& event) { OnPointerUpCmd.Execute(event); });
  scene.Dragged.Subscribe(*this, [this](const PointerEvent& event) { OnDragCmd.Execute(event); });
  scene.EndedDrag.Subscribe(*this, [this](const PointerEvent& event) { OnEndDragCmd.Execute(event); });
}

void DragHandler::Dispose() {
  OnBeginDragCmd.Dispose();
  OnPointerDownCmd.Dispose();
  OnPointerUpCmd.Dispose();
  OnDragCmd.Dispose();
  OnEndDragCmd.Dispose();
}

DraggableRayCastController::DraggableRayCastController(engine::Camera& camera, DragHandler& dragHandler,
                                                       const frame::IDragData& dragData,
                                                       ICameraController& cameraController)
    : _camera(&camera), _dragHandler(dragHandler), _dragData(dragData), _cameraController(cameraController) {}

void DraggableRayCastController::Enable() {
  // Ending the old subscriptions first lets Enable run twice, as Start and then a caller may do,
  // without each event being handled twice.
  _subscriptions.EndActivities();
  _dragHandler.OnBeginDragCmd.Subscribe(_subscriptions, [this](const PointerEvent& event) { OnBeginDrag(event); });
  _dragHandler.OnPointerDownCmd.Subscribe(_subscriptions, [this](const PointerEvent& event) { OnPointerDown(event); });
  _dragHandler.OnPointerUpCmd.Subscribe(_subscriptions, [this](const PointerEvent& event) { OnPointerUp(event); });
  _dragHandler.OnDragCmd.Subscribe(_subscriptions, [this](const PointerEvent& event) { OnDrag(event); });
  _dragHandler.OnEndDragCmd.Subscribe(_subscriptions, [this](const PointerEvent& event) { OnEndDrag(event); });
}

void DraggableRayCastController::Disable() {
  Release();
  _subscriptions.EndActivities();
}

// Also runs from the destroyed callback, where the object can no longer be told anything. Zeroing
// the count makes the next begin start from one touch, even if fingers of the old drag are still
// down.
void DraggableRayCastController::Release() {
  _onTargetDestroy.Cancel();
  _cashClick = {};
  _draggable = {};
  _holdDraggable = {};
  _touchCount = 0;
}

void DraggableRayCastController::SetTarget(Ref<world::IDraggable> draggable) {
  if (HasTarget()) {
    _draggable->OnEndDrag(Args({}, world::kFirstTouchId));
    // The first OnEndDrag may have led to Release, which empties _draggable, so it is tested again
    // before the second finger's end.
    if (_draggable) _draggable->OnEndDrag(Args({}, world::kSecondTouchId));
  }
  _draggable = draggable;
}

world::DragArgs DraggableRayCastController::Args(Vec2 position, int pointerId, RaycastHit hit) const {
  return {_camera, position, pointerId, std::move(hit)};
}

// Both must hold: the draggable itself is still there, and it still has an object to drag.
bool DraggableRayCastController::HasTarget() const { return _draggable && _draggable->DraggedObject(); }

Ref<world::IDraggable> DraggableRayCastController::Pick(Vec2 screenPosition, RaycastHit& hit) const {
  if (!_camera) return {};
  // The screen point is turned into a ray by the viewport's size, so the size is brought up to
  // date before each cast.
  _camera->SetViewportSize(SystemOf<Input>().ScreenSize());
  // The sphere widens as the camera moves away, so that small things stay easy to hit. With a
  // SphereCastRadius of 2 and a zoom of 0.5 the radius is 1, then held between the minimum and the
  // maximum.
  const float radius = std::clamp(_cameraController.ZoomPercent() * _dragData.SphereCastRadius,
                                  _dragData.SphereCastMinRadius, _dragData.SphereCastMaxRadius);
  const auto hits = SphereCastAll(_camera->ScreenRay(screenPosition), radius, static_cast<float>(_dragData.RayDistance),
                                  {.Layers = _dragData.LayerMask, .HitTriggers = true, .MaxHits = kCastHits});
  Ref<world::IDraggable> best;
  // Starts below layer 0 so that a hit on layer 0 can win. Hits on layers 3, 3 and 5 give the
  // third, while 3, 3 and 2 give the first.
  int bestLayer = -1;
  for (const RaycastHit& candidate : hits) {
    if (!candidate.Collider) continue;
    SceneObject& object = candidate.Collider->Self();
    Ref<world::IDraggable> found = object.Get<world::IDraggable>();
    // A collider may sit on a child of the body that carries the draggable. The layer compared
    // below is still that of the collider's object.
    if (!found && candidate.Body) found = candidate.Body->Self().Get<world::IDraggable>();
    // Hits come nearest first, so a later one wins only by a higher layer.
    if (found && object.Layer() > bestLayer) {
      best = found;
      bestLayer = object.Layer();
      hit = candidate;
    }
  }
  return best;
}

void DraggableRayCastController::OnBeginDrag(const PointerEvent& eventData, const RaycastHit& raycastHit) {
  RaycastHit hit = raycastHit;
  // A further finger skips the pick and joins the held object. So does a begin after SetTarget,
  // and then the caller's hit is passed on.
  if (!_draggable) {
    hit = {};
    _draggable = Pick(eventData.PressPosition, hit);
    if (!_draggable) _draggable = &_cameraController;
  }
  // Every begin, also a second finger's, subscribes anew, so the old handle is cancelled first.
  // Subscribing comes before the draggable's OnBeginDrag so that an object destroyed inside that
  // call is released at once.
  _onTargetDestroy.Cancel();
  if (const Ref<SceneObject> object = _draggable->DraggedObject()) {
    _onTargetDestroy = object->Destroyed().Subscribe(*this, [this] { Release(); });
  }
  _draggable->OnBeginDrag(Args(eventData.PressPosition, eventData.Finger, hit));
  if (_draggable) {
    if (const auto hold = _draggable.As<world::IHoldDraggable>()) _holdDraggable = hold;
  }
  ++_touchCount;
}

void DraggableRayCastController::OnDrag(const PointerEvent& eventData) {
  if (HasTarget()) _draggable->OnDrag(Args(eventData.Position, eventData.Finger));
}

void DraggableRayCastController::OnEndDrag(const PointerEvent& eventData) {
  // Once the first finger has ended the drag for both, the second finger's own end arrives here
  // with nothing held and must not lower the count.
  if (!HasTarget()) return;
  _draggable->OnEndDrag(Args(eventData.Position, eventData.Finger));
  --_touchCount;
  // With two fingers down, lifting the second takes the count from 2 to 1 and the first drags on.
  // Lifting the last one releases.
  if (_touchCount <= 0) {
    Release();
  } else if (eventData.Finger == world::kFirstTouchId) {
    // The first finger lifted while another was down: the drag ends for both.
    if (_draggable) _draggable->OnEndDrag(Args(eventData.Position, world::kSecondTouchId));
    Release();
  }
}

void DraggableRayCastController::OnPointerDown(const PointerEvent& eventData) {
  // Asks the object already held, not what lies under the pointer, so a press with nothing held
  // does nothing.
  const auto click = _draggable.As<world::IClickDraggable>();
  if (!click) return;
  // Remembered so that the release goes to the object that took the press, even if SetTarget has
  // put another in its place since.
  _cashClick = click;
  click->OnPointerDown(Args(eventData.Position, eventData.Finger));
}

void DraggableRayCastController::OnPointerUp(const PointerEvent& eventData) {
  if (!_cashClick || eventData.Finger > world::kSecondTouchId) return;
  const auto draggable = _cashClick.As<world::IDraggable>();
  if (!draggable || !draggable->DraggedObject()) return;
  _cashClick->OnPointerUp(Args(eventData.Position, world::kSecondTouchId));
  _cashClick = {};
}

void DraggableRayCastController::FixedTick() {
  if (!_holdDraggable) return;
  const auto draggable = _holdDraggable.As<world::IDraggable>();
  if (!draggable || !draggable->DraggedObject()) return;
  // Every finger, also one that began on the inventory's cell and carried the thing out, and the mouse's, since a
  // mouse is how most play this game: a held thing must be pulled while the pointer stands still, or it sags.
  for (const Finger& finger : SystemOf<Input>().Fingers()) {
    if (finger.WentUp) continue;
    draggable->OnDrag(Args(finger.Position, finger.Id));
    // OnDrag may end in Release, which clears the hold, and the remaining fingers must then be
    // left alone.
    if (!_holdDraggable) return;
  }
}

}  // namespace sandbox
