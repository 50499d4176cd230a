// The jet gunman's mind: the ground unit's tree with the hop replaced by path flight, its head always out unless
// danger is near, and its own song and attacks.

#include "characters/character.h"
#include "combat/weapons/range_weapon.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "units/ground/morvo_gubba.h"
#include "units/ground/zorbin_head.h"

namespace cast {

namespace {
// For unit vectors a dot product of 0.9 is an angle of about 26 degrees, so anything closer than
// that counts as facing.
constexpr float kFacing = 0.9f;
}  // namespace

BehaviourTree MorvoGubba::GenerateTree() {
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return IsActiveZorbin(); });
  StandUp(builder);
  // A selector stops at its first success, so the turn below starts only when none is running and
  // the jet either faces too far off or stands within 1 unit of the target on the plane. Without a
  // target the squared distance is 0, which also lets the turn through.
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

  builder.Selector("selector");
  RotateTowardTarget(builder);
  // The extra 1 leaves slack around the attack range: against a titan, with a range of 3.6, it
  // closes in only while more than 4.6 away.
  HopWhileFar(builder, [this] { return DistCheck() < DistanceToTarget() - 1; });
  builder.Selector("selector").Sequence("sequence").Condition("Has Weapon", [this] {
    return _head->LastDealDamageWeapon && _target == Ref<SceneObject>(&_head->LastDealDamageWeapon->Self());
  });
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  frame::AsyncAction(builder, "Take over Gun", *this, [this] { return TakeOverGun(); }).End();
  AttackSequence(builder);
  // These close the inner selector, the outer selector and the repeater. AttackSequence closes
  // both sequences it opens, so a branch added there must stay balanced too.
  return builder.End().End().End().Build();
}

BehaviourTreeBuilder& MorvoGubba::AttackSequence(BehaviourTreeBuilder& builder) {
  // The roll is made only for a titan; when the condition fails, the enclosing selector falls
  // through to the shooting sequence.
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
