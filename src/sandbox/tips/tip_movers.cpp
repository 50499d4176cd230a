/*
 * Works out where a hint pointer belongs on screen, one call at a time. Movers that follow a scene
 * object build a world point, project it through the camera and answer with a jump, so the pointer
 * sticks to the object. The transition between two objects projects both and leaves the glide to a
 * SmoothTipMove. A lost object or camera gives an empty answer.
 */
#include "sandbox/tips/tip_movers.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"

namespace sandbox {

namespace {

// Compared with a squared length, so a glide counts as arrived within about 0.32 pixels of its
// end.
constexpr float kSnapDistanceSquared = 0.1f;
constexpr float kGlideSpeed = 1000;

Vec3 Flat(Vec2 point) { return {point.x, point.y, 0}; }

}  // namespace

std::optional<MoveData> StaticTipMove::GetPosition(Vec3 /*currentPos*/) {
  if (!_transform) return std::nullopt;
  const Rect placed = PlacedRect(*_transform);
  const Ref<RectBox> box = _transform->Get<RectBox>();
  const Vec2 pivot = box ? box->Pivot() : Vec2(0.5f);
  // The pivot is a fraction of the rect: a 200 by 50 element at (100, 200) with pivot 0.5 gives
  // (200, 225), which the default offset lowers to (200, 175).
  const Vec2 at = placed.Min + placed.Size() * pivot;
  return MoveData{Flat(at) + _offset, false, 1};
}

std::optional<MoveData> SmoothTipMove::GetPosition(Vec3 currentPos) {
  const Vec3 left = _endPosition - currentPos;
  if (glm::dot(left, left) < kSnapDistanceSquared) return MoveData{_startPosition, false, 1};
  return MoveData{_endPosition, true, kGlideSpeed};
}

std::optional<Vec3> TransformFollowTipMove::Offset(const Ref<SceneObject>& axes) const {
  if (!_followTarget || !axes) return std::nullopt;
  return _followTarget->Position() + axes->Forward() * _offset.x + axes->Right() * _offset.z + axes->Up() * _offset.y;
}

std::optional<Vec3> TransformFollowTipMove::GetPosWithOffset() const { return Offset(_followTarget); }

std::optional<MoveData> TransformFollowTipMove::OnScreen(Vec3 world) const {
  if (!_camera) return std::nullopt;
  // Behind the camera there is no screen point; the pointer waits at the origin until the object comes back.
  return MoveData{Flat(_camera->WorldToScreen(world).value_or(Vec2(0))), false, 1};
}

std::optional<MoveData> TransformFollowTipMove::Follow(Vec3 /*currentPos*/) {
  const std::optional<Vec3> at = GetPosWithOffset();
  if (!at) return std::nullopt;
  return OnScreen(*at);
}

std::optional<MoveData> AnimatedOffsetTransformFollowTipMove::Follow(Vec3 /*currentPos*/) {
  const std::optional<Vec3> end = GetPosWithOffset();
  if (!end || !_followTarget) return std::nullopt;
  // Only the fraction counts: a shift of 2.25 gives 0.25, a quarter of the way out. The shift
  // grows after this read, so the first call starts at the object.
  const float fraction = Clamp01(std::fmod(_animatedShift, 1.0f));
  _animatedShift += engine::Time().Delta();
  return OnScreen(Lerp(_followTarget->Position(), *end, fraction));
}

TwoTransformTransition::TwoTransformTransition(Ref<SceneObject> first, Ref<SceneObject> second, Ref<Camera> camera,
                                               MoveDataType type)
    : _firstTarget(first), _secondTarget(second), _type(type), _camera(camera), _twoPointMove({}, {}, type) {
  // Seeds both ends so that InitialPosition has an answer before the first GetPosition.
  _twoPointMove.ChangePositions(ScreenOf(first).value_or(Vec3(0)), ScreenOf(second).value_or(Vec3(0)));
}

std::optional<Vec3> TwoTransformTransition::ScreenOf(const Ref<SceneObject>& target) const {
  if (!target || !_camera) return std::nullopt;
  return Flat(_camera->WorldToScreen(target->Position()).value_or(Vec2(0)));
}

std::optional<MoveData> TwoTransformTransition::GetPosition(Vec3 currentPos) {
  const std::optional<Vec3> start = ScreenOf(_firstTarget);
  const std::optional<Vec3> end = ScreenOf(_secondTarget);
  if (!start || !end) return std::nullopt;
  // Both ends are projected afresh on each call, so a glide under way follows moving objects and a
  // moving camera.
  _twoPointMove.ChangePositions(*start, *end);
  return _twoPointMove.GetPosition(currentPos);
}

std::optional<MoveData> TransformFollowRotateTipMove::GetPosition(Vec3 /*currentPos*/) {
  if (!_followTarget || !_camera) return std::nullopt;
  const Vec3 centre = Flat(_camera->WorldToScreen(_followTarget->Position()).value_or(Vec2(0)));
  const float span = _highAngle - _lowAngle;
  // A ping-pong over the span: up from the low angle to the high one and back.
  const float period = 2 * span;
  // Wraps the running angle into one period, which needs a span above zero. With angles 5 and 6
  // the period is 2: a running 5.5 leaves 1.5, which folds to 5 + 1 - 0.5 = 5.5, and 6 leaves 0,
  // which folds to 5.
  const float r = std::clamp(_currentAngle - period * std::floor(_currentAngle / period), 0.0f, period);
  const float angle = _lowAngle + span - std::abs(r - span);
  _currentAngle += _speed * engine::Time().Delta();
  return MoveData{centre + Vec3(_distance * std::cos(angle), _distance * std::sin(angle), 0), false, 1};
}

}  // namespace sandbox
