/*
 * Moves the scene's camera by moving the target it follows and by changing its offset. Wheel,
 * pinch and loading all go through SetZoom, and Apply turns the distance into an offset; a
 * one-finger drag shifts the target within the settings' limits. While SetTarget has the camera
 * follow another object, panning is off but the pinch still works, until SetDefaultTarget takes
 * over again.
 */
#include "sandbox/camera/camera_controller.h"

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace sandbox {
namespace {

// The fingers that are down this frame.
std::vector<Finger> DownFingers() {
  std::vector<Finger> down;
  for (const Finger& finger : SystemOf<Input>().Fingers()) {
    // A finger lifted this frame can still be in the list; counting it would turn the end of a
    // pinch into one more pinch step.
    if (!finger.WentUp) down.push_back(finger);
  }
  return down;
}

}  // namespace

REGISTER_TYPE(CameraTarget);

// The zoom is the offset's z with its sign turned, so an offset of -20 is a zoom of 20. The base
// zoom copies it and needs it initialized first.
CameraController::CameraController(CameraTarget& cameraTarget, const frame::ICameraSettings& cameraSettings,
                                   engine::Camera& camera)
    : _cameraTarget(&cameraTarget),
      _cameraSettings(cameraSettings),
      _camera(&camera),
      _zoom(-camera.Offset().z),
      _baseZoom(_zoom),
      _baseHeight(camera.Offset().y) {
  _camera->SetTarget(&_cameraTarget->Self());
  // A camera tilted down moves back along its own line of sight, so that zooming out keeps the yard where it was.
  const Vec3 forward = camera.Self().Forward();
  // For a forward of (0, -0.6, 0.8) the rise is 0.75: zooming out by 4 lifts the camera by 3. The
  // test keeps a view with almost no z from dividing by about zero.
  if (forward.z > 1e-3f) _risePerUnit = -forward.y / forward.z;
  SystemOf<Input>().Scene().Scrolled.Subscribe(_wheel, [this](const PointerEvent& event) { OnWheel(event); });
}

float CameraController::ZoomPercent() const {
  const float range = _cameraSettings.MaxZoom - _cameraSettings.MinZoom;
  return range != 0 ? (_zoom - _cameraSettings.MinZoom) / range : 0;
}

// Takes the distance as given; a caller that wants it within the settings' range clamps it first,
// as the pinch does.
void CameraController::SetZoom(float zoom) {
  _zoom = zoom;
  Apply();
}

void CameraController::Apply() {
  if (!_camera) return;
  const Vec3 offset = _camera->Offset();
  // Worked out from the base values each time, not added to the last offset, so repeated zooming
  // doesn't let the height drift.
  _camera->SetOffset({offset.x, _baseHeight + (_zoom - _baseZoom) * _risePerUnit, -_zoom});
}

void CameraController::OnWheel(const PointerEvent& event) {
  // The wheel pushes away, so a step forward comes closer; with Shift held it travels far in a few steps.
  const float speed = SystemOf<Input>().IsHeld(Key::LeftShift) ? kFastZoom : 1;
  SetZoom(_zoom - speed * event.Scroll * _cameraSettings.CameraZoomSensitivity);
}

sandbox::SaveData CameraController::SaveData() {
  CameraSettingsSaveData data{.Zoom = _zoom};
  if (_cameraTarget) data.TargetTransform = TransformData::From(_cameraTarget->Self());
  return {std::string(kKey), ToJson(data)};
}

ActivityHandle CameraController::LoadData(const sandbox::SaveData& data, Lifetime&) {
  const std::optional<CameraSettingsSaveData> record = ParseCameraSettings(data.Data);
  if (!record) return {};
  // Judged apart from the target's position, so a bad distance is skipped and the saved place can
  // still be restored.
  if (std::isfinite(record->Zoom) && record->Zoom > 0 && record->Zoom <= kMaxSavedCoordinate) {
    SetZoom(record->Zoom);
  } else {
    LogWarning("a saved camera distance of {} is ignored", record->Zoom);
  }
  if (!_cameraTarget || !record->TargetTransform.HasSanePosition()) return {};
  SceneObject& target = _cameraTarget->Self();
  target.SetPositionAndRotation(record->TargetTransform.Position.AsVec(), record->TargetTransform.Rotation.AsQuat());
  // At once, rather than gliding there from where the scene began.
  if (_camera) _camera->Self().SetPosition(target.Position() + _camera->Offset());
  return {};
}

Ref<SceneObject> CameraController::DraggedObject() const {
  return _cameraTarget ? Ref<SceneObject>(&_cameraTarget->Self()) : Ref<SceneObject>();
}

void CameraController::OnDrag(const world::DragArgs&) {
  if (!EnableControll) return;
  const std::vector<Finger> down = DownFingers();
  const float seconds = Time().Delta(TimeBase::Real);
  if (down.size() == 2) {
    const Vec2 p0 = down[0].Position, p1 = down[1].Position;
    const float spread = glm::length(p0 - p1);
    // The spread one frame ago, rebuilt from the fingers' deltas. Going from 100 to 120 gives 20,
    // which lowers the zoom and brings the camera closer.
    const float previous = glm::length((p0 - down[0].Delta) - (p1 - down[1].Delta));
    SetZoom(std::clamp(_zoom - (spread - previous) * _cameraSettings.CameraZoomSensitivity * seconds,
                       _cameraSettings.MinZoom, _cameraSettings.MaxZoom));
    return;
  }
  if (!_isControllable.Value() || down.empty() || !_cameraTarget) return;
  const Vec2 delta = down[0].Delta;
  // The added 0.1 keeps the drag moving at the nearest zoom, where ZoomPercent is 0.
  const float speed =
      _cameraSettings.CameraXYSensitivity * _cameraSettings.SensitivityMultiplayer * ZoomPercent() + 0.1f;
  SceneObject& target = _cameraTarget->Self();
  const Vec3 at = target.Position();
  // Subtracted, so the scene follows the finger: a delta of 50 at speed 2 over 0.02 seconds moves
  // the target 2 to the left.
  const float x = std::clamp(at.x - seconds * delta.x * speed, _cameraSettings.MinMaxX.x, _cameraSettings.MinMaxX.y);
  const float y = std::clamp(at.y - seconds * delta.y * speed, _cameraSettings.MinMaxY.x, _cameraSettings.MinMaxY.y);
  target.SetPosition({x, y, at.z});
}

void CameraController::SetTarget(Ref<SceneObject> target) {
  _isControllable.Set(false);
  // Dropped first, so that the removal of an earlier target can't pull the camera away from the
  // new one.
  _onTargetDestroy.Cancel();
  if (!target) return;
  _onTargetDestroy = target->Destroyed().Subscribe(*this, [this] { SetDefaultTarget(); });
  if (_camera) _camera->SetTarget(target);
}

void CameraController::SetDefaultTarget() {
  _isControllable.Set(true);
  _onTargetDestroy.Cancel();
  if (!_cameraTarget || !_camera) return;
  // The point the camera is over now, so the switch causes no jump: a camera at (4, 7, -20) with
  // offset (0, 5, -20) puts the target at (4, 2, 0).
  const Vec3 at = _camera->Self().Position() - _camera->Offset();
  _cameraTarget->Self().SetPosition({at.x, at.y, 0});
  _camera->SetTarget(&_cameraTarget->Self());
}

void CameraController::Dispose() {
  _wheel.EndActivities();
  _onTargetDestroy.Cancel();
  _isControllable.Dispose();
}

}  // namespace sandbox
