// The ground unit's mind: its tree, the branches the kinds replace, and the attacks its leaves run.

#include "characters/character.h"
#include "characters/props/custom_prop.h"
#include "combat/weapons/range_weapon.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/drag/abstract_draggable.h"

namespace cast {

namespace {
constexpr float kHeavyDamage = 80;
constexpr float kSong = 2.9f;
constexpr float kBlockProgress = 0.5f;
constexpr int kBlockChecks = 2;
constexpr float kBackOffForce = 500;
constexpr int kMaxBitten = 20;
constexpr float kBiteHalfExtent = 1.1f;
constexpr float kReach = 0.5f;
constexpr float kPullLimit = 0.7f;

Task<> Await(Tween tween) { co_await tween; }
}  // namespace

BehaviourTree Gubba::GenerateTree() {
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return IsActiveZorbin(); });
  StandUp(builder);
  TurnToWantedSide(builder);
  OnHeavyDamage(builder);
  SongOnRequest(builder, [this] { return PlayZorbin(); });
  FindTarget(builder, [this] { return AwaitNewCharacter(); });
  DuckWithoutTarget(builder);
  ChaseOrAttack(builder);
  return builder.End().Build();
}

BehaviourTreeBuilder& Gubba::StandUp(BehaviourTreeBuilder& builder) {
  builder.Selector("Stand Up").Condition("Need Stand Up", [this] { return Dot(Self().Up(), kUp) > 0.5f; });
  return frame::TweenDo(builder, "Rotate Up",
                        [this] {
                          const Vec3 angles = EulerAngles(Self().Rotation());
                          return RotateTo(Self(), Euler(angles.x, angles.y, 0), 0.5f);
                        })
      .End();
}

BehaviourTreeBuilder& Gubba::TurnToWantedSide(BehaviourTreeBuilder& builder) {
  builder.Selector("").Condition("Need", [this] {
    if (_rotating) return true;
    const Vec3 facing(Forward().x > 0 ? 1.0f : -1.0f, 0, 0);
    return Dot(_currentDirection, facing) > 0.9f;
  });
  return frame::TweenDo(
             builder, "Rotate",
             [this] {
               _rotating = true;
               const Quat turn = FromToRotation(Forward(), _currentDirection);
               return RotateTo(Self(), turn * Self().Rotation(), 1).OnComplete([this] { _rotating = false; });
             })
      .End();
}

BehaviourTreeBuilder& Gubba::OnHeavyDamage(BehaviourTreeBuilder& builder, HurtReaction reaction, bool evenWithTarget) {
  const auto forget = [this] {
    _head->AccumulatedDamage = 0;
    return NodeStatus::Success;
  };
  builder.Inverter("inverter")
      .Sequence("Getting Damage")
      .Condition("On Get Damage", [this] { return _head->AccumulatedDamage > kHeavyDamage; })
      .Selector("selector")
      .Sequence("sequence")
      .Condition("Has Weapon",
                 [this, evenWithTarget] { return _head->LastDealDamageWeapon && (evenWithTarget || !_target); });
  if (evenWithTarget) builder.Do(forget);
  builder
      .Do("Set Target",
          [this] {
            LogInfo("Set Weapon Target");
            _target = &_head->LastDealDamageWeapon->Self();
            return NodeStatus::Success;
          })
      .End()
      .Sequence("sequence")
      .Condition("Has Weapon", [this] { return !_target; });
  if (reaction != HurtReaction::Shrug) frame::AsyncAction(builder, "Hide", *this, [this] { return HideHead(); });
  builder.Do(forget);
  if (reaction == HurtReaction::DuckThenSing) {
    builder.Wait(2).Do([this] {
      _playMusic = true;
      return NodeStatus::Success;
    });
  }
  return builder.End().End().End().End();
}

BehaviourTreeBuilder& Gubba::SongOnRequest(BehaviourTreeBuilder& builder, TaskFactory song) {
  builder.Inverter("inverter").Sequence("sequence").Condition("NeedPlayMusic", [this] {
    return _playMusic && !_target;
  });
  return frame::AsyncAction(builder, "PlayMusic", *this, std::move(song)).End().End();
}

BehaviourTreeBuilder& Gubba::FindTarget(BehaviourTreeBuilder& builder, TaskFactory await) {
  builder.Inverter("inverter")
      .Sequence("Get Target")
      .Condition([this] { return !_target; })
      .Condition("Has Alive Characters",
                 [this] { return _sandboxRepository && _sandboxRepository->Characters().Size() > 0; })
      .Do("GetClosest", [this] { return GetClosestCharacter(); });
  return frame::AsyncAction(builder, "Await New Target", *this, std::move(await)).End().End();
}

BehaviourTreeBuilder& Gubba::DuckWithoutTarget(BehaviourTreeBuilder& builder) {
  builder.Selector("selector").Condition("Has Target", [this] { return bool(_target); }).ReturnFailure();
  return frame::AsyncAction(builder, "Show Head", *this, [this] { return HideHead(); }).End().End();
}

BehaviourTreeBuilder& Gubba::IdleWithoutTarget(BehaviourTreeBuilder& builder, std::function<void()> idle) {
  return builder.Selector("selector")
      .Condition("Has Target", [this] { return bool(_target); })
      .ReturnFailure("return failure")
      .Do("Idle",
          [idle = std::move(idle)] {
            idle();
            return NodeStatus::Success;
          })
      .End()
      .End();
}

BehaviourTreeBuilder& Gubba::ChaseOrAttack(BehaviourTreeBuilder& builder) {
  builder.Selector("selector");
  RotateTowardTarget(builder).Sequence("Go To Target").Condition("Check Distance", [this] {
    return DistanceToTarget() > DistanceCheck();
  });
  GetMovement(builder).End();
  return OnCloseToTarget(builder).End();
}

BehaviourTreeBuilder& Gubba::RotateTowardTarget(BehaviourTreeBuilder& builder) {
  return builder.Sequence("Rotate to Target")
      .Condition("Need Rotate", [this] { return Dot(Forward(), DirToTarget()) < 0.5f; })
      .Do("Rotate to Target", [this] { return RotateToTarget(); })
      .Wait(1)
      .End();
}

BehaviourTreeBuilder& Gubba::HopWhileFar(BehaviourTreeBuilder& builder, std::function<bool()> far) {
  builder.Sequence("Go To Target")
      .Condition("Check Distance", std::move(far))
      .Do("Move To Target", [this] { return MoveToTarget(); })
      .Wait(1);
  return BackOffWhenBlocked(builder, false).End();
}

BehaviourTreeBuilder& Gubba::GetMovement(BehaviourTreeBuilder& builder) {
  frame::AsyncAction(builder, "Show Head", *this, [this] {
    return HideHead();
  }).Do("Move To Target", [this] {
      return MoveToTarget();
    }).Wait(1);
  return BackOffWhenBlocked(builder);
}

BehaviourTreeBuilder& Gubba::BackOffWhenBlocked(BehaviourTreeBuilder& builder, bool duckAfter) {
  builder.ReturnSuccess().Sequence("sequence").Condition("Check block", [this] { return IsBlocked(); });
  frame::AsyncAction(builder, "Show Head", *this, [this] {
    return ShowHead();
  }).Do("Check Around", [this] {
      return CheckAround();
    }).Wait(0.5f);
  frame::AsyncAction(builder, "Shooting to block", *this, [this] { return ShootTask(); }).Do("OnBlock", [this] {
    LogInfo("OnBlock");
    _additionalJumpForce = kBackOffForce;
    return NodeStatus::Success;
  });
  if (duckAfter) frame::AsyncAction(builder, "Show Head", *this, [this] { return HideHead(); });
  return builder.Wait(0.5f).End().End();
}

BehaviourTreeBuilder& Gubba::OnCloseToTarget(BehaviourTreeBuilder& builder) {
  builder.Selector("selector");
  EatGunInReach(builder);
  BiteWhen(builder, [this] { return _currentClosest && _currentClosest->CharacterType == CharacterType::Monster; });
  return ShootWhenDue(builder).End();
}

BehaviourTreeBuilder& Gubba::BiteWhen(BehaviourTreeBuilder& builder, std::function<bool()> when) {
  builder.Sequence("Beating").Condition("Monster Char", std::move(when));
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  return frame::AsyncAction(builder, "MeleeAttack", *this, [this] { return MeleeAttack(); }).Wait(1).End();
}

BehaviourTreeBuilder& Gubba::EatGunInReach(BehaviourTreeBuilder& builder) {
  builder.Sequence("sequence").Condition("Has Weapon", [this] {
    return _head->LastDealDamageWeapon && _target == Ref<SceneObject>(&_head->LastDealDamageWeapon->Self());
  });
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  return frame::AsyncAction(builder, "Take over Gun", *this, [this] { return TakeOverGun(); }).End();
}

BehaviourTreeBuilder& Gubba::ShootWhenDue(BehaviourTreeBuilder& builder) {
  builder.Sequence("Shooting");
  return frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); })
      .Do("Shooting Timer", [this] { return ShootingTimer(); })
      .Do("Shoot", [this] { return Shoot(); })
      .End();
}

BehaviourTreeBuilder& Gubba::HideHeadInDanger(BehaviourTreeBuilder& builder) {
  return builder.Inverter("inverter")
      .Sequence("InDanger")
      .Condition([this] { return _inDanger; })
      .Do([this] {
        Run(HideHead());
        return NodeStatus::Success;
      })
      .End()
      .End();
}

BehaviourTreeBuilder& Gubba::KeepHeadOut(BehaviourTreeBuilder& builder) {
  return builder.Do("ShowHead", [this] {
    Run(ShowHead());
    return NodeStatus::Success;
  });
}

Task<> Gubba::HideHead() {
  if (!_head->HeadIsShown()) co_return;
  _head->HideHead(true);
  co_await Delay(1);
}

Task<> Gubba::ShowHead() {
  if (_head->HeadIsShown()) co_return;
  _head->ShowHead();
  co_await Delay(0.5f);
}

Task<> Gubba::PlayZorbin() {
  _playMusic = false;
  _head->ShowHead();
  _head->PlayMusic();
  co_await Delay(kSong);
  _head->HideHead(false);
}

Task<> Gubba::AwaitNewCharacter() {
  if (_head->HeadIsShown() && !_currentClosest) {
    _head->PlayMusic();
    co_await Delay(kSong);
    _head->HideHead(false);
  }
  co_await Delay(1);
}

bool Gubba::IsBlocked() {
  const float distance = DistanceToTarget();
  bool blocked = false;
  if (std::abs(_lastDistance - distance) < kBlockProgress && distance > _shootingRange &&
      ++_blockCount > kBlockChecks) {
    blocked = true;
    _blockCount = 0;
  }
  _lastDistance = distance;
  return blocked;
}

NodeStatus Gubba::CheckAround() {
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = false};
  CastFan([&](const Ray& ray) {
    for (const RaycastHit& hit : RaycastAll(ray, _rayLength, filter)) {
      if (!hit.Collider || hit.Collider->Self().IsUnder(Self())) continue;
      if (hit.Body && hit.Body->Self().Get<world::IDamagable>()) {
        _blockTarget = &hit.Collider->Self();
        return true;
      }
    }
    return false;
  });
  return NodeStatus::Success;
}

Task<> Gubba::ShootTask() {
  if (!_blockTarget) co_return;
  const Vec3 axis = -Self().Forward();
  Vec3 direction = Forward();
  float angle = 0;
  for (int shot = 0; shot < 3; ++shot) {
    direction = AngleAxis(angle, axis) * direction;
    _head->Shoot(direction);
    angle += _rotateValue;
    co_await Delay(static_cast<float>(static_cast<int>(_fireRate * 1000)) / 1000);
  }
  _blockTarget = nullptr;
  ResetTarget();
}

NodeStatus Gubba::ShootingTimer() {
  _timer -= Time().Delta();
  return _timer < 0 ? NodeStatus::Success : NodeStatus::Continue;
}

NodeStatus Gubba::Shoot() {
  _timer = _fireRate;
  if (!_weapon || !_target) return NodeStatus::Success;
  SceneObject& muzzle = _weapon->ShootOrigin();
  const Vec3 aim = Normalized(Normalized(_target->Position() - muzzle.Position()) + _shootOffset);
  muzzle.SetRotation(LookRotation(aim, kUp));
  _weapon->Shoot();
  return NodeStatus::Success;
}

Task<> Gubba::MeleeAttack() {
  if (!_currentClosest || !CharacterFilter(*_currentClosest)) {
    ResetTarget();
    co_return;
  }
  _head->PunchAnimation();
  _head->AccumulatedDamage = 0;
  co_await Delay(0.3f);
  const Vec3 center = Self().Position() + Forward();
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = true, .MaxHits = kMaxBitten};
  std::vector<world::IDamagable*> bitten;
  for (const Ref<Collider>& collider : OverlapBox(center, Vec3(kBiteHalfExtent), Quat(), filter)) {
    if (!collider || collider->Self().IsUnder(Self())) continue;
    const Ref<world::IDamagable> damagable = collider->Self().Get<world::IDamagable>();
    if (!damagable || std::find(bitten.begin(), bitten.end(), damagable.Get()) != bitten.end()) continue;
    world::DamageArgs args(_meleeDamage, this, center, world::HitType::Melee, {}, Random().InsideUnitSphere());
    damagable->GetDamage(args);
    bitten.push_back(damagable.Get());
  }
  _head->AccumulatedDamage = 0;
}

Task<> Gubba::TakeOverGun() {
  if (_isTakeOver) co_return;
  const Ref<RangeWeapon> gun = _head->LastDealDamageWeapon;
  if (!gun) co_return;
  _isTakeOver = true;
  bool eaten = false;
  const Ref<Rigidbody> body = gun->Self().Get<Rigidbody>();
  const bool wasKinematic = body && body->IsKinematic();
  // However the meal ends, the tongue goes home and a gun that was not eaten is handed back whole.
  Finally restore([this, gun, body, wasKinematic, &eaten] {
    _isTakeOver = false;
    if (const Ref<SceneObject> tongue = _head ? _head->TongueBone() : nullptr)
      tongue->SetLocalPosition(_tongueRestLocal);
    if (_head && _head->IsMouthOpen()) _head->HideTongue();
    if (eaten || !gun || gun->Self().IsDoomed()) return;
    if (gun->Self().Parent() && gun->Self().IsUnder(Self())) gun->Self().SetParent(nullptr);
    if (const Ref<world::AbstractDraggable> drag = gun->Drag()) drag->UnBlockDrag();
    if (const Ref<Collider> collider = gun->Collider()) collider->SetEnabled(true);
    if (body) body->SetKinematic(wasKinematic);
  });
  _head->StopPlayingMusic();
  _head->AccumulatedDamage = 0;
  if (const Ref<world::AbstractDraggable> drag = gun->Drag()) drag->BlockDrag();
  gun->StopShooting();
  if (const Ref<Collider> collider = gun->Collider()) collider->SetEnabled(false);
  if (const Ref<CustomProp> prop = gun->Self().Get<CustomProp>(); prop && prop->Body() && !body) {
    prop->Drop();
    co_await DelayFrames(2);
  }
  if (body) body->SetKinematic(true);
  const Ref<SceneObject> tongue = _head->TongueBone();
  _head->ShowTongue();
  co_await Await(MoveTo(*tongue, gun->Self().Position(), kReach));
  if (!gun || gun->Self().IsDoomed()) co_return;
  gun->Self().SetParent(tongue);
  Tween pull = MoveTo(*tongue, _tongueRestLocal, kReach, PoseSpace::Local).SetEase(Ease::InQuad);
  pull.LinkTo(gun->Self());
  const int first = co_await WhenAny(Tasks(Await(pull), AsTask(Delay(kPullLimit))));
  pull.Kill();
  if (first == 0 && gun && !gun->Self().IsDoomed()) {
    eaten = true;
    gun->Self().Destroy();
  }
  _head->LastDealDamageWeapon = nullptr;
  _head->AccumulatedDamage = 0;
  _target = nullptr;
  _head->HideTongue();
  co_await Delay(0.25f);
}

}  // namespace cast
