#pragma once

// The inventory: a panel on the left that slides in and out, with a tab for each catalogue panel and a scrolling
// page of cells under each, of which only the active one shows. A swipe to the left over it closes it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/command.h"
#include "engine/tween/tween.h"
#include "frame/data/catalogue_data.h"
#include "frame/windows/ui_controller.h"
#include "sandbox/inventory/drag_n_drop_presenter.h"

namespace engine {
class Button;
class CanvasGroup;
class Icon;
class RectBox;
class ScrollView;
namespace ui {
class Image;
}
}  // namespace engine

namespace frame {
class IUiSettingsService;
}

namespace sandbox {

using namespace engine;
class ButtonWidget;
class SandboxInventoryPanelPresenter;

// Items that get no cell at all, by kind.
class BlockedData final : public DataAsset {
 public:
  void Describe(Fields& fields) override;
  bool Holds(const std::vector<Asset<frame::ObjectDataSo>>& list, const frame::ObjectDataSo& item) const;

  std::vector<Asset<frame::ObjectDataSo>> BlockedWeapons;
  std::vector<Asset<frame::ObjectDataSo>> BlockedCharacters;
  std::vector<Asset<frame::ObjectDataSo>> BlockedStuff;
};

// The tabs, in order.
class InventoryPanels final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::vector<Asset<frame::PanelData>> Panels;
};

// The panel's slide handle; it toggles without looking at where the panel is.
class HideUiHorizontal final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;
  void Process();
  bool IsShown() const { return _isShown; }

 private:
  Ref<engine::Button> _button;
  Ref<engine::RectBox> _rectTransform;
  std::string _closedSprite;
  std::string _openedSprite;
  Ref<engine::Icon> _img;
  float _openedPos = 0;
  float _hidedPos = -600;
  float _duration = 0.25f;
  bool _isShown = true;
  Tween _slide;
};

class InventoryView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::CanvasGroup> OpenCloseGroup;
  Ref<SceneObject> EventsTransform;
  Template Widget;
  Ref<SceneObject> ButtonHolder;
  Ref<SceneObject> ItemsContentHolder;
  Template ItemsContentPrefab;
  Template ButtonPrefab;
  // The floating button under a locked cell's preview.
  Template UnlockButtonPrefab;
  Ref<ui::Image> BG;
  // The tab backgrounds, active and not.
  Color Active;
  Color Inactive;
  Ref<SceneObject> MainButtonsHolder;
  Ref<sandbox::HideUiHorizontal> HideUiHorizontal;
};

// A HUD button that lives in the inventory's row of main buttons.
class IInventoryButtonController : public Interface {
 public:
  // Its place in the row.
  virtual int Order() const = 0;
  virtual void SetParent(Ref<SceneObject> parent) = 0;
};

// One group of a page: the cells of one catalogue group, made by the group's kind.
class IGroupPresenter {
 public:
  virtual ~IGroupPresenter() = default;
  virtual const std::string& Name() const = 0;
  virtual void Initialize() = 0;
  virtual SandboxInventoryPanelPresenter& PanelPresenter() const = 0;
  virtual const std::vector<Ref<IDragNDropPresenter>>& Presenters() const = 0;
  virtual void Dispose() = 0;
};

enum class GroupKind { Character, Weapon, Plain };

class GroupPresenter final : public IGroupPresenter {
 public:
  GroupPresenter(GroupKind kind, const frame::GroupData& data, SandboxInventoryPanelPresenter& panel,
                 InventoryController& inventory, Scope& resolver);
  ~GroupPresenter() override { Dispose(); }

  const std::string& Name() const override { return _groupData.GroupName; }
  void Initialize() override;
  SandboxInventoryPanelPresenter& PanelPresenter() const override { return _panel; }
  const std::vector<Ref<IDragNDropPresenter>>& Presenters() const override { return _presenterRefs; }
  void Dispose() override;

 private:
  void Add(const frame::ObjectData& data, bool unlocked);

  GroupKind _kind;
  const frame::GroupData& _groupData;
  SandboxInventoryPanelPresenter& _panel;
  InventoryController& _inventory;
  Scope& _resolver;
  std::vector<std::unique_ptr<BaseSandboxDragNDropPresenter>> _dropPresenter;
  std::vector<Ref<IDragNDropPresenter>> _presenterRefs;
  Lifetime _compositeDisposable;
};

// One tab and its page.
class SandboxInventoryPanelPresenter final : public Object {
 public:
  SandboxInventoryPanelPresenter(const InventoryView& view, ButtonWidget& button, ScrollView& page, std::string icon);

  void Initialize();
  void Show();
  void Hide();
  void Highlight();
  void Deprioritize();
  void Dispose();

  bool IsShow() const { return _isShow; }
  const Template& Widget() const { return _widget; }
  Ref<engine::ScrollView> ItemsContent() const { return _itemsContent; }
  Ref<ButtonWidget> TabButton() const { return _button; }
  const Signal<SandboxInventoryPanelPresenter*>& OnButtonClicked() const { return _onButtonClicked; }

  std::vector<std::unique_ptr<IGroupPresenter>> GroupPresenters;

 private:
  Template _widget;
  Ref<ButtonWidget> _button;
  Ref<engine::ScrollView> _itemsContent;
  std::string _ico;
  Color _active;
  Color _inactive;
  bool _isShow = false;
  Signal<SandboxInventoryPanelPresenter*> _onButtonClicked;
};

class InventoryController final : public frame::UiController<InventoryView> {
 public:
  InventoryController(const InventoryPanels& panels, const BlockedData& blocked, frame::IUiSettingsService& uiSettings);

  // The scope whose container injects the cells and lists the inventory buttons; set once it is built.
  void SetResolver(engine::Scope& scope);
  void Initialize() override;
  void Start() override;
  void Dispose() override;

  // Shows the cell of that id, if any, and tells ItemUpdate.
  void TryEnable(const std::string& id);
  // Slides the panel away when the two points make a swipe to the left.
  void TryClose(Vec2 beginPos, Vec2 endPos);
  static bool IsCloseSwipe(Vec2 beginPos, Vec2 endPos);

  const std::map<std::string, Ref<IDragNDropPresenter>>& AlItems() const { return _allDragNDropPresenters; }
  const Command<Ref<IDragNDropPresenter>>& ItemUpdate() const { return _onItemUpdate; }
  Ref<SandboxInventoryPanelPresenter> ActivePanel() const { return _activePanelPresenter; }
  Ref<engine::ScrollView> ActivePage() const;
  const std::vector<std::unique_ptr<SandboxInventoryPanelPresenter>>& Panels() const { return _presenters; }
  const BlockedData& BlockedObjects() const { return _blocked; }

 private:
  void Build();
  void OnPresenterButtonClicked(SandboxInventoryPanelPresenter* presenter);

  const InventoryPanels& _panels;
  const BlockedData& _blocked;
  frame::IUiSettingsService& _uiSettingsService;
  Ref<Scope> _resolver;
  std::vector<Ref<IInventoryButtonController>> _inventoryButtons;
  std::vector<std::unique_ptr<SandboxInventoryPanelPresenter>> _presenters;
  std::map<std::string, Ref<IDragNDropPresenter>> _allDragNDropPresenters;
  Command<Ref<IDragNDropPresenter>> _onItemUpdate;
  Ref<SandboxInventoryPanelPresenter> _activePanelPresenter;
  Vec2 _beginDragPoint;
  Lifetime _composite;
};

}  // namespace sandbox
