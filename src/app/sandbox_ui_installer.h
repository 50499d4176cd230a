#pragma once

// The sandbox's UI: its canvas, every HUD view with its controller, the HUD and save windows and the scene's window
// controller, and the selection that opens the action menu.

#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace frame {
class SelectionSettings;
}

namespace sandbox {
class BlockedData;
class InventoryPanels;
}  // namespace sandbox

namespace app {

class GameUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _inventory;
  engine::Template _selectMenu;
  engine::Template _conversation;
  engine::Template _c4Menu;
  engine::Template _home;
  engine::Template _restart;
  engine::Template _saveButton;
  engine::Template _saveWindow;
  engine::Template _shootingLine;
  engine::Template _unlockHolder;
  engine::Template _cameraFollow;
  engine::Template _tips;
  engine::Template _tutorial;
  engine::Template _dailyReward;
  // The meta-game's pieces; a scene may leave each out.
  engine::Template _eventsView;
  engine::Template _scrollEventsHolder;
  engine::Template _rouletteView;
  engine::Template _rouletteButton;
  engine::Template _shopButton;
  engine::Template _shopView;
  engine::Asset<sandbox::InventoryPanels> _panels;
  engine::Asset<sandbox::BlockedData> _blocked;
  engine::Asset<frame::SelectionSettings> _selectionSettings;
};

}  // namespace app
