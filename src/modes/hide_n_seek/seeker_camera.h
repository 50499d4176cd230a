#pragma once

// A security camera on a level's wall: it sweeps to and fro round its start angle, and when it sees the hero it
// locks on, turning after it, and raises the level's alarm (at most once a second, the alarm's own rule), which sends
// every seeker to where the hero stood. A hero inside its base radius is noticed and followed, but raises no alarm.
// On the win it switches off; its sweep and its cone's rays go on unseen until the scene ends.

#include <memory>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/hide_n_seek/fov_mesh_renderer.h"
#include "modes/hide_n_seek/watcher_view.h"

namespace modes::hide_n_seek {

class IAlarmService;
class IHideNSeekPlayerSpawnService;
class IHideNSeekWinService;

class SeekerCamera final : public Component {
 public:
  SeekerCamera();
  ~SeekerCamera() override;

  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void StartStep() override;
  void FrameStep() override;

  // What the journeys and tests read.
  float Angle() const { return _watcher._angle; }
  float TargetAngle() const { return _targetAngle; }
  Color ConeColor() const { return _coneColor; }
  const WatcherSettings& Watcher() const { return _watcher; }
  const FovMeshRenderer* Cone() const { return _fovMeshRenderer.get(); }

 private:
  Task<> Sweep();
  // The camera's view test: a sighting in the cone raises the alarm at the hero's feet.
  bool SeesHero();
  void SetConeColor(Color color);

  WatcherSettings _watcher;
  Ref<FanRenderer> _meshRenderer;
  Ref<SceneObject> _camera;
  int _lookAroundAngel = 45;
  float _startAngle = 0;
  float _lookSpeed = 30;

  Ref<IHideNSeekPlayerSpawnService> _playerSpawnService;
  Ref<IAlarmService> _alarmService;
  Ref<IHideNSeekWinService> _winService;

  std::unique_ptr<FovMeshRenderer> _fovMeshRenderer;
  float _targetAngle = 0;
  float _angelsFov = 0;
  Color _coneColor;
};

}  // namespace modes::hide_n_seek
