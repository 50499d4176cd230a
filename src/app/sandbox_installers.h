#pragma once

// What the sandbox's scope is made of: its services and scene objects, and the data they read.

#include "app/scene_installer.h"
#include "engine/container/scope.h"
#include "engine/content/asset.h"

namespace frame {
class CameraSettings;
class DragData;
class FactoryData;
class SlowMoData;
class VFXData;
}  // namespace frame

namespace sandbox {
class ITutorialService;
}

namespace cast {
class GridBuilder;
}

namespace meta {
class IDailyRewardService;
}

namespace app {

// The factories first, then the scene's objects and services.
class GameInstaller final : public SceneInstaller {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  // The obstacle map the flying units ask for paths; a scene without one has no flyers.
  engine::Ref<cast::GridBuilder> _gridBuilder;
};

// The sandbox's data, each under the interfaces it offers.
class GameScriptableInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Asset<frame::DragData> _dragData;
  engine::Asset<frame::CameraSettings> _cameraSettings;
  engine::Asset<frame::FactoryData> _factoryData;
  engine::Asset<frame::VFXData> _vfxData;
  engine::Asset<frame::SlowMoData> _slowMoData;
};

// The scene's start-up and what runs beside it: the save services, hints, rewards and the hand tutorial as they come.
// List it after the UI's installer, so that the window controller hears the HUD's opening.
class SandBoxInitializeInstaller final : public engine::Installer {
 public:
  void Install(engine::ScopeBuilder& builder) override;
};

// Opens the HUD as the scope initialises, before any service starts. The daily reward and then the hand tutorial
// follow it at start, once the scene has them.
class GameInitialize final : public engine::Service {
 public:
  GameInitialize(sandbox::ITutorialService& tutorialService, meta::IDailyRewardService& dailyRewardService)
      : _tutorialService(tutorialService), _dailyRewardService(dailyRewardService) {}
  void Initialize() override;
  void PostStart() override;

 private:
  sandbox::ITutorialService& _tutorialService;
  meta::IDailyRewardService& _dailyRewardService;
};

}  // namespace app
