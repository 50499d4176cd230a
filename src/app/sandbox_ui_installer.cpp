/*
 * Builds the sandbox's HUD on one canvas. Install makes the canvas, registers each view template
 * with its controller under it, and ends with the windows and the controller that manages them.
 * The order of the view registrations is also the drawing order, so moving a line changes what
 * covers what. Optional pieces are registered only when their template is set, and Describe checks
 * that those which need each other come in pairs.
 */
#include "app/sandbox_ui_installer.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/adverts/adv_services.h"
#include "frame/audio/audio_service.h"
#include "frame/data/events_data.h"
#include "frame/data/tuning_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/analytics.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "frame/windows/window_messages.h"
#include "meta/daily_reward/daily_reward.h"
#include "meta/events/events_controller.h"
#include "meta/events/scroll_events_holder.h"
#include "meta/roulette/roulette_button.h"
#include "meta/roulette/roulette_controller.h"
#include "meta/roulette/roulette_service.h"
#include "meta/shop/shop.h"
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
#include "world/repository/factory.h"

namespace app {

using namespace sandbox;
using frame::RegisterUiView;

REGISTER_TYPE(GameUiInstaller);

// Install uses the required templates without a test and tests each optional one first. A view
// that changes from one kind to the other has to change in both methods.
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
  FIELD(_eventsView);
  FIELD(_scrollEventsHolder);
  FIELD(_rouletteView);
  FIELD(_rouletteButton);
  FIELD(_shopButton);
  FIELD(_shopView);
  // Compares presence, not content: two set templates pass and so do two empty ones, while a strip
  // without a carousel gives true against false and fails. Install tests each half separately, so
  // it would otherwise register one without the other.
  fields.Check(static_cast<bool>(_eventsView) == static_cast<bool>(_scrollEventsHolder),
               "the events strip and its carousel come together");
  // RouletteService is added along with the view, so a button alone would come without the service
  // as well as without the view.
  fields.Check(static_cast<bool>(_rouletteView) == static_cast<bool>(_rouletteButton),
               "the roulette and its button come together");
  fields.Check(static_cast<bool>(_shopButton) == static_cast<bool>(_shopView), "the shop and its button come together");
}

void GameUiInstaller::Install(ScopeBuilder& builder) {
  builder.AddAsset(_panels);
  builder.AddAsset(_blocked);
  builder.AddAsset(_selectionSettings);
  // Made during Install rather than after the scope is built, because each view registered below
  // needs it as its parent.
  const Ref<SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("HudCanvas");
  // Drawn in sibling order, later on top: the inventory and its buttons, then the menu, the line, the hints, the
  // dialog and the tutorial.
  RegisterUiView<UnlockHolderController, UnlockHolderView>(builder, _unlockHolder, canvas);
  if (_eventsView) {
    // The extra IHudPiece lets the optional pieces of the HUD be found through one interface,
    // without naming the meta-game's classes.
    RegisterUiView<meta::EventsController, meta::EventsView, IHudPiece>(builder, _eventsView, canvas);
  }
  RegisterUiView<InventoryController, InventoryView>(builder, _inventory, canvas);
  // The row's buttons go by these names in scripts.
  RegisterUiView<SandboxHomeController, HomeView, IInventoryButtonController>(builder, _home, canvas)
      ->Self()
      .SetName("HomeButton");
  // The result of RegisterUiView leads to the scene object of the piece just made, so it can be
  // named on the spot.
  RegisterUiView<SandBoxRestartController, RestartView, IInventoryButtonController>(builder, _restart, canvas)
      ->Self()
      .SetName("RestartButton");
  RegisterUiView<SaveButtonControllerController, SaveMenuButtonView, IInventoryButtonController>(builder, _saveButton,
                                                                                                 canvas)
      ->Self()
      .SetName("SaveButton");
  if (_shopButton) {
    // This button carries two interfaces: IInventoryButtonController, as home, restart and save
    // do, and IHudPiece, as the roulette button does. The roulette button has only the second.
    RegisterUiView<meta::ShopButtonController, meta::ShopButtonView, IInventoryButtonController, IHudPiece>(
        builder, _shopButton, canvas)
        ->Self()
        .SetName("ShopButton");
  }
  if (_rouletteButton) {
    RegisterUiView<meta::RouletteButtonController, meta::RouletteButtonView, IHudPiece>(builder, _rouletteButton,
                                                                                        canvas)
        ->Self()
        .SetName("RouletteButton");
  }
  RegisterUiView<SelectController, SelectMenuView>(builder, _selectMenu, canvas);
  // Scenes without timed charges may leave the keypad out.
  if (_c4Menu) RegisterUiView<C4MenuController, C4MenuView>(builder, _c4Menu, canvas);
  // Also registered under an interface of the world layer, so that code there can use the line
  // without knowing the sandbox's class.
  RegisterUiView<ShootingLineController, ShootingLineView, world::IShootingLineController>(builder, _shootingLine,
                                                                                           canvas);
  RegisterUiView<CameraFollowController, CameraFollowView>(builder, _cameraFollow, canvas);
  RegisterUiView<GameSaveController, GameSaveView>(builder, _saveWindow, canvas);
  RegisterUiView<TipsController, TipsView>(builder, _tips, canvas);
  RegisterUiView<ConversationController, ConversationView>(builder, _conversation, canvas);
  // The pop-ups of the meta-game, over the HUD.
  if (_scrollEventsHolder) {
    RegisterUiView<meta::ScrollEventsHolderController, meta::ScrollEventsHolder>(builder, _scrollEventsHolder, canvas);
    // The window is registered only together with its view, so a scene without the carousel does
    // not offer a window that has nothing to show.
    frame::RegisterWindow<meta::FullScreenEventsWindow>(builder);
  }
  // The roulette is registered in two places because of the drawing order: its button lies beneath
  // the action menu and the dialog, while the view has to open above them.
  if (_rouletteView) {
    RegisterUiView<meta::RouletteController, meta::RouletteView>(builder, _rouletteView, canvas);
    frame::RegisterWindow<meta::RouletteWindow>(builder);
    builder.Add<meta::RouletteService>();
  }
  if (_shopView) {
    RegisterUiView<meta::ShopController, meta::ShopView>(builder, _shopView, canvas);
    frame::RegisterWindow<meta::ShopWindow>(builder);
  }
  // Over the HUD, as the pop-up it opens in.
  RegisterUiView<TutorialController, TutorialView>(builder, _tutorial, canvas);
  // Over the whole HUD, and shown only by its service when a gift is due; a sandbox without the view offers none.
  if (_dailyReward) {
    RegisterUiView<meta::DailyRewardController, meta::DailyRewardView>(builder, _dailyReward, canvas);
    builder.Add<meta::DailyRewardService, meta::IDailyRewardService>();
  } else {
    // GameInitialize takes an IDailyRewardService by reference, so one has to be registered on
    // either branch or it could not be built.
    builder.Add<meta::NoDailyReward, meta::IDailyRewardService>();
  }
  // The inventory's controller needs the finished scope as its resolver. During Install there is
  // only the builder, so the hand-over waits for the callback that runs once the scope exists.
  builder.OnBuilt([](Scope& scope) { scope.Get<InventoryController>().SetResolver(scope); });
  builder.Add<DoubleClickService, IDoubleClickService>();
  builder.Add<SelectionService, ISelectionService>();
  frame::RegisterWindow<GameHudWindow>(builder);
  frame::RegisterWindow<GameSaveWindow>(builder);
  frame::RegisterWindow<TutorialWindow>(builder);
  // Takes the windows addressed to UiScope::Local and places them on the HUD's canvas. Windows
  // that live across scenes belong to UiScope::Project and have a controller and canvas of their
  // own.
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace app
