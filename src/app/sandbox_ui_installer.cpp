#include "app/sandbox_ui_installer.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/data/tuning_data.h"
#include "frame/services/scene_loader.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "frame/windows/window_messages.h"
#include "meta/daily_reward/daily_reward.h"
#include "sandbox/c4/c4_menu.h"
#include "sandbox/camera/camera_controller.h"
#include "sandbox/camera/camera_follow.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/save/game_save_window.h"
#include "sandbox/save/sandbox_save_service.h"
#include "sandbox/save/save_data_provider.h"
#include "sandbox/scene/game_hud_window.h"
#include "sandbox/scene/hud_controllers.h"
#include "sandbox/selection/select_controller.h"
#include "sandbox/selection/selection_service.h"
#include "sandbox/tips/tips_controller.h"
#include "sandbox/tips/tutorial_service.h"

namespace app {

using namespace sandbox;
using frame::RegisterUiView;

REGISTER_TYPE(GameUiInstaller);

void GameUiInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_inventory);
  REQUIRED_FIELD(_selectMenu);
  REQUIRED_FIELD(_conversation);
  REQUIRED_FIELD(_home);
  REQUIRED_FIELD(_restart);
  REQUIRED_FIELD(_saveButton);
  REQUIRED_FIELD(_saveWindow);
  REQUIRED_FIELD(_shootingLine);
  REQUIRED_FIELD(_unlockHolder);
  REQUIRED_FIELD(_cameraFollow);
  REQUIRED_FIELD(_tips);
  REQUIRED_FIELD(_tutorial);
  FIELD(_dailyReward);
  REQUIRED_FIELD(_panels);
  REQUIRED_FIELD(_blocked);
  REQUIRED_FIELD(_selectionSettings);
  FIELD(_c4Menu);
}

void GameUiInstaller::Install(ScopeBuilder& builder) {
  builder.AddAsset(_panels);
  builder.AddAsset(_blocked);
  builder.AddAsset(_selectionSettings);
  const Ref<SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("HudCanvas");
  // Drawn in sibling order, later on top: the inventory and its buttons, then the menu, the line, the hints, the
  // dialog and the tutorial.
  RegisterUiView<UnlockHolderController, UnlockHolderView>(builder, _unlockHolder, canvas);
  RegisterUiView<InventoryController, InventoryView>(builder, _inventory, canvas);
  // The row's buttons go by these names in scripts.
  RegisterUiView<SandboxHomeController, HomeView, IInventoryButtonController>(builder, _home, canvas)
      ->Self()
      .SetName("HomeButton");
  RegisterUiView<SandBoxRestartController, RestartView, IInventoryButtonController>(builder, _restart, canvas)
      ->Self()
      .SetName("RestartButton");
  RegisterUiView<SaveButtonControllerController, SaveMenuButtonView, IInventoryButtonController>(builder, _saveButton,
                                                                                                 canvas)
      ->Self()
      .SetName("SaveButton");
  RegisterUiView<SelectController, SelectMenuView>(builder, _selectMenu, canvas);
  // Scenes without timed charges may leave the keypad out.
  if (_c4Menu) RegisterUiView<C4MenuController, C4MenuView>(builder, _c4Menu, canvas);
  RegisterUiView<ShootingLineController, ShootingLineView, world::IShootingLineController>(builder, _shootingLine,
                                                                                           canvas);
  RegisterUiView<CameraFollowController, CameraFollowView>(builder, _cameraFollow, canvas);
  RegisterUiView<GameSaveController, GameSaveView>(builder, _saveWindow, canvas);
  RegisterUiView<TipsController, TipsView>(builder, _tips, canvas);
  RegisterUiView<ConversationController, ConversationView>(builder, _conversation, canvas);
  // Over the HUD, as the pop-up it opens in.
  RegisterUiView<TutorialController, TutorialView>(builder, _tutorial, canvas);
  // Over the whole HUD, and shown only by its service when a gift is due; a sandbox without the view offers none.
  if (_dailyReward) {
    RegisterUiView<meta::DailyRewardController, meta::DailyRewardView>(builder, _dailyReward, canvas);
    builder.Add<meta::DailyRewardService, meta::IDailyRewardService>();
  } else {
    builder.Add<meta::NoDailyReward, meta::IDailyRewardService>();
  }
  builder.OnBuilt([](Scope& scope) { scope.Get<InventoryController>().SetResolver(scope); });
  builder.Add<DoubleClickService, IDoubleClickService>();
  builder.Add<SelectionService, ISelectionService>();
  frame::RegisterWindow<GameHudWindow>(builder);
  frame::RegisterWindow<GameSaveWindow>(builder);
  frame::RegisterWindow<TutorialWindow>(builder);
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace app
