/*
 * Fills the sandbox scene's scope from three sides: scene objects and services, data assets, and
 * start-up code. Describe binds an installer's fields from content, and Install hands those same
 * fields to the builder. Services are registered mostly under their own class plus the interfaces
 * that others ask for. GameInitialize is built from two of these interfaces: the tutorial is
 * registered here, while the daily reward comes from GameUiInstaller, so the scene needs both
 * installers.
 */
#include "app/sandbox_installers.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/audio/audio_service.h"
#include "frame/data/catalogue_data.h"
#include "frame/data/tuning_data.h"
#include "frame/services/progression.h"
#include "frame/services/scene_loader.h"
#include "frame/services/time_services.h"
#include "frame/settings/game_setting.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/window_messages.h"
#include "meta/daily_reward/daily_reward.h"
#include "sandbox/camera/camera_controller.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/inventory/item_notification_service.h"
#include "sandbox/objects/factories.h"
#include "sandbox/objects/sandbox_repository.h"
#include "sandbox/save/sandbox_save_service.h"
#include "sandbox/save/save_data_provider.h"
#include "sandbox/scene/game_hud_window.h"
#include "sandbox/selection/select_controller.h"
#include "sandbox/selection/selection_service.h"
#include "sandbox/tips/tip_service.h"
#include "sandbox/tips/tutorial_service.h"
#include "units/flying/grid_builder.h"
#include "world/services/slow_motion_service.h"

namespace app {

using namespace sandbox;

REGISTER_TYPE(GameInstaller);
REGISTER_TYPE(GameScriptableInstaller);
REGISTER_TYPE(SandBoxInitializeInstaller);

void GameInstaller::Describe(Fields& fields) {
  SceneInstaller::Describe(fields);
  FIELD(_gridBuilder);
}

void GameInstaller::Install(ScopeBuilder& builder) {
  // All three factories share world::IFactory, so that interface alone does not pick one out; the
  // second argument is what names the kind.
  builder.Add<CharacterFactory, world::ICharacterFactory, world::IFactory>();
  builder.Add<WeaponFactory, world::IWeaponFactory, world::IFactory>();
  builder.Add<CommonObjFactory, world::ICommonObjFactory, world::IFactory>();
  AddPoolsAndCamera(builder);
  builder.Add<MainFactory, world::IMainFactory>();
  // The field is optional in Describe, so the reference may be empty; the test keeps an empty
  // instance out of the scope.
  if (_gridBuilder) builder.AddInstance(_gridBuilder);
  builder.Add<SandboxRepository, world::ISandboxRepository>();
  builder.Add<world::SlowMotionService>();
  builder.Add<frame::AudioService, frame::IAudioService>();
  builder.Add<frame::FalloutObserveService, frame::IFalloutObserveService>();
  // The contents are loaded before the camera, in this order.
  builder.Add<SandboxRepositorySaver, ISaveable>();
  builder.Add<CameraController, ICameraController, ISaveable>();
  builder.Add<SaveDataProvider, ISaveDataProvider>();
  builder.Add<SandboxSaveService, ISandboxSaveService>();
  builder.Add<DragHandler>();
  builder.Add<DraggableRayCastController>();
  builder.Add<ResourcesHolder, world::IResourcesHolder>();
}

// All five assets are required, which is why Install adds them without testing any.
void GameScriptableInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_dragData);
  REQUIRED_FIELD(_cameraSettings);
  REQUIRED_FIELD(_factoryData);
  REQUIRED_FIELD(_vfxData);
  REQUIRED_FIELD(_slowMoData);
}

void GameScriptableInstaller::Install(ScopeBuilder& builder) {
  builder.AddAsset(_dragData);
  builder.AddAsset(_cameraSettings);
  builder.AddAsset(_factoryData);
  builder.AddAsset(_vfxData);
  builder.AddAsset(_slowMoData);
}

void SandBoxInitializeInstaller::Install(ScopeBuilder& builder) {
  builder.Add<TutorialService, ITutorialService>();
  builder.Add<TipService>();
  builder.Add<ItemNotificationService>();
  builder.Add<GameInitialize>();
}

// The window is asked for by its type, which GameUiInstaller registers.
void GameInitialize::Initialize() { frame::OpenWindow<GameHudWindow>(); }

// The daily gift goes first, then the hand tutorial; both end with the scene.
void GameInitialize::PostStart() {
  Run([this]() -> Task<> {
    // Each co_await holds the coroutine until its task is done, so the tutorial does not begin
    // while the gift is still being shown. A scene without gifts has NoDailyReward behind the same
    // interface, so no test is needed here.
    co_await _dailyRewardService.ShowDailyRewardService();
    co_await _tutorialService.TryShowTutorial();
  });
}

}  // namespace app
