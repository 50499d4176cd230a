#pragma once

// The charge bar of the hero's gun: a slim bar that follows the hero on screen and fills step by step through each
// attack cycle. It hides whenever the HUD shows it again, until a hero is attached.

#include "frame/windows/ui_controller.h"

namespace engine {
class Camera;
namespace ui {
class Image;
}
}  // namespace engine

namespace modes::survival {

using namespace engine;

class SurvivalAttackChargeView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<SceneObject> BarTransform;
  Ref<ui::Image> ProgressBar;
};

class SurvivalAttackChargeController final : public frame::UiController<SurvivalAttackChargeView> {
 public:
  explicit SurvivalAttackChargeController(Camera& camera) : _camera(camera) {}

  // Shows the bar and makes it follow `target`, `offset` above its origin.
  void AttackToTransform(SceneObject& target, Vec3 offset);
  void SetPercent(float percent);
  void PostLateTick() override;

 protected:
  void OnShow() override;

 private:
  Camera& _camera;
  Ref<SceneObject> _target;
  Vec3 _offset{};
};

}  // namespace modes::survival
