#pragma once

// The challenge camera runs along a straight way between the slingshot end (the path's first point) and the target
// end (its last) by moving the object the camera follows. At the start it shows the targets and pans to the
// slingshot; a drag that finds nothing to pull pans it along the way; after each throw it runs to the targets and
// back, and at the win to the targets for good. One move at a time: a new run stops the one before.

#include <vector>

#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "sandbox/camera/camera_controller.h"

namespace modes::challenges {

using namespace engine;

class CameraPath final : public Component {
 public:
  void Describe(Fields& fields) override;

  Vec3 First() const { return Path.front(); }
  Vec3 Last() const { return Path.back(); }

  // Only the first and last points count; the ones between are for whoever lays the path out.
  std::vector<Vec3> Path;
  // Of the runs, in units a second.
  float Speed = 12;
};

class ChallengesCameraController final : public Service, public sandbox::ICameraController {
 public:
  static constexpr float kShowDelay = 2;
  static constexpr float kShowSeconds = 1.5f;
  // The drag controller widens its pick by this.
  static constexpr float kZoomPercent = 1.2f;
  // Of the way a pan step moves, in physics steps' time: each drag event moves by the same step.
  static constexpr float kPanSpeed = 5;

  ChallengesCameraController(engine::Camera& camera, CameraPath& cameraPath, sandbox::CameraTarget& cameraTarget)
      : _camera(&camera), _cameraPath(&cameraPath), _cameraTarget(&cameraTarget) {}

  float ZoomPercent() const override { return kZoomPercent; }
  // 0 at the slingshot end, 1 at the targets, where manual panning left it.
  float CurrentPathPos() const { return _currentPathPos; }
  bool IsControllable() const { return _isControllable; }
  // Whether a move is on its way.
  bool IsMoving() const { return _move.IsActive(); }

  // Places the view at the targets and pans to the slingshot 2 s later in 1.5 s; controllable once there.
  void ShowLevel();
  // Runs to the targets; the view stays uncontrollable. Ending `cancellation` stops the run where it is.
  Task<> GoByForwardPath(Lifetime& cancellation);
  Task<> MoveForward(Lifetime& cancellation);
  // Runs back to the slingshot, and gives the view back to the fingers there.
  Task<> GoByBackPath(Lifetime& cancellation);

  Ref<SceneObject> DraggedObject() const override;
  void OnBeginDrag(const world::DragArgs&) override {}
  void OnDrag(const world::DragArgs& args) override;
  void OnEndDrag(const world::DragArgs&) override {}
  void MoveLeft(float delta);
  void MoveRight(float delta);

 private:
  Tween StartMove(Vec3 to, float speed);
  void PlaceAt(float pathPos);

  Ref<engine::Camera> _camera;
  Ref<CameraPath> _cameraPath;
  Ref<sandbox::CameraTarget> _cameraTarget;
  bool _isControllable = false;
  float _currentPathPos = 0;
  Tween _move;
};

}  // namespace modes::challenges
