#pragma once

// The armed guards of the hideout. A seeker walks its patrol area's route over the navigation mesh, watching with the
// shared view model; when it sees the hero it stops, turns to it and, once it faces it within 5 degrees, shoots; when
// it loses the hero it hurries to where it last saw it and looks round there, then goes back to its beat. A security
// camera's alarm sends every seeker to where the hero was seen. A behaviour tree ticked every frame decides:
//
//   selector
//     sequence: DetectPlayer, return success (NeedRotate, SetTargetAngle), return success (LookToPlayer, Shoot)
//     sequence over selector
//       sequence: MoveToPoint, Move
//       sequence: Alarm, RotateAround
//       sequence: NewPoint
//
// A place it cannot reach (behind a shut door, inside a wall's margin) counts as reached once it stands at the end of
// its partial path, or once it has gained no ground on it for a second, so it never stands there alarmed for ever.

#include <memory>

#include "engine/ai/behaviour_tree.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "modes/hide_n_seek/fov_mesh_renderer.h"
#include "modes/hide_n_seek/watcher_view.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
class ParticleSystem;
}  // namespace engine

namespace cast {
class MeleeEventHandler;
}

namespace modes::hide_n_seek {

class HideNSeekPatrolArea;
class IAlarmService;
class IHideNSeekPlayerSpawnService;
class IHideNSeekWinService;

// A seeker's gun: its flash and its bang. A shot's damage is the gun's; the rate of fire is the attack animation's.
class HideNSeekWeapon final : public Component {
 public:
  void Describe(Fields& fields) override;

  float Damage() const { return _damage; }
  float FireRate() const { return _fireRate; }
  LayerMask GetLayerMask() const { return _layerMask; }
  Ref<SceneObject> Origin() const { return _origin; }
  void Shoot();

 private:
  Ref<AudioSource> _audioSource;
  float _damage = 10;
  float _fireRate = 1;
  Ref<ParticleSystem> _particleSystem;
  LayerMask _layerMask;
  Ref<SceneObject> _origin;
};

class SeekerEnemy final : public Component {
 public:
  // Within this of its target it has arrived.
  static constexpr float kArrival = 0.5f;
  // Facing the hero within this, it shoots rather than turns.
  static constexpr float kAim = 5;
  // A walk that gains no ground for this long has got as far as it can.
  static constexpr float kStuckTime = 1;

  SeekerEnemy();
  ~SeekerEnemy() override;

  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void StartStep() override;
  void FrameStep() override;

  void SetPatrolArea(Ref<HideNSeekPatrolArea> area) { _patrolArea = area; }
  float AngleToPlayer() const;
  float DistToTargetPosition() const { return Distance(Self().Position(), _targetPosition); }

  // What the journeys and tests read.
  float Angle() const { return _watcher._angle; }
  float TargetAngle() const { return _targetAngle; }
  Vec3 TargetPosition() const { return _targetPosition; }
  bool IsAlarmed() const { return _alarm; }
  Color ConeColor() const { return _coneColor; }
  const WatcherSettings& Watcher() const { return _watcher; }
  float HalfConeAngle() const { return _angelsFov; }
  NavAgent& Agent() const { return *_agent; }
  const FovMeshRenderer* Cone() const { return _fovMeshRenderer.get(); }
  const Ref<HideNSeekPatrolArea>& PatrolArea() const { return _patrolArea; }
  int Shots() const { return _shots; }

 private:
  BehaviourTree BuildTree();
  bool DetectPlayer();
  bool MoveToPoint();
  void SetTargetAngle();
  void Shoot();
  void Move();
  void NewPoint();
  void StartLookingAround();
  NodeStatus LookAround();
  void OnAlarm(Vec3 where);
  void OnShot();

  void SetMoving(bool moving);
  void SetAlarm(bool alarm);
  void FaceModel();
  void SetConeColor(Color color);
  // A new place to go: the walk toward it starts afresh.
  void SetTarget(Vec3 target);

  WatcherSettings _watcher;
  Ref<FanRenderer> _meshRenderer;
  float _speed = 2;
  float _alarmSpeed = 3.5f;
  Ref<NavAgent> _agent;
  float _lookAroundTime = 3;
  int _lookAroundAngel = 60;
  BehaviourTree _tree;
  Ref<Animator> _animator;
  Ref<SceneObject> _model;
  Ref<SceneObject> _headIkTarget;
  Ref<cast::MeleeEventHandler> _eventHandler;
  Ref<HideNSeekPatrolArea> _patrolArea;
  Ref<HideNSeekWeapon> _weapon;

  Ref<IHideNSeekPlayerSpawnService> _playerSpawnService;
  Ref<IAlarmService> _alarmService;
  Ref<IHideNSeekWinService> _winService;

  float _angelsFov = 0;
  float _targetAngle = 0;
  std::unique_ptr<FovMeshRenderer> _fovMeshRenderer;
  Vec3 _targetPosition;
  Vec3 _lastPlayerPos;
  bool _alarm = false;
  bool _globalAlarm = false;
  Color _coneColor;

  // The look-around in progress.
  float _lookStart = 0;
  float _lookRemaining = 0;
  int _lookFrame = 0;
  bool _lookWaited = false;
  // The walk in progress: the nearest it has come, and how long since it last came nearer.
  float _nearest = 0;
  float _stuck = 0;
  bool _walkGaveUp = false;
  int _shots = 0;
};

// Spawns the area's seeker at the start of its route, unturned, injects it from the scene and gives it its area, as
// the level service does for each room; none for an area without a seeker.
Ref<SeekerEnemy> SpawnSeeker(const Ref<HideNSeekPatrolArea>& area, Scope& scope);

}  // namespace modes::hide_n_seek
