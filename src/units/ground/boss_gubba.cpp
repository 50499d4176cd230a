/*
 * Runs a stationary gunner from a behaviour tree put together out of the base class's pieces.
 * StartStep lets the base build that tree, then starts two tasks beside it: one asks for a song
 * after a second, the other watches for danger. The tree deals with posture, damage, hiding and
 * the search for a target before it turns to one and either waits for it to come into range or
 * shoots. Tree and tasks work on shared state such as _target, _playMusic and the head's
 * AccumulatedDamage.
 */
#include "units/ground/boss_gubba.h"

#include "combat/weapons/range_weapon.h"
#include "engine/content/fields.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "units/ground/zorbin_head.h"

namespace cast {

REGISTER_TYPE(BossGubba);

namespace {
Quat LookAlong(Vec3 from, Vec3 to) { return LookRotation(Normalized(to - from), kUp); }
}  // namespace

void BossGubba::Describe(Fields& fields) {
  Gubba::Describe(fields);
  REQUIRED_FIELD(_secondGun);
  // The base leaves _weapon optional, but ShootByGun uses it without a null check, so its presence
  // is demanded here.
  fields.Check(bool(_weapon), "a boss shoots with its body gun: give it one");
}

void BossGubba::StartStep() {
  Gubba::StartStep();
  Run(PlayZorbinOnStart());
  Run(ObserveDangerous(false));
}

Task<> BossGubba::PlayZorbinOnStart() {
  co_await Delay(1);
  _playMusic = true;
}

BehaviourTree BossGubba::GenerateTree() {
  BehaviourTreeBuilder builder;
  // The condition asks about the head's life and not IsActiveZorbin, so neither IsEnabled, which
  // starts false, nor a stun holds the tree back.
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return !_head->Health().IsDead(); });
  StandUp(builder);
  OnHeavyDamage(builder, HurtReaction::DuckThenSing, true);
  HideHeadInDanger(builder);
  // It looks for a target with its head out, after the check for a finished fight.
  builder.Inverter("inverter").Sequence("Get Target");
  // Results read backwards inside the inverter: with a target held the condition fails, which
  // comes out as success, and so does the Failure that GetClosestCharacter returns for a fresh
  // pick.
  frame::AsyncAction(builder, "show head", *this, [this] { return ShowHead(); }).Condition([this] { return !_target; });
  frame::AsyncAction(builder, "PlayMusic", *this, [this] { return CheckHasTarget(false); })
      .Condition("Has Alive Characters",
                 [this] { return _sandboxRepository && _sandboxRepository->Characters().Size() > 0; })
      .Do("GetClosest", [this] { return GetClosestCharacter(); })
      .End()
      .End();
  SongOnRequest(builder, [this] { return SingVictory(false); });
  IdleWithoutTarget(builder, [this] { _head->SetIdle(); });

  builder.Selector("selector");
  RotateTowardTarget(builder)
      .Sequence("Go To Target")
      .Condition("Check Distance", [this] { return DistanceToTarget() > _shootingRange; })
      .Selector("selector")
      // A gun out of reach is given up after a while, with a song.
      .Sequence("sequence")
      .Condition("is Weapon", [this] {
        // A target that is not the gun to blame fails here and falls to the second sequence, which
        // just brings the head out to idle.
        return _head->LastDealDamageWeapon && _target == Ref<SceneObject>(&_head->LastDealDamageWeapon->Self());
      });
  frame::AsyncAction(builder, "Hide", *this, [this] { return HideHead(); })
      .Do([this] {
        _head->AccumulatedDamage = 0;
        return NodeStatus::Success;
      })
      .Wait(2)
      .Condition("Check Distance", [this] { return DistanceToTarget() > _shootingRange; })
      .Do([this] {
        // Reached when the gun is still out of range after the two seconds; one brought nearer in
        // the meantime stays the target.
        _playMusic = true;
        return NodeStatus::Success;
      })
      .Do([this] {
        // _currentClosest is left alone, so a character hunted before the gun becomes the target
        // again at the next GetClosestCharacter.
        _target = nullptr;
        return NodeStatus::Success;
      })
      .End()
      .Sequence("sequence");
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); })
      .Do([this] {
        _head->SetIdle();
        return NodeStatus::Success;
      })
      .End()
      .End()
      .End();
  builder.Selector("selector");
  EatGunInReach(builder).Sequence("Shooting");
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  frame::AsyncAction(builder, "Shoot", *this, [this] { return ShootByGun(); }).End().End().End();
  return builder.End().Build();
}

Task<> BossGubba::ShootByGun() {
  if (!_target) co_return;
  // Copied before the wait, so a target that moves or disappears during the turn cannot change the
  // aim, and _target is not touched again afterwards.
  const Vec3 at = _target->Position();
  SceneObject& muzzle = _weapon->ShootOrigin();
  RotateTo(muzzle, LookAlong(muzzle.Position(), at), _fireRate);
  RotateTo(*_secondGun, LookAlong(_secondGun->Position(), at), _fireRate);
  // The delay equals the length of both turns: with a _fireRate of 1 the shot leaves after one
  // second, as the barrel arrives.
  co_await Delay(_fireRate);
  _weapon->Shoot();
}

}  // namespace cast
