#pragma once

// The save window: a pop-up over the HUD listing the autosave and every slot save with its name, date and picture,
// and a cell for a new save while there are fewer than kMaxSlotsForNew + 1 slots. A save is loaded, shared as text
// or deleted from its cell; the share-load button stores the save on the clipboard as a new slot. The cells are
// built after the scene's start and again after every change of the save files, open or not.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/template.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_base.h"
#include "sandbox/inventory/inventory_controller.h"

namespace engine {
class Button;
class Camera;
struct Image;
}  // namespace engine

namespace frame {
class Analytics;
}  // namespace frame

namespace sandbox {

using namespace engine;
struct DataComposite;
class GameSavePanel;
class ISandboxSaveService;
class ISaveDataProvider;
class LoadConfrimPanel;
class SaveConfirmPanel;

class SaveMenuButtonView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> Button;
};

// The save button in the inventory's row, between home and restart.
class SaveButtonControllerController final : public frame::UiController<SaveMenuButtonView>,
                                             public IInventoryButtonController {
 public:
  int Order() const override { return 8; }
  void SetParent(Ref<SceneObject> parent) override;

 protected:
  void OnShow() override;
  void OnHide() override { _openWindow.EndActivities(); }

 private:
  void OnClick();

  Lifetime _openWindow;
};

class GameSaveWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "GameSaveWindow"; }

 protected:
  void AddControllers() override;
};

class GameSaveView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Template PanelPrefab;
  Ref<SceneObject> PanelsRoot;
  Ref<engine::Button> CloseButton;
  Ref<engine::Button> ShareLoadButton;
  Ref<SaveConfirmPanel> ConfirmPanel;
  Ref<LoadConfrimPanel> LoadConfirmPanel;
};

class GameSaveController final : public frame::UiController<GameSaveView> {
 public:
  // With this many slot saves or fewer a new one may still be made from the window.
  static constexpr size_t kMaxSlotsForNew = 10;
  // A clipboard text this short is not taken for a save.
  static constexpr size_t kMinShareText = 10;

  GameSaveController(ISaveDataProvider& provider, ISandboxSaveService& saveService, engine::Camera& camera,
                     frame::Analytics& analytics);

  void PostStart() override;

  void OnLoadClick(GameSavePanel& panel);
  void DeleteSave(const DataComposite& save);
  // Photographs the scene at once, then asks for the name.
  void CreateSave();
  // From the clipboard to a new slot; true when one was stored.
  bool LoadShare();
  // Destroys every cell and builds them again.
  void RefreshPanels();

  const std::vector<Ref<GameSavePanel>>& Panels() const { return _panels; }
  // The name offered for the next slot.
  std::string ProposedName() const;
  // Stores the scene as a new slot under that name, cut to its first 16 UTF-16 units, with that picture.
  void StoreNewSave(const std::string& name, std::shared_ptr<engine::Image> picture);

 private:
  void CreatePanels();
  // Its main button is named for scripts: AutoSave, SaveSlot or NewSave.
  Ref<GameSavePanel> MakePanel(std::string name);

  ISaveDataProvider& _provider;
  ISandboxSaveService& _saveService;
  Ref<engine::Camera> _camera;
  frame::Analytics& _analytics;
  std::vector<Ref<GameSavePanel>> _panels;
  Lifetime _subscriptions;
};

}  // namespace sandbox
