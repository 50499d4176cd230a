#pragma once

// The HUD's stop-following button: shown exactly while the camera follows an object, it sends the camera back to
// its free target.

#include "engine/core/lifetime.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"

namespace engine {
class Button;
}

namespace sandbox {

class CameraController;

class CameraFollowView final : public frame::UiView {
 public:
  void Describe(engine::Fields& fields) override;

  engine::Ref<engine::Button> Button;
};

class CameraFollowController final : public frame::UiController<CameraFollowView> {
 public:
  explicit CameraFollowController(CameraController& cameraController) : _cameraController(cameraController) {}

  void Start() override;
  void Dispose() override { _disposable.EndActivities(); }

 private:
  CameraController& _cameraController;
  engine::Lifetime _disposable;
};

}  // namespace sandbox
