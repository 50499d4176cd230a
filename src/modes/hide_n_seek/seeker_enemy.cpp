/*
 * Runs a guard by turning its view toward _targetAngle each frame and then ticking the tree, whose
 * steps choose the next _targetAngle and _targetPosition. Sightings, walks, searches and camera
 * alarms meet in those two fields and in _alarm, which sets the speed and decides whether a
 * finished walk ends in a search. Firing comes in two halves: the tree switches the attack
 * animation on, and the handler's melee event calls OnShot, which deals the damage. StartStep has
 * to run before the first frame, as it makes the cone renderer and the tree.
 */
#include "modes/hide_n_seek/seeker_enemy.h"

#include <cfloat>
#include <cmath>

#include "characters/monster/monster_attack.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/navigation/nav_agent.h"
#include "engine/particles/particle_system.h"
#include "frame/prefs/hashes.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_patrol_area.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "world/damage/damage_args.h"

namespace modes::hide_n_seek {

namespace AHash = frame::AHash;

namespace {

// Nearer than this counts as gaining ground on a walk.
constexpr float kProgress = 0.05f;

// Distance over the ground, leaving height out.
float Flat(Vec3 a, Vec3 b) { return Length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

REGISTER_TYPE(HideNSeekWeapon);
REGISTER_TYPE(SeekerEnemy);

void HideNSeekWeapon::Describe(Fields& fields) {
  FIELD(_audioSource);
  FIELD(_damage);
  FIELD(_fireRate);
  FIELD(_particleSystem);
  FIELD(_layerMask);
  FIELD(_origin);
  fields.Check(_damage >= 0, "a gun's damage cannot be negative");
}

void HideNSeekWeapon::Shoot() {
  if (_audioSource) _audioSource->Play();
  if (_particleSystem) _particleSystem->Play();
}

// Gives an empty reference for a missing area or one with no seeker, and the level service then
// adds nothing to its list. The area has to be set before StartStep, which otherwise takes the
// seeker's own position as its first target.
Ref<SeekerEnemy> SpawnSeeker(const Ref<HideNSeekPatrolArea>& area, Scope& scope) {
  if (!area || !area->PatrolEnemy) return {};
  const Ref<SeekerEnemy> seeker = area->PatrolEnemy.Instantiate<SeekerEnemy>({.Position = area->StartPoint()});
  scope.InjectTree(seeker->Self());
  seeker->SetPatrolArea(area);
  return seeker;
}

SeekerEnemy::SeekerEnemy() = default;
SeekerEnemy::~SeekerEnemy() = default;

void SeekerEnemy::Describe(Fields& fields) {
  _watcher.Describe(fields);
  REQUIRED_FIELD(_meshRenderer);
  FIELD(_speed);
  FIELD(_alarmSpeed);
  REQUIRED_FIELD(_agent);
  FIELD(_lookAroundTime);
  FIELD(_lookAroundAngel);
  REQUIRED_FIELD(_animator);
  REQUIRED_FIELD(_model);
  FIELD(_headIkTarget);
  FIELD(_eventHandler);
  FIELD(_weapon);
  fields.Check(_speed >= 0 && _alarmSpeed >= 0, "a seeker's speeds cannot be negative");
  fields.Check(_lookAroundTime >= 0, "a seeker's look-around cannot last less than nothing");
}

void SeekerEnemy::Inject(Scope& scope) { scope.Fill(_playerSpawnService, _alarmService, _winService); }

void SeekerEnemy::StartStep() {
  _fovMeshRenderer = std::make_unique<FovMeshRenderer>(_meshRenderer, *this, _watcher);
  _fovMeshRenderer->Init();
  _tree = BuildTree();
  _angelsFov = hide_n_seek::HalfConeAngle(_watcher._resolution, _watcher._segmentsOfView);
  _targetAngle = _watcher._angle;
  SetTarget(_patrolArea ? _patrolArea->GetNextPoint() : Self().Position());
  SetConeColor(_watcher._patrolColor);
  if (_eventHandler) _eventHandler->MeleeEvent().Subscribe(*this, [this] { OnShot(); });
  if (_alarmService) _alarmService->Alarm().Subscribe(*this, [this](Vec3 where) { OnAlarm(where); });
  // The flag is false already; this call is here for the agent, which gets its patrol speed from
  // it.
  SetAlarm(false);
  if (_winService) _winService->OnWin().Subscribe(*this, [this] { Self().SetActive(false); });
}

// The order of the branches is their priority: a sighting ends the tick before any walking. The
// return-success wrappers keep a failed angle test from failing the whole sighting. Setting the
// target angle does not move the view itself, so in one tick either the turn or the shot runs, not
// both.
BehaviourTree SeekerEnemy::BuildTree() {
  // Wraps a step with no result as a node that succeeds in one tick. The step is captured by copy,
  // since the tree outlives this call.
  const auto action = [](auto step) {
    return [step] {
      step();
      return NodeStatus::Success;
    };
  };
  // clang-format off
  return BehaviourTreeBuilder()
      .Selector("selector")
        .Sequence("sequence")
          .Condition("DetectPlayer", [this] { return DetectPlayer(); })
          .ReturnSuccess()
            .Sequence("sequence")
              .Condition("NeedRotate", [this] { return AngleDifference(AngleToPlayer(), _watcher._angle) > kAim; })
              .Do("SetTargetAngle", action([this] { SetTargetAngle(); }))
            .End()
          .End()
          .ReturnSuccess()
            .Sequence("sequence")
              .Condition("LookToPlayer", [this] { return AngleDifference(AngleToPlayer(), _watcher._angle) <= kAim; })
              .Do("Shoot", action([this] { Shoot(); }))
            .End()
          .End()
        .End()
        .Sequence("sequence")
          .Selector("selector")
            .Sequence("sequence")
              .Condition("MoveToPoint", [this] { return MoveToPoint(); })
              .Do("Move", action([this] { Move(); }))
            .End()
            .Sequence("sequence")
              .Condition("Alarm", [this] { return _alarm; })
              .Do("RotateAround", [this] { return LookAround(); }, [this] { StartLookingAround(); })
            .End()
            .Sequence("sequence")
              .Do("NewPoint", action([this] { NewPoint(); }))
            .End()
          .End()
        .End()
      .End()
      .Build();
  // clang-format on
}

void SeekerEnemy::FrameStep() {
  // The view turns before the tick, so an angle chosen by the tree starts to show in the next
  // frame.
  _watcher._angle = TurnToward(_watcher._angle, _targetAngle, Time().Delta(), _watcher._rotateSpeed);
  _fovMeshRenderer->SetAngel(_watcher._angle);
  _tree.Tick();
  if (_headIkTarget) {
    const Vec3 at = Self().Position();
    const float r = Radians(_watcher._angle) + kPi;
    // The head's target sits half a turn on from the view angle: at angle 0 the cosine of pi is
    // -1, which puts it _bonusRadius below the seeker's own x.
    _headIkTarget->SetPosition(
        {at.x + std::cos(r) * _watcher._bonusRadius, at.y, at.z + std::sin(r) * _watcher._bonusRadius});
  }
}

// With no hero it returns the current view angle, so the difference is 0 and no turn is asked for.
float SeekerEnemy::AngleToPlayer() const {
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService ? _playerSpawnService->Player() : nullptr;
  return hero ? ViewAngle(hero->Self().Position() - Self().Position()) : _watcher._angle;
}

bool SeekerEnemy::DetectPlayer() {
  // A camera's alarm counts as a sighting once, whatever the seeker itself sees.
  if (std::exchange(_globalAlarm, false)) return true;
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService ? _playerSpawnService->Player() : nullptr;
  if (!hero) return false;
  return Look(_watcher, _angelsFov, Self().Position(), hero->Self().Position(), hero->Health().IsDead()) !=
         Sighting::None;
}

// False on arrival or once the walk has given up; the tree then goes on to the search if alarmed,
// or else to the next patrol point.
bool SeekerEnemy::MoveToPoint() { return DistToTargetPosition() >= kArrival && !_walkGaveUp; }

void SeekerEnemy::SetTargetAngle() {
  // SetMoving also clears the attack animation, so it is skipped once the agent stands still; an
  // attack under way is not cut off by a turn.
  if (!_agent->IsStopped()) SetMoving(false);
  FaceModel();
  SetAlarm(true);
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService ? _playerSpawnService->Player() : nullptr;
  if (hero) {
    _lastPlayerPos = hero->Self().Position();
    // The hero's place becomes the walk's goal, so when the hero is lost the walking branch heads
    // there with no further step.
    SetTarget(_lastPlayerPos);
  }
  _targetAngle = AngleToPlayer();
  SetConeColor(_watcher._seeColor);
}

// Only starts the animation. It stays on until SetMoving clears it.
void SeekerEnemy::Shoot() {
  _animator->SetBool(AHash::Attack, true);
  FaceModel();
}

void SeekerEnemy::Move() {
  SetMoving(true);
  _targetPosition.y = 0;
  // The way is found as the walk starts (or its goal moves), so it already heads off in this frame.
  if (!_agent->HasPath() || Flat(_agent->Destination(), _targetPosition) > 1e-3f) {
    // Asked for only without a path or when the goal has moved by more than a millimetre-sized
    // 0.001, so a steady walk keeps its path.
    _agent->SetDestination(_targetPosition);
  }
  const Vec3 heading = _agent->DesiredVelocity();
  // A zero velocity has no direction, so the last target angle is kept.
  if (LengthSquared(heading) > 0) _targetAngle = ViewAngle(heading);
  FaceModel();

  // Where it cannot get, the nearest it can get is as good as there.
  if (_agent->IsPathPartial() && Flat(Self().Position(), _agent->PathEnd()) < kArrival) _walkGaveUp = true;
  // Gaining ground is measured along the way, which may lead away from the goal round a wall.
  const float left = _agent->HasPath() ? _agent->RemainingDistance() : DistToTargetPosition();
  // The nearest distance changes only on a real gain. From 4.00, a reading of 3.97 adds to the
  // stuck time, while 3.94 becomes the new nearest and clears it, so slow progress still counts
  // once it adds up.
  if (left < _nearest - kProgress) {
    _nearest = left;
    _stuck = 0;
  } else if ((_stuck += Time().Delta()) >= kStuckTime) {
    _walkGaveUp = true;
  }
}

// Without a patrol area the old target is set again, so the seeker stays at its post.
void SeekerEnemy::NewPoint() {
  const Vec3 next = _patrolArea ? _patrolArea->GetNextPoint() : _targetPosition;
  SetTarget({next.x, 0, next.z});
  SetConeColor(_watcher._patrolColor);
}

void SeekerEnemy::StartLookingAround() {
  SetMoving(false);
  // The swing is centred on the angle last aimed for, which the view may not have reached yet.
  _lookStart = _targetAngle;
  _lookRemaining = _lookAroundTime;
  _lookFrame = 0;
  _lookWaited = false;
  SetConeColor(_watcher._findingColor);
}

// One frame of the look-around, which sways by frames rather than seconds: a full swing is 180 frames.
NodeStatus SeekerEnemy::LookAround() {
  // The first call only waits. After that, with the default 60 degrees, frame 45 gives a sine of 1
  // and looks 60 to one side, frame 90 is back at the centre and frame 135 looks 60 to the other.
  if (_lookWaited) {
    _targetAngle = std::fmod(
        _lookStart + std::sin(Radians(2.0f * static_cast<float>(_lookFrame))) * static_cast<float>(_lookAroundAngel),
        360.0f);
    // Ends the search with the alarm still on. The check also uses up a waiting camera alarm,
    // whose target OnAlarm has already set.
    if (DetectPlayer()) return NodeStatus::Success;
    ++_lookFrame;
  }
  // Running out of time is what calms the seeker and restores its patrol speed. A look-around time
  // of 0 ends on the first call, before any swing.
  if (_lookRemaining <= 0) {
    SetAlarm(false);
    return NodeStatus::Success;
  }
  _lookRemaining -= Time().Delta();
  _lookWaited = true;
  return NodeStatus::Continue;
}

void SeekerEnemy::OnAlarm(Vec3 where) {
  // The direction has length 1 before its height is dropped, so the goal lies at most 1 from the
  // alarm's place: (0.6, 0.8, 0) shifts x by 0.6 and leaves z alone. Each seeker draws its own.
  const Vec3 n = Normalized(Random().InsideUnitSphere());
  SetConeColor(_watcher._seeColor);
  _lastPlayerPos = {where.x + n.x, 0, where.z + n.z};
  SetTarget(_lastPlayerPos);
  SetAlarm(true);
  _globalAlarm = true;
}

// The shot is counted even with no hero to hit, and a seeker without a weapon still delivers a
// hit, of 0 damage.
void SeekerEnemy::OnShot() {
  ++_shots;
  if (_weapon) _weapon->Shoot();
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService ? _playerSpawnService->Player() : nullptr;
  if (!hero) return;
  // A shot never misses: no aim and no line of sight are tested as it goes off.
  world::DamageArgs args(_weapon ? _weapon->Damage() : 0, {}, hero->Self().Position(), world::HitType::HitObject, {},
                         Random().InsideUnitSphere(), world::DamageType::Default, this);
  hero->GetDamage(args);
}

// Clears the attack whichever way it is called, so both setting off and stopping to search end the
// firing.
void SeekerEnemy::SetMoving(bool moving) {
  _animator->SetBool(AHash::Attack, false);
  _animator->SetBool(AHash::IsMoving, moving);
  _agent->SetStopped(!moving);
}

// Keeps the flag, the animation and the agent's speed in step; writing _alarm alone would leave
// the other two behind.
void SeekerEnemy::SetAlarm(bool alarm) {
  _alarm = alarm;
  _animator->SetBool(AHash::Alarm, alarm);
  _agent->SetSpeed(alarm ? _alarmSpeed : _speed);
}

void SeekerEnemy::FaceModel() { _model->SetRotation(FacingRotation(_watcher._angle)); }

void SeekerEnemy::SetConeColor(Color color) {
  _coneColor = color;
  _fovMeshRenderer->SetColor(color);
}

// The largest float as the nearest distance makes the first reading count as a gain, so a new walk
// does not inherit the last one's stuck time or its giving up.
void SeekerEnemy::SetTarget(Vec3 target) {
  _targetPosition = target;
  _walkGaveUp = false;
  _nearest = FLT_MAX;
  _stuck = 0;
}

}  // namespace modes::hide_n_seek
