#pragma once

// A double tap on the scene selects the object under the finger and opens its action menu; a second double tap on
// the same object closes it. The higher layer wins a selection, so weapons are put above bodies.

#include <optional>
#include <vector>

#include "engine/container/scope.h"
#include "engine/input/pointer.h"
#include "engine/physics/queries.h"
#include "engine/reactive/command.h"
#include "world/selection/selectable.h"

namespace engine {
class Camera;
}

namespace frame {
struct ISelectionSettings;
class ITimeScaleService;
}  // namespace frame

namespace sandbox {

using namespace engine;
class ICameraController;
class SelectController;

class IDoubleClickService : public Interface {
 public:
  // Once for each double tap, with the event of its second tap.
  virtual const Command<PointerEvent>& OnDoubleClick() const = 0;
};

// Two taps that each travel less than MaxClickDistance, within MaxClickTime of each other; a third quick tap fires
// again, since every tap replaces the time of the last one.
class DoubleClickService final : public Service, public IDoubleClickService {
 public:
  explicit DoubleClickService(const frame::ISelectionSettings& selectionSettings)
      : _selectionSettings(selectionSettings) {}

  // Listens to the taps on the scene.
  void Start() override;
  void Dispose() override;

  const Command<PointerEvent>& OnDoubleClick() const override { return _onDoubleClick; }
  void OnClick(const PointerEvent& event);

 private:
  const frame::ISelectionSettings& _selectionSettings;
  Lifetime _compositeDisposable;
  Command<PointerEvent> _onDoubleClick;
  double _lastClick = 0;
};

// The order of the selection cast's hits: the higher layer first, then the older collider, then the nearer hit.
bool SelectsBefore(const RaycastHit& x, const RaycastHit& y);

class ISelectionService : public Interface {
 public:
  virtual void Hide() = 0;
};

class SelectionService final : public Service, public ISelectionService {
 public:
  // The cast keeps this many hits, nearest first.
  static constexpr size_t kCastHits = 6;

  SelectionService(const frame::ISelectionSettings& selectionSettings, engine::Camera& camera,
                   ICameraController& cameraController, SelectController& selectController,
                   IDoubleClickService& doubleClickService, frame::ITimeScaleService& timeScaleService);

  void Inject(Scope& scope) override { _resolver = &scope; }
  void Start() override;
  void Dispose() override;

  // Closes the open menu, if any.
  void Hide() override;
  // Fired after a menu opened.
  const Command<>& OnOpen() const { return _onOpen; }
  // The selectable under a screen point, or none.
  Ref<world::ISelectable> Pick(Vec2 screenPosition) const;
  Ref<world::ISelectable> Selected() const { return _selectable; }

  void Select(const PointerEvent& event);

 private:
  const frame::ISelectionSettings& _selectionSettings;
  Ref<engine::Camera> _camera;
  ICameraController& _cameraController;
  SelectController& _selectController;
  IDoubleClickService& _doubleClickService;
  frame::ITimeScaleService& _timeScaleService;
  Ref<Scope> _resolver;
  Lifetime _disposable;
  Command<> _onOpen;
  Ref<world::ISelectable> _selectable;
  Ref<world::ISelectable> _lastSelectable;
  ActivityHandle _onDestroy;
};

}  // namespace sandbox
