#include "sandbox/scene/game_hud_window.h"

#include <algorithm>

#include "frame/speed/time_scale_controller.h"
#include "sandbox/c4/c4_menu.h"
#include "sandbox/camera/camera_follow.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/save/game_save_window.h"
#include "sandbox/scene/hud_controllers.h"
#include "sandbox/selection/select_controller.h"
#include "sandbox/tips/tips_controller.h"

namespace sandbox {

void GameHudWindow::AddControllers() {
  // The orders follow from the full list: a controller's place less the inventory buttons and events strip before it.
  // Places leave room for the meta-game's pieces between these.
  std::vector<Entry> entries;
  AddAt<ConversationController>(entries, 0, 0);
  if (Has<C4MenuController>()) AddAt<C4MenuController>(entries, 30, 2);
  AddAt<frame::TimeScaleController>(entries, 50, 5);
  AddAt<InventoryController>(entries, 70, 7);
  // Over the inventory: a menu opened beside the panel spreads its buttons over it, and a finger must reach them.
  AddAt<SelectController>(entries, 80, 6);
  // Each row button is put first in the row as it is ordered, so they are taken right to left.
  AddAt<SandBoxRestartController>(entries, 90, 9);
  AddAt<SaveButtonControllerController>(entries, 100, 8);
  AddAt<SandboxHomeController>(entries, 110, 7);
  AddAt<UnlockHolderController>(entries, 120, 9);
  AddAt<ShootingLineController>(entries, 130, 11);
  AddAt<CameraFollowController>(entries, 140, 12);
  AddAt<TipsController>(entries, 150, 1);
  for (const Ref<IHudPiece>& piece : Container().All<IHudPiece>()) {
    entries.push_back({piece->HudPlace(), piece.As<frame::IUiController>(), piece->HudOrder()});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Place < b.Place; });
  for (const Entry& entry : entries) {
    AddController(entry.Controller);
    _orders.push_back(entry.Order);
  }
}

void GameHudWindow::SetState(const frame::UiWindowState& state) {
  const auto controllers = Controllers();
  for (size_t i = 0; i < controllers.size(); ++i) {
    controllers[i]->SetState({state.IsActive, state.InFocus, _orders[i]});
  }
  ProcessState();
}

}  // namespace sandbox
