#pragma once

// An inventory cell: a finger that moves right on it creates the item under the finger and goes on dragging it, up or
// down scrolls the page, and left closes the panel. A cell may refuse to create, and then greys.

#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/input/pointer.h"
#include "frame/data/catalogue_data.h"
#include "sandbox/inventory/swipe.h"
#include "world/repository/factory.h"

namespace engine {
class Camera;
}

namespace frame {
class ISettingsManager;
}

namespace world {
class IDraggable;
class ICollideDraggable;
class ISandboxRepository;
}  // namespace world

namespace sandbox {

using namespace engine;
class DragNDropWidget;
class DraggableRayCastController;
class IGroupPresenter;
class InventoryController;

// A new-item ring on a cell or a tab.
class IHighlightable : public Interface {
 public:
  virtual void Highlight() = 0;
  virtual void Deprioritize() = 0;
};

class IDragNDropPresenter : public IHighlightable {
 public:
  virtual IGroupPresenter& ParentGroup() const = 0;
  virtual bool IsEnabled() const = 0;
  // Shows the cell and arms it; a second call does nothing more.
  virtual void Enable() = 0;
  // Refreshes the cell's look; true while it refuses to create.
  virtual bool Check() = 0;
  virtual const frame::ObjectData& Data() const = 0;
  virtual void Disable() = 0;
  virtual void Dispose() = 0;
};

class BaseSandboxDragNDropPresenter : public Object, public IDragNDropPresenter {
 public:
  BaseSandboxDragNDropPresenter(DragNDropWidget& widget, const frame::ObjectData& data, IGroupPresenter& group);

  void Inject(Scope& scope) override;

  IGroupPresenter& ParentGroup() const override { return _parentGroup; }
  bool IsEnabled() const override { return _isEnabled; }
  void Enable() override;
  const frame::ObjectData& Data() const override { return _data; }
  void Disable() override;
  void Dispose() override {}
  void Highlight() override;
  void Deprioritize() override;

  Ref<DragNDropWidget> Widget() const { return _widget; }
  SwipeType Swipe() const { return _swipeType; }
  // What the pointer streams call; open for tests that drive a cell by hand.
  void OnBegin(const PointerEvent& event);
  void OnDrag(const PointerEvent& event);
  void OnEndDrag(const PointerEvent& event);
  // Hands the batch gathered so far to the classifier.
  void FlushBatch();

 protected:
  // The thing to drag, made at `spawnPoint`; none when the factory made nothing.
  virtual Ref<world::IDraggable> Create(Vec3 spawnPoint) = 0;
  // Greys the cell or not; true while it refuses.
  bool ShowRefusal(bool refuses);
  // Only fades the cell's picture to half, or back.
  void DimIcon(bool dimmed);
  // Which kind the item is, for its picture's template.
  virtual world::EntityKind Kind() const = 0;

  Ref<world::IMainFactory> _mainFactory;
  Ref<world::ISandboxRepository> _repository;

 private:
  void Decide(SwipeType swipe);
  void BeginDragCustom(const PointerEvent& event);
  void OnDestroyed();

  Ref<DragNDropWidget> _widget;
  const frame::ObjectData& _data;
  IGroupPresenter& _parentGroup;
  Ref<engine::Camera> _camera;
  Ref<DraggableRayCastController> _castController;
  Ref<InventoryController> _inventoryController;
  Ref<world::IResourcesHolder> _resources;

  Ref<world::ICollideDraggable> _currentDraggable;
  ActivityHandle _destroyDisable;
  ActivityHandle _batchDisposable;
  std::vector<PointerEvent> _batch;
  Vec2 _beginPos;
  SwipeType _swipeType = SwipeType::None;
  bool _isEnabled = false;
  Lifetime _dragsEvents;
};

// Refuses while the sandbox holds the most characters its setting allows.
class CharacterDragNDropPresenter final : public BaseSandboxDragNDropPresenter {
 public:
  using BaseSandboxDragNDropPresenter::BaseSandboxDragNDropPresenter;
  void Inject(Scope& scope) override;
  bool Check() override;
  // Faces the character to world left or right, at random.
  static void RandomizeRotation(SceneObject& character);

 protected:
  Ref<world::IDraggable> Create(Vec3 spawnPoint) override;
  world::EntityKind Kind() const override { return world::EntityKind::Character; }

 private:
  Ref<frame::ISettingsManager> _settingsManager;
};

// Never refuses.
class WeaponDragNDropPresenter final : public BaseSandboxDragNDropPresenter {
 public:
  using BaseSandboxDragNDropPresenter::BaseSandboxDragNDropPresenter;
  bool Check() override { return ShowRefusal(false); }

 protected:
  Ref<world::IDraggable> Create(Vec3 spawnPoint) override;
  world::EntityKind Kind() const override { return world::EntityKind::Weapon; }
};

// Props: refuses while its own placed props, less those of its id that left the sandbox, reach the item's MaxCount.
class DefaultDragNDropPresenter final : public BaseSandboxDragNDropPresenter {
 public:
  using BaseSandboxDragNDropPresenter::BaseSandboxDragNDropPresenter;
  void Enable() override;
  bool Check() override;
  int CurrentCount() const { return _currentCount; }

 protected:
  Ref<world::IDraggable> Create(Vec3 spawnPoint) override;
  world::EntityKind Kind() const override { return world::EntityKind::Object; }

 private:
  int _currentCount = 0;
  Lifetime _removals;
};

}  // namespace sandbox
