#include "characters/glimba/flying_glimba_head.h"

#include <stdexcept>

#include "characters/glimba/glimba_character.h"
#include "characters/monster/ranged_attacks.h"
#include "characters/parts/character_part.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "units/flying/grid_builder.h"
#include "world/damage/stun.h"

namespace cast {

REGISTER_TYPE(FlyingGlimbaHead);

void FlyingGlimbaHead::Describe(Fields& fields) {
  BaseFlying::Describe(fields);
  REQUIRED_FIELD(_part);
  REQUIRED_FIELD(_modelTransform);
  REQUIRED_FIELD(_headLegs);
  FIELD(_onHitSound);
  FIELD(_onHitFXName);
  FIELD(_flame1);
  FIELD(_flame2);
}

void FlyingGlimbaHead::CreateStep() {
  BaseFlying::CreateStep();
  // Asleep on the body from the first frame: no plane, no hover, no tree.
  BlockUpdate = true;
}

void FlyingGlimbaHead::OnStart() {
  BlockUpdate = true;
  auto* owner = dynamic_cast<GlimbaCharacter*>(&_part->Owner());
  if (!owner) throw std::runtime_error("a flying screen head belongs to a screen-headed character");
  _glimba = owner;
  _screeningCommand.Subscribe(_compositeDisposable, [this] {
    ++_screenings;
    _screened = true;
  });
  _moveBackCommand.Subscribe(_compositeDisposable, [this] { ++_returns; });
  _initHeadRotation = _modelTransform->LocalRotation();
  _headLegs->SetActive(false);
}

void FlyingGlimbaHead::DisableStep() {
  BaseFlying::DisableStep();
  _compositeDisposable.EndActivities();
}

bool FlyingGlimbaHead::Disconnected() const { return _part->Disconnected; }

// The mind makes its attacks on its own first frame, which may come after the head's: so the flash is looked up
// when a screening first needs it.
Ref<GlimboFlashAttack> FlyingGlimbaHead::FlashAttack() {
  if (!_flashAttack && _glimba) _flashAttack = _glimba->GetFlashAttack();
  return _flashAttack;
}

void FlyingGlimbaHead::GetDamage(world::DamageArgs& args) {
  if (Disconnected()) {
    if (_audioService && _onHitSound) _audioService->PlayOneShot(_onHitSound, args.HitPoint, 1);
    Ref<ParticleSystem> effect;
    if (_vfxFactory && !_onHitFXName.empty() && args.HitType == world::HitType::RayCast &&
        _vfxFactory->TryGetParticle(_onHitFXName, effect)) {
      effect->Self().SetPosition(args.HitPoint);
      effect->Play();
      _vfxFactory->AutoRelease(_onHitFXName, effect);
    }
  } else {
    _part->GetDamage(args);
  }
  _health.GetDamage(args);
}

void FlyingGlimbaHead::PlayFx() {
  for (const Ref<ParticleSystem>& flame : {_flame1, _flame2}) {
    if (!flame) continue;
    flame->Self().SetActive(true);
    flame->Play();
  }
}

void FlyingGlimbaHead::StopFX() {
  for (const Ref<ParticleSystem>& flame : {_flame1, _flame2}) {
    if (flame) flame->Stop();
  }
}

void FlyingGlimbaHead::DisconnectFly() {
  PlayFx();
  _headLegs->SetActive(true);
  _part->Disconnect();
  _part->BlockDrag();
  _turn.Kill();
  _turn = RotateTo(*_modelTransform, Quat(), kTurnSeconds, PoseSpace::Local);
  _cashedMass = _rigidbody->Mass();
  _rigidbody->SetMass(kFlightMass);
  TreeState(true);
  BlockUpdate = false;
}

void FlyingGlimbaHead::ReconnectFly() {
  StopFX();
  _headLegs->SetActive(false);
  _rigidbody->SetMass(_cashedMass);
  _turn.Kill();
  _turn = RotateTo(*_modelTransform, _initHeadRotation, kTurnSeconds, PoseSpace::Local);
  TreeState(false);
  _part->Reconnect();
  _part->UnBlockDrag();
  BlockUpdate = true;
}

Task<> FlyingGlimbaHead::KillTarget(BTreeTarget stunTarget) {
  const Ref<FlyingGlimbaHead> self = this;
  _cashedBtreeTarget = stunTarget;
  _onlyMove = false;
  _screened = false;
  // A path left from the last flight would lead home, not to this target.
  ResetPathfinding();
  const int screenings = _screenings;
  const Ref<world::IStunable> stunnable =
      stunTarget.SceneObject ? stunTarget.SceneObject->Get<world::IStunable>() : Ref<world::IStunable>();
  SetTarget(BTreeStunTarget(stunTarget.Transform, stunTarget.SceneObject, stunTarget.Health(), stunnable));
  // Gone before the head set off: it turns back as for a target lost on the way.
  if (!CurrentClosest.IsActive()) ResetTarget();
  co_await Until([self, screenings] { return !self || self->_screenings != screenings; });
  if (!self) co_return;
  co_await Delay(kTurnBackDelay);
  if (!self) co_return;
  const int returns = _returns;
  MoveBack();
  co_await Until([self, returns] { return !self || self->_returns != returns; });
}

void FlyingGlimbaHead::MoveBack() {
  _onlyMove = true;
  // Home is followed by the head's own health, so the death of the old target, which may come long after, cannot
  // take the way back away.
  SetTarget(BTreeStunTarget(&_glimba->Pelvis(), &_glimba->Pelvis(), &_health, {}, _glimba->HeadOffset()));
  PathHome();
}

void FlyingGlimbaHead::PathHome() { PathTo(_glimba->HeadPosition(), _glimba->Body().Position()); }

void FlyingGlimbaHead::PathOut() {
  if (!CurrentClosest.IsActive()) return;
  const Vec3 target = CurrentClosest.Transform->Position();
  PathTo(target + kUp * kHoverAbove, target);
}

void FlyingGlimbaHead::PathTo(Vec3 rest, Vec3 closing) {
  ResetPathfinding();
  std::vector<Vec3> points;
  if (_gridBuilder) _gridBuilder->Pathfinding(points, Self().Position(), closing);
  if (points.empty()) points.push_back(Self().Position());
  for (const Vec3& point : points) AddPathPoint(point);
  // The follower stops at the last point but one, so the head comes to rest at `rest`.
  AddPathPoint(rest);
  AddPathPoint(closing);
}

NodeStatus FlyingGlimbaHead::CheckMoveBack() {
  if (!_onlyMove) return NodeStatus::Success;
  if (DistanceToTarget() < kHomeDistance) {
    _moveBackCommand.Execute();
    TreeState(false);
  }
  return NodeStatus::Failure;
}

Task<> FlyingGlimbaHead::Screening() {
  const Ref<GlimboFlashAttack> flash = FlashAttack();
  if (flash && flash->InAttack()) co_return;
  if (flash) {
    flash->ManualAttack(_cashedBtreeTarget);
    co_await Delay(kScreenSeconds);
    // The glimba may have gone meanwhile, and its mind with it.
    if (flash) flash->End();
  }
  _screeningCommand.Execute();
}

void FlyingGlimbaHead::OnResetTarget() { _screeningCommand.Execute(); }

BehaviourTreeBuilder& FlyingGlimbaHead::MoveToTreeTarget(BehaviourTreeBuilder& builder) {
  return builder.Inverter("inverter")
      .Sequence("sequence")
      .ReturnSuccess("return success")
      .Sequence("Create Path Sequence")
      // A returning head that stopped short of a body that moved on sets off again, until it is home.
      .Condition("Check Distance", [this] { return DistanceToTarget() > (_onlyMove ? kHomeDistance : _range); })
      .Do("CreatePath",
          [this] {
            if (!PathIsValid()) _onlyMove ? PathHome() : PathOut();
            return NodeStatus::Success;
          })
      .End()
      .End()
      .Sequence("Move Path Sequence")
      .Condition("PathIsValid", [this] { return PathIsValid(); })
      .Do("Move", [this] { return MovePath(); })
      .End()
      .End()
      .End();
}

BehaviourTreeBuilder& FlyingGlimbaHead::AttackSequence(BehaviourTreeBuilder& builder) {
  return builder.Sequence("sequence")
      .Condition([this] { return CurrentClosest.IsActive() && DistanceToTarget() < _range; })
      .Do("Check Move Back", [this] { return CheckMoveBack(); })
      .Do("Screening",
          [this] {
            // One flash a flight: in the pause before it turns for home the head would otherwise flash again.
            if (!_screening.IsRunning() && !_screened) _screening = Run(Screening());
            return NodeStatus::Success;
          })
      .End();
}

}  // namespace cast
