#include "sandbox/scene/game_hud_window.h"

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
  AddAt<ConversationController>(0);
  if (Has<C4MenuController>()) AddAt<C4MenuController>(2);
  AddAt<frame::TimeScaleController>(5);
  AddAt<InventoryController>(7);
  AddAt<SelectController>(8);
  // Each row button is put first in the row as it is ordered, so they are taken right to left.
  AddAt<SandBoxRestartController>(9);
  AddAt<SaveButtonControllerController>(8);
  AddAt<SandboxHomeController>(7);
  AddAt<UnlockHolderController>(9);
  AddAt<ShootingLineController>(11);
  AddAt<CameraFollowController>(12);
  AddAt<TipsController>(1);
}

void GameHudWindow::SetState(const frame::UiWindowState& state) {
  const auto controllers = Controllers();
  for (size_t i = 0; i < controllers.size(); ++i) {
    controllers[i]->SetState({state.IsActive, state.InFocus, _orders[i]});
  }
  ProcessState();
}

}  // namespace sandbox
