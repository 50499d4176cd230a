#pragma once

// What the survival scene's scope is made of: its services and scene objects, its data, and its views and windows.
// Content lists the three in Scenes/Survival's ScopeRoot.

#include <vector>

#include "engine/container/data_assets_installer.h"
#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "meta/kit/input_controller.h"

namespace engine {
class Camera;
}

namespace modes::survival {

class EndlessTeleportEnviroment;

// The services, in the order they start: the HUD, the level, the hero, the spawner, the repository, the arena, the
// pause button, the countdown, the crystals and the upgrades.
class SurvivalInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<EndlessTeleportEnviroment> _environment;
  // The crystal a killed enemy leaves: its root carries a SurvivalDrop.
  engine::Template _survivalDrop;
};

// Each data asset under the interfaces it offers.
class SurvivalScriptableInstaller final : public engine::DataAssetsInstaller {};

class SurvivalUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _boost;
  engine::Template _charge;
  engine::Template _crystals;
  engine::Template _endStage;
  engine::Template _hpBars;
  engine::Template _home;
  engine::Template _lose;
  engine::Template _sandboxUnlock;
  engine::Template _pause;
  engine::Template _timer;
  engine::Template _conversation;
  // The thumb controls of each event; the first serves an event that has none.
  std::vector<meta::InputViewBundle> _inputViews;
};

}  // namespace modes::survival
