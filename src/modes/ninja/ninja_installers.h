#pragma once

// What the blade scene's scope is made of: its services and scene objects, its data, and its views and windows.
// Content lists the three in Scenes/Ninja's ScopeRoot.

#include <vector>

#include "engine/container/data_assets_installer.h"
#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace engine {
class Camera;
}

namespace modes::ninja {

class NinjaKnife;

// The services, in the order they start: the blade, the cutting, the start-up, the level and heads, the level's
// end, the life, the launches.
class NinjaInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Ref<NinjaKnife> _knife;
  engine::Ref<engine::Camera> _camera;
};

// Each data asset under the interfaces it offers.
class NinjaScriptableInstaller final : public engine::DataAssetsInstaller {};

class NinjaUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _home;
  engine::Template _health;
  engine::Template _lastHitCount;
  engine::Template _levelCounter;
  engine::Template _lose;
  engine::Template _sandboxUnlock;
  engine::Template _endStage;
  // The countdown before an advert.
  engine::Template _adv;
};

}  // namespace modes::ninja
