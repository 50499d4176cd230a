/*
 * Moves a camera after its target in each camera phase and converts between world and screen.
 * Enabling registers it with Scenery and subscribes Follow; disabling undoes both. Follow writes
 * the pose that View reads, and View and Projection together serve both directions of conversion,
 * which also depend on the viewport last set.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/fields.h"
#include "engine/render/scenery.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(Camera);

void Camera::Describe(Fields& fields) {
  FIELD(_fieldOfView);
  FIELD(_near);
  FIELD(_far);
  FIELD(_depth);
  FIELD(_horizon);
  FIELD(_zenith);
  FIELD(_target);
  FIELD(_offset);
  FIELD(_damping);
  FIELD(_boundsMin);
  FIELD(_boundsMax);
  FIELD(_shakeFade);
  fields.Check(_fieldOfView > 1 && _fieldOfView < 170, "the field of view lies between 1 and 170 degrees");
  fields.Check(_near > 0 && _far > _near, "the near plane is nearer than the far one, and in front of the camera");
  fields.Check(_damping >= 0 && _shakeFade >= 0 && _shakeFade < 1, "damping is at least 0, and the fade below 1");
}

void Camera::EnableStep() {
  SystemOf<Scenery>().Cameras.Add(this);
  _following = OnPhase(Phase::Cameras).Subscribe(*this, [this] { Follow(); });
}

void Camera::DisableStep() {
  SystemOf<Scenery>().Cameras.Remove(this);
  _following.Cancel();
}

void Camera::Follow() {
  const float seconds = DeltaTime();
  SceneObject& self = Self();
  // Taking last frame's shake off first keeps the wobble out of the smoothing and stops it from
  // piling up.
  Vec3 position = self.Position() - _shakeOffset;
  if (_target) {
    const Vec3 goal = _target->Position() + _offset;
    // Exponential approach, the same whatever the frame rate.
    const float keep = _damping > 0 ? std::exp(-seconds * 3 / _damping) : 0;
    // `keep` is the share of the gap that remains: with damping 0.25, a quarter of a second leaves
    // exp(-3), about 0.05.
    position = glm::mix(goal, position, keep);
  }
  // Bounds hold the unshaken position; the shake added below may pass them.
  if (_boundsMin) position = glm::max(position, *_boundsMin);
  if (_boundsMax) position = glm::min(position, *_boundsMax);
  // With a fade of 0.02, a shake of 1 is down to about 0.14 after half a second.
  _shake *= std::pow(_shakeFade, seconds);
  if (_shake < 1e-3f) _shake = 0;
  // A wobble from two sines of unrelated rates, so the same run shakes the same way.
  const auto now = static_cast<float>(Time().Now());
  _shakeOffset = _shake * Vec3(std::sin(now * 47.0f), std::sin(now * 61.0f + 1.3f), 0);
  self.SetPosition(position + _shakeOffset);
}

Mat4 Camera::View() const {
  const Pose& pose = Self().WorldPose();
  return glm::lookAtLH(pose.Position, pose.Position + pose.Rotation * kForward, pose.Rotation * kUp);
}

Mat4 Camera::Projection() const {
  const float aspect = _viewport.y > 0 ? _viewport.x / _viewport.y : 1;
  return glm::perspectiveLH_NO(Radians(_fieldOfView), aspect, _near, _far);
}

std::optional<Vec2> Camera::WorldToScreen(Vec3 point) const {
  const Vec4 clip = ViewProjection() * Vec4(point, 1);
  // At or behind the eye w is not positive, and dividing by it would mirror the point or blow up.
  if (clip.w <= kEpsilon) return std::nullopt;
  const Vec2 ndc = Vec2(clip) / clip.w;
  return (ndc * 0.5f + 0.5f) * _viewport;
}

Ray Camera::ScreenRay(Vec2 pixel) const {
  const Mat4 inverse = glm::inverse(ViewProjection());
  // Pixel 960 of 1280 becomes 0.5. The floor of 1 avoids dividing by an empty viewport.
  const Vec2 ndc = pixel / glm::max(_viewport, Vec2(1)) * 2.0f - 1.0f;
  // Depth runs from -1 to 1 in this projection, so these are the pixel's points on the near and
  // far planes.
  const Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  const Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  const Vec3 origin = Vec3(nearPoint) / nearPoint.w;
  return {origin, Normalized(Vec3(farPoint) / farPoint.w - origin)};
}

std::optional<Vec3> Camera::PointOnPlane(Vec2 pixel) const {
  const Ray ray = ScreenRay(pixel);
  if (std::abs(ray.Direction.z) < kEpsilon) return std::nullopt;
  // From z = -20 with a direction z of 0.8, the plane is 25 units along the ray.
  const float distance = -ray.Origin.z / ray.Direction.z;
  if (distance < 0) return std::nullopt;
  return WithZ(ray.At(distance), 0);
}

}  // namespace engine
