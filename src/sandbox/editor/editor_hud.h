#pragma once

// The character editor's HUD: the inventory of dresses by tab and the home button. A dress cell dragged and let go
// over a part of the mannequin dresses that part; nothing follows the finger on the way.

#include <memory>
#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/physics/queries.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_base.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/inventory/widgets.h"

namespace engine {
class Camera;
}

namespace frame {
class IUiSettingsService;
}

namespace sandbox {

using namespace engine;
class EditorObjectInfo;
class EditorPanels;
class IEditorObjectsProvider;
class InEditorCharacterPart;

class EditorHud final : public frame::WindowBase {
 public:
  std::string Name() const override { return "EditorHud"; }

 protected:
  void AddControllers() override;
};

// A dress cell. A drag on it only asks whether it is blocked; its end casts from the camera through the finger.
class BaseEditorDragNDropPresenter : public Object {
 public:
  // How far the drop's ray looks, in world units.
  static constexpr float kDropDistance = 100;

  virtual Ref<DragNDropWidget> Widget() const = 0;
  virtual Ref<engine::Camera> Camera() const = 0;
  virtual const EditorObjectInfo& ObjectInfo() const = 0;
  virtual bool IsBlocked() const = 0;
  virtual void Dispose() = 0;
  virtual void Disable() = 0;
  virtual void Enable();
  virtual void OnDrop(InEditorCharacterPart& /*part*/, const RaycastHit& /*hit*/) {}

  // What the widget's end of drag calls; open for tests that drop by hand.
  void OnEndDrag(const PointerEvent& event);

 private:
  Lifetime _dragsEvents;
};

class CharacterPartPresenter final : public BaseEditorDragNDropPresenter {
 public:
  CharacterPartPresenter(DragNDropWidget& widget, const EditorObjectInfo& info) : _widget(&widget), _info(info) {}

  void Inject(Scope& scope) override;
  Ref<DragNDropWidget> Widget() const override { return _widget; }
  Ref<engine::Camera> Camera() const override { return _camera; }
  const EditorObjectInfo& ObjectInfo() const override { return _info; }
  bool IsBlocked() const override { return false; }
  void Dispose() override {}
  void Disable() override;
  void OnDrop(InEditorCharacterPart& part, const RaycastHit& hit) override;

 private:
  Ref<engine::Camera> _camera;
  Ref<IEditorObjectsProvider> _objectsProvider;
  Ref<DragNDropWidget> _widget;
  const EditorObjectInfo& _info;
};

// One tab and its page of dress cells.
class EditorInventoryPresenter final : public Object {
 public:
  EditorInventoryPresenter(Scope& resolver, const InventoryView& view, ButtonWidget& button, ScrollView& page,
                           std::string icon);

  void AddObject(const EditorObjectInfo& info);
  void Initialize();
  void Show();
  void Hide();
  void Dispose();

  bool IsShow() const { return _isShow; }
  const Signal<EditorInventoryPresenter*>& OnButtonClicked() const { return _onButtonClicked; }
  const std::vector<std::unique_ptr<CharacterPartPresenter>>& Cells() const { return _cells; }

 private:
  Scope& _resolver;
  Template _widget;
  Ref<ButtonWidget> _button;
  Ref<ScrollView> _page;
  std::string _ico;
  Color _active;
  Color _inactive;
  bool _isShow = false;
  std::vector<std::unique_ptr<CharacterPartPresenter>> _cells;
  Signal<EditorInventoryPresenter*> _onButtonClicked;
};

class EditorInventoryController final : public frame::UiController<InventoryView> {
 public:
  EditorInventoryController(frame::IUiSettingsService& uiSettings, const EditorPanels& editorPanelData)
      : _uiSettingsService(uiSettings), _editorPanelData(editorPanelData) {}

  // The scope whose container injects the cells and lists the inventory buttons; set once it is built.
  void SetResolver(Scope& scope);
  void Start() override;
  void Dispose() override;

  // Toggles the panel when the drag went left by more than a sixth of where it ended.
  void TryClose(Vec2 beginPos, Vec2 endPos);
  static bool IsCloseSwipe(Vec2 beginPos, Vec2 endPos) { return beginPos.x > 1.2f * endPos.x; }

  const std::vector<std::unique_ptr<EditorInventoryPresenter>>& Panels() const { return _panels; }
  Ref<EditorInventoryPresenter> ActivePanel() const { return _activePanelPresenter; }

 private:
  void Build();
  void OnPresenterButtonClicked(EditorInventoryPresenter* presenter);

  frame::IUiSettingsService& _uiSettingsService;
  std::vector<Ref<IInventoryButtonController>> _inventoryButtons;
  Ref<Scope> _resolver;
  const EditorPanels& _editorPanelData;
  Vec2 _beginDragPoint;
  std::vector<std::unique_ptr<EditorInventoryPresenter>> _panels;
  Ref<EditorInventoryPresenter> _activePanelPresenter;
  Lifetime _composite;
};

}  // namespace sandbox
