#pragma once

// What every scene with a yard hands out first: the pools of sounds and effects, the scene's camera and the target the
// camera follows by default.

#include "engine/container/scope_builder.h"

namespace engine {
class Camera;
}

namespace sandbox {
class CameraTarget;
}

namespace app {

class SceneInstaller : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;

 protected:
  void AddPoolsAndCamera(engine::ScopeBuilder& builder);

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<sandbox::CameraTarget> _cameraTarget;
};

}  // namespace app
