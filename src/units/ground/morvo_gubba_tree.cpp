// The jet gunman's mind: the ground unit's tree with the hop replaced by path flight, its head always out unless
// danger is near, and its own song and attacks.

#include "characters/character.h"
#include "combat/weapons/range_weapon.h"
#include "engine/core/log.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "units/ground/morvo_gubba.h"
#include "units/ground/zorbin_head.h"

namespace cast {

namespace {
constexpr float kFacing = 0.9f;
constexpr float kBlockJump = 500;
}  // namespace

BehaviourTree MorvoGubba::GenerateTree() {
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return IsActiveZorbin(); });
  StandUp(builder);
  builder.Selector("").Condition("Need", [this] {
    return _rotating || (Dot(Forward(), _currentDirection) > kFacing && SqrDistToTargetOnPlane() > 1);
  });
  frame::TweenDo(builder, "Rotate", [this] {
    _rotating = true;
    const Quat turn = FromToRotation(Forward(), _currentDirection);
    return RotateTo(Self(), Self().Rotation() * turn, 1).OnComplete([this] { _rotating = false; });
  }).End();
  HideHeadInDanger(builder);
  KeepHeadOut(builder);
  OnHeavyDamage(builder);
  SongOnRequest(builder, [this] { return SingVictory(true); });
  FindTarget(builder, [this] { return CheckHasTarget(true); });
  IdleWithoutTarget(builder, [this] { SetIdleUnlessSinging(); });

  builder.Selector("selector")
      .Sequence("Rotate to Target")
      .Condition("Need Rotate", [this] { return Dot(Forward(), DirToTarget()) < 0.5f; })
      .Do("Rotate to Target", [this] { return RotateToTarget(); })
      .Wait(1)
      .End()
      .Sequence("Go To Target")
      .Condition("Check Distance", [this] { return DistCheck() < DistanceToTarget() - 1; })
      .Do("Move To Target", [this] { return MoveToTarget(); })
      .Wait(1)
      .ReturnSuccess()
      .Sequence("sequence")
      .Condition("Check block", [this] { return IsBlocked(); });
  frame::AsyncAction(builder, "Show Head", *this, [this] {
    return ShowHead();
  }).Do("Check Around", [this] {
      return CheckAround();
    }).Wait(0.5f);
  frame::AsyncAction(builder, "Shooting to block", *this, [this] { return ShootTask(); })
      .Do("OnBlock",
          [this] {
            LogInfo("OnBlock");
            _additionalJumpForce = kBlockJump;
            return NodeStatus::Success;
          })
      .Wait(0.5f)
      .End()
      .End()
      .End();
  builder.Selector("selector").Sequence("sequence").Condition("Has Weapon", [this] {
    return _head->LastDealDamageWeapon && _target == Ref<SceneObject>(&_head->LastDealDamageWeapon->Self());
  });
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  frame::AsyncAction(builder, "Take over Gun", *this, [this] { return TakeOverGun(); }).End();
  AttackSequence(builder);
  return builder.End().End().End().Build();
}

BehaviourTreeBuilder& MorvoGubba::AttackSequence(BehaviourTreeBuilder& builder) {
  builder.Sequence("Beating").Condition("Monster Char", [this] { return IsTitanTarget() && Random().Value() > 0.5f; });
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  frame::AsyncAction(builder, "MeleeAttack", *this, [this] { return MeleeAttack(); }).Wait(1).End();
  builder.Sequence("Shooting");
  frame::AsyncAction(builder, "Show Head", *this, [this] {
    return ShowHead();
  }).Do("Shooting Timer", [this] {
      return ShootingTimer();
    }).Do("Shoot", [this] { return Shoot(); });
  return builder.End();
}

}  // namespace cast
