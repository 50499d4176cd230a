#pragma once

// What the sandbox's scope is made of: its services and scene objects, and the data they read.

#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"

namespace engine {
class Camera;
}

namespace frame {
class CameraSettings;
class DragData;
class FactoryData;
}  // namespace frame

namespace sandbox {
class CameraTarget;
}  // namespace sandbox

namespace app {

// The factories first, then the scene's objects and services.
class GameInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<sandbox::CameraTarget> _cameraTarget;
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
};

}  // namespace app
