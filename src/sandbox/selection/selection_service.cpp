/*
 * Turns double taps on the scene into an open select menu. DoubleClickService compares the times
 * of successive clicks and passes on the one that completes a pair; SelectionService then casts a
 * sphere from that point, ranks the hits with SelectsBefore and hands the chosen object's actions
 * to SelectController. The object picked last is held in _selectable, and Select moves it to
 * _lastSelectable before picking again, which is how it recognises a double tap that should close
 * the menu.
 */
#include "sandbox/selection/selection_service.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reactive/message_bus.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "frame/data/tuning_data.h"
#include "frame/services/time_services.h"
#include "sandbox/camera/camera_controller.h"
#include "sandbox/selection/select_controller.h"
#include "world/messages/bus_messages.h"

namespace sandbox {

void DoubleClickService::Start() {
  SystemOf<Input>().Scene().Clicked.Subscribe(_compositeDisposable,
                                              [this](const PointerEvent& event) { OnClick(event); });
}

void DoubleClickService::Dispose() {
  _compositeDisposable.EndActivities();
  _onDoubleClick.Dispose();
}

void DoubleClickService::OnClick(const PointerEvent& event) {
  const double previous = _lastClick;
  // Stored before the checks, so a click rejected for its distance still counts as the previous
  // one for the next click.
  _lastClick = event.Time;
  // Compares where this one click was pressed and released, which filters out short drags.
  if (Distance(event.PressPosition, event.Position) >= _selectionSettings.MaxClickDistance) return;
  if (event.Time - previous < _selectionSettings.MaxClickTime) _onDoubleClick.Execute(event);
}

// Higher layers come first, then lower serials, and distance decides only when both are equal, as
// for two colliders of one object. A hit on layer 8 at 5 units therefore beats one on layer 3 at 1
// unit. Hits without a collider count as layer -1. Equal hits must compare false both ways, as the
// sort requires.
bool SelectsBefore(const RaycastHit& x, const RaycastHit& y) {
  const int xLayer = x.Collider ? x.Collider->Self().Layer() : -1;
  const int yLayer = y.Collider ? y.Collider->Self().Layer() : -1;
  if (xLayer != yLayer) return xLayer > yLayer;
  const uint64_t xSerial = x.Collider ? x.Collider->Self().Serial() : 0;
  const uint64_t ySerial = y.Collider ? y.Collider->Self().Serial() : 0;
  if (xSerial != ySerial) return xSerial < ySerial;
  return x.Distance < y.Distance;
}

SelectionService::SelectionService(const frame::ISelectionSettings& selectionSettings, engine::Camera& camera,
                                   ICameraController& cameraController, SelectController& selectController,
                                   IDoubleClickService& doubleClickService, frame::ITimeScaleService& timeScaleService)
    : _selectionSettings(selectionSettings),
      _camera(&camera),
      _cameraController(cameraController),
      _selectController(selectController),
      _doubleClickService(doubleClickService),
      _timeScaleService(timeScaleService) {}

void SelectionService::Start() {
  _doubleClickService.OnDoubleClick().Subscribe(_disposable, [this](const PointerEvent& event) { Select(event); });
  // Hide does nothing while no object is selected, so these signals may arrive at any time.
  SystemOf<Input>().Scene().BeganDrag.Subscribe(_disposable, [this] { Hide(); });
  _timeScaleService.TimeScale().Subscribe(_disposable, [this] { Hide(); });
  Bus().Subscribe<world::EntityRepositoryEvent>(_disposable, [this](const world::EntityRepositoryEvent& event) {
    if (event.Type == world::EntityEventType::Added) Hide();
  });
}

void SelectionService::Dispose() {
  _disposable.EndActivities();
  _onOpen.Dispose();
}

void SelectionService::Select(const PointerEvent& event) {
  if (_selectable) {
    // Saved before Hide, which clears _selectable.
    _lastSelectable = _selectable;
    Hide();
  }
  _selectable = Pick(event.Position);
  // A double tap on nothing closes the menu and forgets it, or the next double tap on the same object would be taken
  // for the one that closes it, and nothing would open.
  if (!_selectable) {
    _lastSelectable = nullptr;
    return;
  }
  const std::optional<world::ActionList> actions = _selectable->SelectableActions();
  const Ref<SceneObject> transform = _selectable->Transform();
  if (!actions || !transform) return;
  if (_lastSelectable && _lastSelectable == _selectable) {
    // A double tap on the object whose menu was open closes it.
    _selectable = nullptr;
    _lastSelectable = nullptr;
    return;
  }
  // Only the object whose menu is opening is watched; the watch on an earlier one ends here.
  _onDestroy.Cancel();
  _onDestroy = transform->Destroyed().Subscribe(_disposable, [this] { Hide(); });
  _camera->SetViewportSize(SystemOf<Input>().ScreenSize());
  // The menu opens around the object's own position, not the tapped point; the tap is used only if
  // the position cannot be projected.
  const Vec2 screen = _camera->WorldToScreen(transform->Position()).value_or(event.Position);
  for (const Ref<world::SelectableAction>& action : *actions) {
    // Injection has to precede ShowAt, which calls OnShow and draws the state: a follow action,
    // for one, gets its camera here. Actions already marked as injected are skipped, so they do
    // not subscribe twice.
    if (action && !action->IsInjected && _resolver) action->Inject(*_resolver);
  }
  _selectController.ShowAt(screen, *actions);
  _onOpen.Execute();
}

Ref<world::ISelectable> SelectionService::Pick(Vec2 screenPosition) const {
  _camera->SetViewportSize(SystemOf<Input>().ScreenSize());
  // The sphere grows with the zoom value within fixed limits: a zoom of 0.5 and a radius of 0.4
  // give 0.2, which limits of 0.25 and 1 would raise to 0.25. The minimum setting must not exceed
  // the maximum.
  const float radius = std::clamp(_cameraController.ZoomPercent() * _selectionSettings.SphereCastRadius,
                                  _selectionSettings.SphereCastMinRadius, _selectionSettings.SphereCastMaxRadius);
  std::vector<RaycastHit> hits =
      SphereCastAll(_camera->ScreenRay(screenPosition), radius, _selectionSettings.RayDistance,
                    {.Layers = _selectionSettings.LayerMask, .HitTriggers = true, .MaxHits = kCastHits});
  std::stable_sort(hits.begin(), hits.end(), SelectsBefore);
  for (const RaycastHit& hit : hits) {
    if (!hit.Collider) continue;
    // The selectable is looked up on the object that carries the body, so a hit on a child's
    // collider still finds the whole object.
    const Ref<Rigidbody> body = hit.Collider->AttachedRigidbody();
    if (!body) continue;
    // The first hit that leads to a selectable wins; hits without a body or a selectable are
    // passed over and do not block those ranked after them.
    if (const Ref<world::ISelectable> selectable = body->Self().Get<world::ISelectable>()) return selectable;
  }
  return {};
}

// Leaves _lastSelectable as it is, because Select compares against it after calling this.
void SelectionService::Hide() {
  if (!_selectable) return;
  _onDestroy.Cancel();
  _selectController.Hide();
  _selectable = nullptr;
}

}  // namespace sandbox
