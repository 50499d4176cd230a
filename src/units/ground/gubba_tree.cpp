// The ground unit's mind: its tree and the branches the kinds replace or put together in their own orders; what
// the leaves run is in gubba_leaves.cpp.

#include "characters/character.h"
#include "combat/weapons/range_weapon.h"
#include "engine/core/log.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"

namespace cast {

namespace {
constexpr float kBackOffForce = 500;
}  // namespace

// The order of the calls is the order of a round. ChaseOrAttack comes last because it relies on
// the _target that DuckWithoutTarget has checked. The helpers called here close the nodes they
// open, so the one End closes the repeater.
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

// Leaves the repeater open: the caller adds its own branches and closes it with a final End.
// HideHeadInDanger must precede KeepHeadOut, because its failure in danger ends the round before
// the head is sent out again.
BehaviourTreeBuilder& Gubba::GunnerOpening(BehaviourTreeBuilder& builder, HurtReaction reaction) {
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return !_head->Health().IsDead(); });
  StandUp(builder);
  TurnToWantedSide(builder);
  HideHeadInDanger(builder);
  KeepHeadOut(builder);
  OnHeavyDamage(builder, reaction);
  return SongOnRequest(builder, [this] { return SingVictory(true); });
}

BehaviourTreeBuilder& Gubba::StandUp(BehaviourTreeBuilder& builder) {
  // The dot product is the cosine of the tilt: 45 degrees gives about 0.71 and counts as upright,
  // 70 gives about 0.34 and starts the tween.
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
    // A turn in progress passes the check, so a second tween is not started on top of it.
    if (_rotating) return true;
    // Facing is reduced to left or right: a forward x of 0.3 counts as (1, 0, 0), so a wanted
    // direction of (-1, 0, 0) gives -1 and starts the turn.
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

// A known gun becomes the target if there is none yet, or regardless with evenWithTarget; failing
// that, a unit without a target reacts and clears the damage tally. If neither sequence applies,
// the inverter turns the failure into success and the fight goes on. If one runs through, the
// branch fails and a new target is used from the next round.
BehaviourTreeBuilder& Gubba::OnHeavyDamage(BehaviourTreeBuilder& builder, HurtReaction reaction, bool evenWithTarget) {
  const auto forget = [this] {
    _head->AccumulatedDamage = 0;
    return NodeStatus::Success;
  };
  builder.Inverter("inverter")
      .Sequence("Getting Damage")
      .Condition("On Get Damage", [this] { return _head->TookHeavyDamage(); })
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
    // SongOnRequest picks this request up, provided no target has turned up by then.
    builder.Wait(2).Do([this] {
      _playMusic = true;
      return NodeStatus::Success;
    });
  }
  return builder.End().End().End().End();
}

// The song task has to clear _playMusic itself, as PlayZorbin and SingVictory do, or the song
// would start again next round. A request made while there is a target stays pending until the
// target is gone.
BehaviourTreeBuilder& Gubba::SongOnRequest(BehaviourTreeBuilder& builder, TaskFactory song) {
  builder.Inverter("inverter").Sequence("sequence").Condition("NeedPlayMusic", [this] {
    return _playMusic && !_target;
  });
  return frame::AsyncAction(builder, "PlayMusic", *this, std::move(song)).End().End();
}

// A search that runs through fails the branch by way of the inverter, so the branches after it
// meet the new target on the next round. The await task sets the pause between searches.
BehaviourTreeBuilder& Gubba::FindTarget(BehaviourTreeBuilder& builder, TaskFactory await) {
  builder.Inverter("inverter")
      .Sequence("Get Target")
      .Condition([this] { return !_target; })
      .Condition("Has Alive Characters",
                 [this] { return _sandboxRepository && _sandboxRepository->Characters().Size() > 0; })
      .Do("GetClosest", [this] { return GetClosestCharacter(); });
  return frame::AsyncAction(builder, "Await New Target", *this, std::move(await)).End().End();
}

// ReturnFailure makes the selector fail once the head is in, which keeps a unit without a target
// out of the branches that follow.
BehaviourTreeBuilder& Gubba::DuckWithoutTarget(BehaviourTreeBuilder& builder) {
  builder.Selector("selector").Condition("Has Target", [this] { return bool(_target); }).ReturnFailure();
  return frame::AsyncAction(builder, "Show Head", *this, [this] { return HideHead(); }).End().End();
}

// The same gate as DuckWithoutTarget, with the caller's action in place of ducking.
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

// The selector tries turning, then closing in, then attacking, so OnCloseToTarget needs no
// distance test of its own.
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

// An unblocked unit fails the first condition; without ReturnSuccess that failure would spread to
// the hop's sequence, and the selector above would go on to attack from out of range. CheckAround
// must run before ShootTask, which does not fire unless _blockTarget is set.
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
  // The gun must also be the current target; one merely remembered from the last hit is left to
  // the other branches.
  builder.Sequence("sequence").Condition("Has Weapon", [this] {
    return _head->LastDealDamageWeapon && _target == Ref<SceneObject>(&_head->LastDealDamageWeapon->Self());
  });
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  return frame::AsyncAction(builder, "Take over Gun", *this, [this] { return TakeOverGun(); }).End();
}

BehaviourTreeBuilder& Gubba::ShootWhenDue(BehaviourTreeBuilder& builder) {
  builder.Sequence("Shooting");
  // While ShootingTimer returns Continue the sequence waits on it, so Shoot runs once the timer
  // has dropped below zero.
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
        // Started without waiting, so the sequence finishes at once; the inverter then fails it,
        // and while _inDanger lasts the rest of the round is skipped.
        Run(HideHead());
        return NodeStatus::Success;
      })
      .End()
      .End();
}

BehaviourTreeBuilder& Gubba::KeepHeadOut(BehaviourTreeBuilder& builder) {
  return builder.Do("ShowHead", [this] {
    // Cheap to repeat, since ShowHead returns at once when the head is already out.
    Run(ShowHead());
    return NodeStatus::Success;
  });
}

}  // namespace cast
