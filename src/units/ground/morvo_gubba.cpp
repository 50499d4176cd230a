/*
 * Makes the ground unit a hovering flyer that follows a planned path. MoveToTarget asks the grid
 * for a path and stores it in _flight; FrameStep then flies along it until it is done, while Float
 * and PhysicsStep keep up the hover. The grid is leased while the unit is enabled. Ray hits on the
 * body are filtered out before the base takes the damage, and the head's remaining health decides
 * when parts drop and which stuns take hold.
 */
#include "units/ground/morvo_gubba.h"

#include "characters/character.h"
#include "characters/character_queries.h"
#include "combat/weapon.h"
#include "combat/weapons/range_weapon.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "frame/audio/audio_service.h"
#include "units/flying/grid_builder.h"
#include "units/flying/unit_effects.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/damage_queries.h"

namespace cast {

REGISTER_TYPE(MorvoGubba);

namespace {
constexpr float kTitanReach = 3.6f;
constexpr float kHeightGap = 2;
constexpr float kHeightResetCooldown = 2;
constexpr float kPathThreshold = 0.15f;
constexpr float kEasing = 0.25f;
constexpr float kApproachShare = 0.45f;
constexpr int kThrusterFrames = 10;

}  // namespace

void MorvoGubba::Describe(Fields& fields) {
  Gubba::Describe(fields);
  REQUIRED_FIELD(_gunPivot);
  FIELD(_meleeExtend);
  FIELD(_meleeOffset);
  FIELD(_speed);
  FIELD(_floatHight);
  FIELD(_screenStunThreshold);
  FIELD(_soundStunThreshold);
  FIELD(_healthAttachments);
  FIELD(_thrustersOn);
  FIELD(_thrustersOff);
  FIELD(_effectName);
  FIELD(_onMetalHit);
  FIELD(_flightDisable);
  fields.Check(_speed > 0, "a jet needs a positive speed");
  fields.Check(_meleeExtend > 0 && _meleeOffset >= 0, "a jet's reach needs a size and an offset ahead");
}

void MorvoGubba::Inject(Scope& scope) {
  _gridBuilder = scope.Find<GridBuilder>();
  // A spawned jet is enabled before it is injected.
  if (IsActiveAndEnabled()) _gridLease = GridBuilder::Lease(_gridBuilder.Get());
  Gubba::Inject(scope);
}

void MorvoGubba::EnableStep() {
  Gubba::EnableStep();
  // An enable before Inject finds no grid yet; Inject then takes the lease, and later enables take
  // it here.
  _gridLease = GridBuilder::Lease(_gridBuilder.Get());
}

void MorvoGubba::DisableStep() {
  _gridLease.Release();
  Gubba::DisableStep();
}

void MorvoGubba::StartStep() {
  Gubba::StartStep();
  // Made hovering, so that it does not drop a little before its first frame.
  Float();
  Run(ObserveDangerous(true));
  Run(SmoothThrustParticle(false));
}

void MorvoGubba::FrameStep() {
  if (_head->Health().IsDead()) return;
  _resetTargetCooldown -= Time().Delta();
  // A target more than 2 units above or below is given up when no flight is under way, with 2
  // seconds between resets so that it does not happen frame after frame.
  if (_target && std::abs(_target->Position().y - Self().Position().y) > kHeightGap && _flight.Empty() &&
      _resetTargetCooldown <= 0) {
    ResetTarget();
    _resetTargetCooldown = kHeightResetCooldown;
  }
  Float();
  // Checked after Float, so a jet that is switched off still hovers.
  if (!IsEnabled) return;
  Gubba::FrameStep();
  if (!_flight.Empty() && !_flightDisable) MovePath();
  const Vec3 at = Self().Position();
  if (at.z != 0) Self().SetPosition({at.x, at.y, 0});
}

bool MorvoGubba::IsTitanTarget() const { return _currentClosest && IsTitan(*_currentClosest); }

void MorvoGubba::PhysicsStep() {
  if (_rigidbody) _hover.Step(*_rigidbody);
}

void MorvoGubba::Float() { _hover.Frame(*_rigidbody, IsTitanTarget() ? kTitanFloat : _floatHight); }

void MorvoGubba::MovePath() {
  Vec3 dir(0);
  switch (_flight.Follow(Self().Position(), kPathThreshold, dir)) {
    case FlightPath::Leg::Done:
      _currSpeed = 0;
      Run(SmoothThrustParticle(false));
      _rigidbody->SetVelocity(Vec3(0));
      return;
    case FlightPath::Leg::Reached:
      return;
    case FlightPath::Leg::Flying:
      break;
  }
  _currSpeed = FlightPath::Ease(_currSpeed, _speed, kEasing, Time().Delta());
  _rigidbody->SetVelocity(dir * _currSpeed);
}

NodeStatus MorvoGubba::MoveToTarget() {
  if (!_target) return NodeStatus::Failure;
  if (_flight.Empty()) {
    const Vec3 at = Self().Position();
    const Vec3 goal = _target->Position();
    // The path starts one unit toward the target and ends short of it, on the near side and one
    // unit up. With a range of 10, from x 0 to a target at x 20 on the same height, offset is
    // -4.5, so it runs from x 1 to x 15.5.
    const Vec3 offset = Normalized({at.x - goal.x, at.y - goal.y, 0}) * (kApproachShare * DistCheck());
    if (_gridBuilder) _gridBuilder->Pathfinding(_flight.Points, at - Normalized(offset), goal + offset + kUp);
    Run(SmoothThrustParticle(true));
    _flight.Point = 1;
    if (_flight.Empty()) ResetTarget();
  }
  return NodeStatus::Success;
}

float MorvoGubba::DistCheck() const { return IsTitanTarget() ? kTitanReach : _shootingRange; }

// Height is left out and the value stays squared: a target 3 away in x, 5 in y and 4 in z gives
// 25.
float MorvoGubba::SqrDistToTargetOnPlane() const {
  if (!_target) return 0;
  const Vec3 apart = _target->Position() - Self().Position();
  return apart.x * apart.x + apart.z * apart.z;
}

// The new set starts ten frames before the old one stops, so the two overlap and leave no gap
// without thrust.
Task<> MorvoGubba::SmoothThrustParticle(bool flying) {
  auto& on = flying ? _thrustersOn : _thrustersOff;
  auto& off = flying ? _thrustersOff : _thrustersOn;
  for (const Ref<ParticleSystem>& thruster : on) {
    if (thruster && !thruster->IsPlaying()) thruster->Play();
  }
  co_await DelayFrames(kThrusterFrames);
  for (const Ref<ParticleSystem>& thruster : off) {
    if (thruster) thruster->Stop();
  }
}

NodeStatus MorvoGubba::Shoot() {
  _shootOffset = IsTitanTarget() && _target ? _target->Up() : Vec3(0);
  if (_weapon && _target && _gunPivot) {
    const Vec3 dir = Normalized(_target->Position() - _weapon->ShootOrigin().Position());
    // Dropping z keeps the pivot's turn in the plane of play; a zero vector gives no direction to
    // turn to and is skipped below.
    const Vec3 aim = Normalized({dir.x + _shootOffset.x, dir.y + _shootOffset.y, 0});
    if (LengthSquared(aim) > 0)
      _gunPivot->SetRotation(FromToRotation(-_gunPivot->Right(), aim) * _gunPivot->Rotation());
  }
  return Gubba::Shoot();
}

void MorvoGubba::GetDamage(world::DamageArgs& args) {
  if (_weapon && args.Sender == Ref<Object>(_weapon)) return;
  const Ref<Collider> collider = world::GetCollider(args);
  const Ref<Character> sender = args.Sender ? args.Sender.As<Character>() : nullptr;
  const bool onHead = collider && collider == _head->Collider();
  // Ray hits off the head do no damage unless a titan sent them. The mask test lets RayCast be
  // combined with other flags.
  if (!onHead && !(sender && IsTitan(*sender)) && (args.HitType & world::HitType::RayCast) == world::HitType::RayCast) {
    if (_audioService) _audioService->PlayOneShot(_onMetalHit, args.HitPoint, 1);
    Run(StrikeEffect(_vfxFactory, _effectName, args));
    return;
  }
  Gubba::GetDamage(args);
  CheckDropParts();
}

void MorvoGubba::CheckDropParts() {
  const float health = _head->Health().HealthPercent();
  // Walking backwards keeps the indices still to come valid after an erase. At health 0.5, pieces
  // at 0.75 and 0.5 drop and one at 0.25 stays.
  for (size_t i = _healthAttachments.size(); i-- > 0;) {
    if (_healthAttachments[i].HealthLevel < health) continue;
    const Ref<SceneObject> piece = _healthAttachments[i].Transform;
    _healthAttachments.erase(_healthAttachments.begin() + static_cast<std::ptrdiff_t>(i));
    Run(FlingPart(&Self(), piece));
  }
}

void MorvoGubba::Stun(float power, world::StunType type) {
  if (_isStunned || !_head->HeadIsShown()) return;
  const float health = _head->Health().HealthPercent();
  // Health above the threshold shields it: with 0.5 set, a stun at health 0.6 is ignored and one
  // at 0.5 lands. Types not tested here land at whatever health.
  if (type == world::StunType::Screen && health > _screenStunThreshold) return;
  if ((type == world::StunType::Sound || type == world::StunType::Default) && health > _soundStunThreshold) return;
  _head->StunAnimation(true);
  _isStunned = true;
  Run(StunCd(power));
}

void MorvoGubba::OnDied() { Run(SmoothThrustParticle(false)); }

}  // namespace cast
