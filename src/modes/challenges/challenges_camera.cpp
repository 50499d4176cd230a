/*
 * Moves a camera target on the straight line between a path's first and last points. ShowLevel
 * pans from the last point to the first and then lets drags move the view; the forward trip takes
 * that control away and a completed trip back returns it. Tweened moves go through StartMove,
 * which keeps one alive at a time, while drags place the target directly from _currentPathPos, 0
 * at the first point and 1 at the last.
 */
#include "modes/challenges/challenges_camera.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"

namespace modes::challenges {

REGISTER_TYPE(CameraPath);

void CameraPath::Describe(Fields& fields) {
  REQUIRED_FIELD(Path);
  FIELD(Speed);
  fields.Check(Path.size() >= 2, "a camera path needs its two ends");
  fields.Check(Speed > 0, "a camera path's speed must be above 0");
}

Ref<SceneObject> ChallengesCameraController::DraggedObject() const {
  return _camera ? Ref<SceneObject>(&_camera->Self()) : Ref<SceneObject>();
}

Tween ChallengesCameraController::StartMove(Vec3 to, float seconds) {
  // One move at a time: a throw during the opening pan must not leave two tweens pulling the view apart.
  _move.Kill();
  _move = MoveTo(_cameraTarget->Self(), to, seconds);
  return _move;
}

void ChallengesCameraController::ShowLevel() {
  _isControllable = false;
  if (!_cameraTarget || !_cameraPath) return;
  _cameraTarget->Self().SetPosition(_cameraPath->Last());
  // The camera jumps together with its target, so the opening pan begins at the far end.
  if (_camera) _camera->Self().SetPosition(_cameraPath->Last() + _camera->Offset());
  StartMove(_cameraPath->First(), kShowSeconds).SetDelay(kShowDelay).OnComplete([this] { _isControllable = true; });
}

Task<> ChallengesCameraController::GoByForwardPath(Lifetime& cancellation) {
  _isControllable = false;
  co_await MoveForward(cancellation);
}

Task<> ChallengesCameraController::MoveForward(Lifetime& cancellation) {
  if (!_cameraTarget || !_cameraPath) co_return;
  // SetSpeedBased makes the value passed as seconds a speed: 12 units at speed 4 take 3 seconds.
  co_await StartMove(_cameraPath->Last(), _cameraPath->Speed).SetSpeedBased().LinkTo(cancellation);
}

Task<> ChallengesCameraController::GoByBackPath(Lifetime& cancellation) {
  if (!_cameraTarget || !_cameraPath) co_return;
  const Tween back = StartMove(_cameraPath->First(), _cameraPath->Speed).SetSpeedBased().LinkTo(cancellation);
  co_await back;
  // A move that was cancelled or replaced also ends the wait, but leaves the target part way. Only
  // a completed one may set the position to 0 and allow drags.
  if (!back.IsComplete()) co_return;
  _currentPathPos = 0;
  _isControllable = true;
}

void ChallengesCameraController::OnDrag(const world::DragArgs& args) {
  if (!_isControllable) return;
  // The drag's own pointer: a mouse has no first touch.
  Vec2 moved;
  for (const Finger& finger : SystemOf<Input>().Fingers()) {
    if (finger.Id == args.PointerId) moved = finger.Delta;
  }
  const float delta = moved.x;
  if (delta > 0) {
    MoveLeft(delta);
  } else {
    MoveRight(delta);
  }
}

void ChallengesCameraController::MoveLeft(float) {
  // The step is the same however far the finger moved; the clamp keeps the target on the path.
  // From 0.01, a step of 0.02 gives 0, not -0.01.
  _currentPathPos = std::max(0.0f, _currentPathPos - kPanSpeed * Time().PhysicsStep());
  PlaceAt(_currentPathPos);
}

void ChallengesCameraController::MoveRight(float) {
  _currentPathPos = std::min(1.0f, _currentPathPos + kPanSpeed * Time().PhysicsStep());
  PlaceAt(_currentPathPos);
}

void ChallengesCameraController::PlaceAt(float pathPos) {
  if (!_cameraTarget || !_cameraPath) return;
  _cameraTarget->Self().SetPosition(Lerp(_cameraPath->First(), _cameraPath->Last(), pathPos));
}

}  // namespace modes::challenges
