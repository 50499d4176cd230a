#include "app/sandbox_installers.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/data/tuning_data.h"
#include "frame/services/progression.h"
#include "frame/settings/game_setting.h"
#include "sandbox/camera/camera_controller.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "sandbox/objects/factories.h"
#include "sandbox/objects/sandbox_repository.h"

namespace app {

using namespace sandbox;

REGISTER_TYPE(GameInstaller);
REGISTER_TYPE(GameScriptableInstaller);

void GameInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_camera);
  REQUIRED_FIELD(_cameraTarget);
}

void GameInstaller::Install(ScopeBuilder& builder) {
  builder.Add<CharacterFactory, world::ICharacterFactory, world::IFactory>();
  builder.Add<WeaponFactory, world::IWeaponFactory, world::IFactory>();
  builder.Add<CommonObjFactory, world::ICommonObjFactory, world::IFactory>();
  builder.Add<MainFactory, world::IMainFactory>();
  builder.AddInstance(_camera);
  builder.AddInstance(_cameraTarget);
  builder.Add<SandboxRepository, world::ISandboxRepository>();
  builder.Add<frame::FalloutObserveService, frame::IFalloutObserveService>();
  builder.Add<CameraController, ICameraController>();
  builder.Add<DragHandler>();
  builder.Add<DraggableRayCastController>();
  builder.Add<ResourcesHolder, world::IResourcesHolder>();
}

void GameScriptableInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_dragData);
  REQUIRED_FIELD(_cameraSettings);
  REQUIRED_FIELD(_factoryData);
}

void GameScriptableInstaller::Install(ScopeBuilder& builder) {
  builder.AddAsset(_dragData);
  builder.AddAsset(_cameraSettings);
  builder.AddAsset(_factoryData);
}

}  // namespace app
