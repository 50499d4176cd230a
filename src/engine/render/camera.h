#pragma once

// The eye the scene is drawn through: a perspective camera that looks along its object's +z, and can follow a
// target within bounds, and shake. Screen points are pixels from the bottom left of the window.

#include <optional>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  // Vertical, in degrees.
  float FieldOfView() const { return _fieldOfView; }
  float Near() const { return _near; }
  float Far() const { return _far; }
  // The camera of highest depth is the one the player looks through.
  int Depth() const { return _depth; }
  // The sky: its colour at the horizon and overhead.
  Color Horizon() const { return _horizon; }
  Color Zenith() const { return _zenith; }

  // The renderer sets it each drawn frame; until then it is 1280 x 720.
  Vec2 ViewportSize() const { return _viewport; }
  void SetViewportSize(Vec2 pixels) { _viewport = pixels; }

  Mat4 View() const;
  Mat4 Projection() const;
  Mat4 ViewProjection() const { return Projection() * View(); }
  // Empty for a point behind the camera.
  std::optional<Vec2> WorldToScreen(Vec3 point) const;
  Ray ScreenRay(Vec2 pixel) const;
  // Where the ray under a screen point meets the play plane z = 0; empty when it runs parallel or away.
  std::optional<Vec3> PointOnPlane(Vec2 pixel) const;

  // Following: the camera keeps `_offset` from its target, closing the gap smoothly and staying within bounds.
  void SetTarget(Ref<SceneObject> target) { _target = target; }
  Ref<SceneObject> Target() const { return _target; }
  // Where the camera sits from its target.
  Vec3 Offset() const { return _offset; }
  void SetOffset(Vec3 offset) { _offset = offset; }
  // A jolt of this many units that dies away; jolts add up.
  void Shake(float strength) { _shake += strength; }

 private:
  void Follow();

  float _fieldOfView = 35;
  float _near = 0.3f;
  float _far = 300;
  int _depth = 0;
  Color _horizon{0.86f, 0.92f, 0.97f, 1};
  Color _zenith{0.55f, 0.75f, 0.93f, 1};
  Ref<SceneObject> _target;
  Vec3 _offset{0, 2, -20};
  // Seconds to close most of the gap to the target; 0 keeps up at once.
  float _damping = 0.25f;
  std::optional<Vec3> _boundsMin;
  std::optional<Vec3> _boundsMax;
  // The share of the shake that is left after a second.
  float _shakeFade = 0.02f;
  float _shake = 0;
  Vec3 _shakeOffset{0};
  Vec2 _viewport{1280, 720};
  ActivityHandle _following;
};

}  // namespace engine
