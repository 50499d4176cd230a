/*
 * Turns a drag on an inventory cell into one of three actions. Pointer events reach OnBegin,
 * OnDrag and OnEndDrag; the moves are gathered in short batches until ClassifySwipe names a
 * direction, and the rest of the drag follows it. A right swipe asks the subclass's Check, then
 * its Create, and hands the new item to the shared ray-cast controller; an up or down swipe drives
 * the active page, and a left one waits for the finger to lift. Inject has to run before Enable,
 * which looks up the picture and, for props, the repository.
 */
#include "sandbox/inventory/drag_n_drop_presenter.h"

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_signals.h"
#include "engine/ui/scroll_view.h"
#include "frame/settings/game_setting.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/inventory/widgets.h"
#include "world/drag/abstract_draggable.h"
#include "world/objects/abstract_object.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {

namespace {

constexpr float kRefusedAlpha = 0.5f;

}  // namespace

// Keeps references to the item data and the group, so both have to outlive the cell.
BaseSandboxDragNDropPresenter::BaseSandboxDragNDropPresenter(DragNDropWidget& widget, const frame::ObjectData& data,
                                                             IGroupPresenter& group)
    : _widget(&widget), _data(data), _parentGroup(group) {}

void BaseSandboxDragNDropPresenter::Inject(Scope& scope) {
  _camera = &scope.Get<engine::Camera>();
  _castController = &scope.Get<DraggableRayCastController>();
  _inventoryController = &scope.Get<InventoryController>();
  _mainFactory = &scope.Get<world::IMainFactory>();
  _repository = &scope.Get<world::ISandboxRepository>();
  _resources = scope.Find<world::IResourcesHolder>();
}

void BaseSandboxDragNDropPresenter::Enable() {
  if (_isEnabled) return;
  PointerSignals& pointer = PointerSignals::Of(_widget->MainImage()->Self());
  pointer.BeganDrag().Subscribe(_dragsEvents, [this](const PointerEvent& event) { OnBegin(event); });
  pointer.Dragged().Subscribe(_dragsEvents, [this](const PointerEvent& event) { OnDrag(event); });
  pointer.EndedDrag().Subscribe(_dragsEvents, [this](const PointerEvent& event) { OnEndDrag(event); });
  if (_resources) {
    const auto& table = _resources->Of(Kind());
    // An item missing from the table keeps the picture the widget already has.
    if (const auto found = table.find(_data.FactoryId); found != table.end()) _widget->SetUp(found->second.Path());
  }
  _widget->Name = _data.UnlockKey;
  _widget->Self().SetActive(true);
  _isEnabled = true;
}

// Just hides the cell; the subscriptions and _isEnabled stay as they are. GroupPresenter::Add uses
// it on cells not yet enabled, so a later Enable still does its full work.
void BaseSandboxDragNDropPresenter::Disable() {
  if (_widget) _widget->Self().SetActive(false);
}

void BaseSandboxDragNDropPresenter::Highlight() {
  if (_widget && _widget->HighlightCircle) _widget->HighlightCircle->SetActive(true);
}

void BaseSandboxDragNDropPresenter::Deprioritize() {
  if (_widget && _widget->HighlightCircle) _widget->HighlightCircle->SetActive(false);
}

// Hands its argument back so that a Check can end in it; the look and the answer then cannot
// differ.
bool BaseSandboxDragNDropPresenter::ShowRefusal(bool refuses) {
  if (!_widget) return false;
  DimIcon(refuses);
  _widget->WhiteBG->SetActive(refuses);
  return refuses;
}

void BaseSandboxDragNDropPresenter::DimIcon(bool dimmed) {
  if (!_widget) return;
  Color tint = _widget->ImageIco()->Tint();
  // Alpha alone changes, so the colour of a locked cell's tint survives.
  tint.A = dimmed ? kRefusedAlpha : 1;
  _widget->ImageIco()->SetTint(tint);
}

void BaseSandboxDragNDropPresenter::OnBegin(const PointerEvent& event) {
  _beginPos = event.Position;
  _batchDisposable.Cancel();
  _batch.clear();
  _swipeType = SwipeType::None;
  _batchDisposable = Every(
      *this, kSwipeBatchSeconds, [this] { FlushBatch(); }, TimeBase::Real);
}

void BaseSandboxDragNDropPresenter::FlushBatch() {
  // Empties the batch first, so an undecided window is dropped and the next one is judged on its
  // own moves. The front() and back() calls below rely on an empty batch being classified as None.
  const std::vector<PointerEvent> batch = std::exchange(_batch, {});
  const SwipeType swipe = ClassifySwipe(batch);
  if (swipe == SwipeType::None) return;
  // One drag is classified once.
  _batchDisposable.Cancel();
  // Set even if the cell then refuses, so the rest of that drag does not turn into a scroll.
  _swipeType = swipe;
  if (swipe == SwipeType::SwipeRight) {
    // Takes the newest event, so the item is made where the finger is now; the page below gets the
    // oldest, so its scroll counts from the start of the batch.
    BeginDragCustom(batch.back());
  } else if (swipe == SwipeType::SwipeUpDown) {
    if (const Ref<ScrollView> page = _inventoryController->ActivePage()) page->OnBeginDrag(batch.front());
  }
}

void BaseSandboxDragNDropPresenter::OnDrag(const PointerEvent& event) {
  if (_batchDisposable.IsRunning()) _batch.push_back(event);
  if (_swipeType == SwipeType::SwipeUpDown) {
    if (const Ref<ScrollView> page = _inventoryController->ActivePage()) page->OnDrag(event);
  } else if (_swipeType == SwipeType::SwipeRight) {
    _castController->OnDrag(event);
  }
}

void BaseSandboxDragNDropPresenter::OnEndDrag(const PointerEvent& event) {
  // The window closes with the finger; what it gathered still decides, so a quick flick is not lost.
  if (_batchDisposable.IsRunning()) FlushBatch();
  _batchDisposable.Cancel();
  _batch.clear();
  switch (_swipeType) {
    // Nothing happens on a left swipe until here, because TryClose needs both ends of the drag.
    case SwipeType::SwipeLeft:
      _inventoryController->TryClose(_beginPos, event.Position);
      break;
    case SwipeType::SwipeUpDown:
      if (const Ref<ScrollView> page = _inventoryController->ActivePage()) page->OnEndDrag(event);
      break;
    case SwipeType::SwipeRight:
      _castController->OnEndDrag(event);
      _destroyDisable.Cancel();
      if (_currentDraggable) _currentDraggable->EnableColliders();
      _currentDraggable = nullptr;
      break;
    case SwipeType::None:
      break;
  }
  _swipeType = SwipeType::None;
}

void BaseSandboxDragNDropPresenter::BeginDragCustom(const PointerEvent& event) {
  if (Check()) return;
  _camera->SetViewportSize(SystemOf<Input>().ScreenSize());
  const std::optional<Vec3> spawnPoint = _camera->PointOnPlane(event.Position);
  if (!spawnPoint) return;
  const Ref<world::IDraggable> draggable = Create(*spawnPoint);
  if (!draggable) return;
  _currentDraggable = draggable.As<world::ICollideDraggable>();
  if (!_currentDraggable) return;
  _destroyDisable.Cancel();
  // The hand-over (the widget's BeginSandbox): watch the new thing, turn its colliders off, and drag it from here.
  if (const Ref<SceneObject> object = draggable->DraggedObject()) {
    _destroyDisable = object->Destroyed().Subscribe(*this, [this] { OnDestroyed(); });
  }
  _currentDraggable->DisableColliders();
  _castController->SetTarget(draggable);
  PointerEvent begin = event;
  // Counts the drag from the present position, not from where the finger first touched the cell.
  begin.PressPosition = event.Position;
  RaycastHit hit;
  // No ray was cast, so the hit is made by hand at the item's own position.
  if (const Ref<SceneObject> object = draggable->DraggedObject()) hit.Point = object->Position();
  _castController->OnBeginDrag(begin, hit);
}

void BaseSandboxDragNDropPresenter::OnDestroyed() {
  _destroyDisable.Cancel();
  // Keeps OnEndDrag from turning on the colliders of an item destroyed in mid-drag.
  _currentDraggable = nullptr;
}

void CharacterDragNDropPresenter::Inject(Scope& scope) {
  BaseSandboxDragNDropPresenter::Inject(scope);
  _settingsManager = &scope.Get<frame::ISettingsManager>();
}

bool CharacterDragNDropPresenter::Check() {
  if (!Widget()) return false;
  const int count = _repository->Characters().Count().Value();
  return ShowRefusal(count >= frame::MostCharacters(*_settingsManager));
}

void CharacterDragNDropPresenter::RandomizeRotation(SceneObject& character) {
  const Vec3 facing = Random().Range(0, 2) == 1 ? kRight : -kRight;
  const Quat rotation = LookRotation(facing);
  character.SetRotation(rotation);
  if (const Ref<cast::Character> root = character.Get<cast::Character>()) {
    root->Body().SetRotation(rotation);
    root->TargetRotation = rotation;
  }
}

Ref<world::IDraggable> CharacterDragNDropPresenter::Create(Vec3 spawnPoint) {
  const Ref<cast::Character> character = _mainFactory->Create<cast::Character>(Data().FactoryId, spawnPoint, Quat{});
  if (!character) return {};
  SceneObject& root = character->Self();
  RandomizeRotation(root);
  // Its first body part is the one the finger holds: move the whole figure so that part lies under the finger.
  const Ref<world::IDraggable> part = root.GetInChildren<world::ICollideDraggable>().As<world::IDraggable>();
  const Ref<SceneObject> held = part ? part->DraggedObject() : Ref<SceneObject>(&root);
  // A root at (2, 3, 0) whose part is at (2, 4.5, 0.2), with the finger at (2, 3, 0), moves by (0,
  // -1.5, -0.2); the depth is then put back to 0.
  root.SetPosition(WithZ(root.Position() + (spawnPoint - held->Position()), 0));
  return part;
}

Ref<world::IDraggable> WeaponDragNDropPresenter::Create(Vec3 spawnPoint) {
  const Ref<cast::Weapon> weapon = _mainFactory->Create<cast::Weapon>(Data().FactoryId, spawnPoint, Quat{});
  if (!weapon) return {};
  return weapon->Drag();
}

void DefaultDragNDropPresenter::Enable() {
  // Guards the subscription below: with two of them one removal would lower _currentCount twice.
  if (IsEnabled()) return;
  BaseSandboxDragNDropPresenter::Enable();
  _repository->AbstractObjects().Removed().Subscribe(_removals, [this](const Ref<world::AbstractObject>& removed) {
    if (!removed || removed->NameKey() != Data().FactoryId) return;
    --_currentCount;
    Check();
  });
}

bool DefaultDragNDropPresenter::Check() {
  if (!Widget()) return false;
  // With a MaxCount of 2, the second prop brings the count to 2 and greys the cell; removing one
  // gives 1 and frees it.
  return ShowRefusal(_currentCount >= Data().MaxCount);
}

Ref<world::IDraggable> DefaultDragNDropPresenter::Create(Vec3 spawnPoint) {
  const Ref<world::AbstractObject> made =
      _mainFactory->Create<world::AbstractObject>(Data().FactoryId, spawnPoint, Quat{});
  if (!made) return {};
  ++_currentCount;
  Check();
  return made->Drag();
}

}  // namespace sandbox
