#pragma once

// The sandbox's side-view camera: one finger pans a free target, a pinch or the wheel changes the distance, and the
// follow action makes it follow an object instead. The drag controller hands it every drag that finds nothing to move.

#include <string>

#include "engine/container/scope.h"
#include "engine/input/pointer.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "frame/data/tuning_data.h"
#include "sandbox/save/saveable.h"
#include "world/drag/draggable.h"

namespace engine {
class Camera;
}

namespace sandbox {

using namespace engine;

// The camera as the drag controller and the selection see it.
class ICameraController : public world::IDraggable {
 public:
  // 0 at the closest distance, 1 at the farthest.
  virtual float ZoomPercent() const = 0;
};

// Marks the object the camera follows when it follows nothing else.
class CameraTarget final : public Component {};

class CameraController final : public Service, public ICameraController, public ISaveable {
 public:
  static constexpr std::string_view kKey = kCameraKey;
  // Wheel steps count this many times over while the left Shift key is held.
  static constexpr float kFastZoom = 25;

  CameraController(CameraTarget& cameraTarget, const frame::ICameraSettings& cameraSettings, engine::Camera& camera);

  void Dispose() override;

  // Positive distances, so that a wider spread of the fingers brings the camera closer.
  float ZoomPercent() const override;
  float Zoom() const { return _zoom; }
  void SetZoom(float zoom);

  // The distance and the free target; a loaded distance or place that is not a real one is ignored.
  std::string_view Key() const override { return kKey; }
  sandbox::SaveData SaveData() override;
  ActivityHandle LoadData(const sandbox::SaveData& data, Lifetime& token) override;

  Ref<SceneObject> DraggedObject() const override;
  void OnBeginDrag(const world::DragArgs&) override {}
  // Pan with one finger while free; pinch with two, clamped, also while following.
  void OnDrag(const world::DragArgs& args) override;
  void OnEndDrag(const world::DragArgs&) override {}

  // Follow an object until it is destroyed or SetDefaultTarget.
  void SetTarget(Ref<SceneObject> target);
  // Follow the free target again, moved to where the camera is.
  void SetDefaultTarget();
  // True while the free target is followed.
  const Property<bool>& IsControllable() const { return _isControllable; }
  // False freezes pan and pinch for good.
  bool EnableControll = true;

 private:
  void Apply();
  // A wheel step over the yard; the inventory and the other panels take the wheel over them. Not clamped.
  void OnWheel(const PointerEvent& event);

  Ref<CameraTarget> _cameraTarget;
  const frame::ICameraSettings& _cameraSettings;
  Ref<engine::Camera> _camera;
  float _zoom = 0;
  // The distance the scene set, its height above the target, and how much higher the camera must stand for each unit
  // farther back so that what it looks at stays where it was on the screen.
  float _baseZoom = 0;
  float _baseHeight = 0;
  float _risePerUnit = 0;
  ActivityHandle _onTargetDestroy;
  Lifetime _wheel;
  Property<bool> _isControllable{true};
};

}  // namespace sandbox
