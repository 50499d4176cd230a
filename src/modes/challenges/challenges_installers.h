#pragma once

// What the challenge scene's scope is made of: its services and scene objects, its data, and its views and windows.
// Content lists the three in Scenes/Challenges' ScopeRoot.

#include <vector>

#include "engine/container/data_assets_installer.h"
#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace engine {
class Camera;
}

namespace sandbox {
class CameraTarget;
}

namespace modes::challenges {

class CameraPath;
class SlingShot;

class ChallengesInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<SlingShot> _slingShot;
  engine::Ref<CameraPath> _cameraPath;
  engine::Ref<sandbox::CameraTarget> _cameraTarget;
};

// Each data asset under the interfaces it offers: the drag's cast and the effects.
class ChallengesScriptableInstaller final : public engine::DataAssetsInstaller {};

class ChallengesUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _home;
  engine::Template _lastTries;
  engine::Template _lastEnemies;
  engine::Template _levelCounter;
  engine::Template _nextLevel;
  engine::Template _hand;
  engine::Template _sandboxUnlock;
  engine::Template _lose;
  // The countdown before the advert that follows a win.
  engine::Template _advView;
};

}  // namespace modes::challenges
