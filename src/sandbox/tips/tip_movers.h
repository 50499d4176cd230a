#pragma once

// What moves each pointer of a first-use hint: every frame a mover says where its pointer should be, on the screen in
// pixels from the bottom left, and whether to glide or jump there. Movers that follow scene objects see them through
// the scene camera. A mover whose object has gone answers nothing, and the hint it belongs to ends.

#include <optional>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace sandbox {

using namespace engine;

// The pointer a mover drives.
enum class MoveDataType : int { LeftHand = 0, RightHand = 1, Arrow = 2, DoubleHand = 3, Text = 4 };

struct MoveData {
  // Screen pixels; z is the camera's depth and the overlay ignores it.
  Vec3 Position;
  // Glide toward Position at Speed pixels a second, or jump there.
  bool Smooth = false;
  float Speed = 1;
};

class ITipTarget {
 public:
  virtual ~ITipTarget() = default;
  // Asked once a frame with the pointer's current place; empty once the mover's object has gone.
  virtual std::optional<MoveData> GetPosition(Vec3 currentPos) = 0;
  virtual MoveDataType Type() const = 0;
  virtual std::optional<MoveData> InitialPosition() = 0;
};

// Fixed on a HUD element, whose placed pivot is already a screen point.
class StaticTipMove final : public ITipTarget {
 public:
  static constexpr Vec3 kBelow{0, -50, 0};

  StaticTipMove(Ref<SceneObject> element, MoveDataType type, Vec3 offset = kBelow)
      : _transform(element), _type(type), _offset(offset) {}
  std::optional<MoveData> GetPosition(Vec3 currentPos) override;
  MoveDataType Type() const override { return _type; }
  std::optional<MoveData> InitialPosition() override { return GetPosition({}); }

 private:
  Ref<SceneObject> _transform;
  MoveDataType _type;
  Vec3 _offset;
};

// Glides from start to end at 1000 pixels a second, snaps back to the start and glides again.
class SmoothTipMove final : public ITipTarget {
 public:
  SmoothTipMove(Vec3 start, Vec3 end, MoveDataType type) : _startPosition(start), _endPosition(end), _type(type) {}
  std::optional<MoveData> GetPosition(Vec3 currentPos) override;
  MoveDataType Type() const override { return _type; }
  std::optional<MoveData> InitialPosition() override { return MoveData{_startPosition, false, 1}; }
  void ChangePositions(Vec3 start, Vec3 end) {
    _startPosition = start;
    _endPosition = end;
  }

 private:
  Vec3 _startPosition;
  Vec3 _endPosition;
  MoveDataType _type;
};

// Sits on a scene object. The offset is in world units along the object's own axes: x forward, y up, z right.
class TransformFollowTipMove : public ITipTarget {
 public:
  TransformFollowTipMove(Ref<SceneObject> target, MoveDataType type, Ref<Camera> camera, Vec3 offset = {})
      : _followTarget(target), _offset(offset), _type(type), _camera(camera) {}
  std::optional<MoveData> GetPosition(Vec3 currentPos) override { return Follow(currentPos); }
  MoveDataType Type() const override { return _type; }
  std::optional<MoveData> InitialPosition() override { return GetPosition({}); }

 protected:
  virtual std::optional<MoveData> Follow(Vec3 currentPos);
  // The world point the pointer sits on; empty once the target has gone.
  virtual std::optional<Vec3> GetPosWithOffset() const;
  std::optional<MoveData> OnScreen(Vec3 world) const;
  // The target's position plus the offset along the axes of `axes`.
  std::optional<Vec3> Offset(const Ref<SceneObject>& axes) const;

  Ref<SceneObject> _followTarget;
  Vec3 _offset;
  MoveDataType _type;
  Ref<Camera> _camera;
};

// Slides out from the object to the offset point in a second of game time, and starts again.
class AnimatedOffsetTransformFollowTipMove : public TransformFollowTipMove {
 public:
  using TransformFollowTipMove::TransformFollowTipMove;

 protected:
  std::optional<MoveData> Follow(Vec3 currentPos) override;

 private:
  float _animatedShift = 0;
};

// As the one above, with the offset along another object's axes: a hand sliding up from a held prop along the
// holder's head.
class AnimatedOffsetTransformToTransformTipMove final : public AnimatedOffsetTransformFollowTipMove {
 public:
  AnimatedOffsetTransformToTransformTipMove(Ref<SceneObject> target, MoveDataType type, Ref<Camera> camera, Vec3 offset,
                                            Ref<SceneObject> second)
      : AnimatedOffsetTransformFollowTipMove(target, type, camera, offset), _secondTransform(second) {}

 protected:
  std::optional<Vec3> GetPosWithOffset() const override { return Offset(_secondTransform); }

 private:
  Ref<SceneObject> _secondTransform;
};

// Glides from one scene object to another, again and again.
class TwoTransformTransition final : public ITipTarget {
 public:
  TwoTransformTransition(Ref<SceneObject> first, Ref<SceneObject> second, Ref<Camera> camera, MoveDataType type);
  std::optional<MoveData> GetPosition(Vec3 currentPos) override;
  MoveDataType Type() const override { return _type; }
  std::optional<MoveData> InitialPosition() override { return _twoPointMove.InitialPosition(); }

 private:
  std::optional<Vec3> ScreenOf(const Ref<SceneObject>& target) const;

  Ref<SceneObject> _firstTarget;
  Ref<SceneObject> _secondTarget;
  MoveDataType _type;
  Ref<Camera> _camera;
  SmoothTipMove _twoPointMove;
};

// Swings to and fro on an arc round the object, between two angles in radians (the high above the low), `distance`
// pixels out, at `speed` radians a second of game time.
class TransformFollowRotateTipMove final : public ITipTarget {
 public:
  TransformFollowRotateTipMove(Ref<SceneObject> target, MoveDataType type, Ref<Camera> camera, float lowAngle,
                               float highAngle, float distance, float speed)
      : _followTarget(target),
        _type(type),
        _camera(camera),
        _lowAngle(lowAngle),
        _highAngle(highAngle),
        _distance(distance),
        _speed(speed),
        _currentAngle(lowAngle) {}
  std::optional<MoveData> GetPosition(Vec3 currentPos) override;
  MoveDataType Type() const override { return _type; }
  std::optional<MoveData> InitialPosition() override { return GetPosition({}); }

 private:
  Ref<SceneObject> _followTarget;
  MoveDataType _type;
  Ref<Camera> _camera;
  float _lowAngle;
  float _highAngle;
  float _distance;
  float _speed;
  float _currentAngle;
};

}  // namespace sandbox
