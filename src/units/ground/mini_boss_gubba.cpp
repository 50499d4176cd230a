/*
 * Puts two trees together from shared branches, ending both in HuntAndShoot. StartStep launches
 * two tasks that reach the tree through flags: one asks for a song after a second, the other keeps
 * _inDanger current. The trees differ in how they take danger: the first gives up the round, the
 * second goes on.
 */
#include "units/ground/mini_boss_gubba.h"

#include "engine/content/fields.h"
#include "frame/ai/tree_nodes.h"
#include "units/ground/zorbin_head.h"

namespace cast {

REGISTER_TYPE(MiniBossGubba);
REGISTER_TYPE(MiniHeadBossGubba);

void MiniBossGubba::StartStep() {
  Gubba::StartStep();
  Run(PlayZorbinOnStart());
  Run(ObserveDangerous(false));
}

Task<> MiniBossGubba::PlayZorbinOnStart() {
  co_await Delay(1);
  _playMusic = true;
}

BehaviourTree MiniBossGubba::GenerateTree() {
  BehaviourTreeBuilder builder;
  GunnerOpening(builder, HurtReaction::Shrug);
  HuntAndShoot(builder);
  return builder.End().Build();
}

BehaviourTreeBuilder& MiniBossGubba::HuntAndShoot(BehaviourTreeBuilder& builder) {
  FindTarget(builder, [this] { return CheckHasTarget(true); });
  // The empty action leaves just the gate: without a target the round ends here.
  IdleWithoutTarget(builder, [] {});
  builder.Selector("selector");
  RotateTowardTarget(builder);
  HopWhileFar(builder, [this] { return DistanceToTarget() > _shootingRange; });
  builder.Selector("selector");
  EatGunInReach(builder);
  return ShootWhenDue(builder).End().End();
}

BehaviourTree MiniHeadBossGubba::GenerateTree() {
  // Danger only ducks its head: the fight goes on, and the head comes out again once it has passed.
  const auto headFor = [this](bool danger, bool show) {
    // Both outcomes succeed, so the round goes on. headFor(false, false) passes when there is no
    // danger and ducks otherwise; headFor(true, true) passes in danger and shows the head
    // otherwise.
    return [this, danger, show](BehaviourTreeBuilder& builder) -> BehaviourTreeBuilder& {
      return builder.Selector("InDanger")
          .Condition([this, danger] { return _inDanger == danger; })
          .Do([this, show] {
            Run(show ? ShowHead() : HideHead());
            return NodeStatus::Success;
          })
          .End();
    };
  };
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return !_head->Health().IsDead(); });
  StandUp(builder);
  TurnToWantedSide(builder);
  frame::ReturnFromMethod(builder, headFor(false, false));
  OnHeavyDamage(builder, HurtReaction::DuckThenSing);
  SongOnRequest(builder, [this] { return SingVictory(false); });
  frame::ReturnFromMethod(builder, headFor(true, true));
  HuntAndShoot(builder);
  return builder.End().Build();
}

}  // namespace cast
