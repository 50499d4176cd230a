/*
 * Builds a tree that fights with the head out, fed by a danger watch. StartStep starts the watch
 * that sets _inDanger, which the opening branches read; the target search, the hop and the attacks
 * follow in that order. Switched off, its frames are skipped and the watch stops updating.
 */
#include "units/ground/military_gubba.h"

#include "characters/character.h"
#include "characters/character_queries.h"
#include "combat/weapons/range_weapon.h"
#include "engine/content/fields.h"
#include "units/ground/zorbin_head.h"

namespace cast {

REGISTER_TYPE(MilitaryGubba);

namespace {
// It stops one unit beyond its shooting range, and fights from there.
constexpr float kStandOff = 1;
}  // namespace

void MilitaryGubba::StartStep() {
  Gubba::StartStep();
  Run(ObserveDangerous(true));
}

void MilitaryGubba::FrameStep() {
  if (IsEnabled) Gubba::FrameStep();
}

void MilitaryGubba::GetDamage(world::DamageArgs& args) {
  if (_weapon && args.Sender && args.Sender == Ref<Object>(_weapon)) return;
  Gubba::GetDamage(args);
}

NodeStatus MilitaryGubba::Shoot() {
  _shootOffset = _currentClosest && IsTitan(*_currentClosest) ? kUp : Vec3(0);
  return Gubba::Shoot();
}

BehaviourTree MilitaryGubba::GenerateTree() {
  BehaviourTreeBuilder builder;
  GunnerOpening(builder, HurtReaction::Duck);
  FindTarget(builder, [this] { return CheckHasTarget(true); });
  IdleWithoutTarget(builder, [this] { SetIdleUnlessSinging(); });
  builder.Selector("selector");
  RotateTowardTarget(builder);
  // With a range of 8 it hops until the distance is 9 or less.
  HopWhileFar(builder, [this] { return DistanceToTarget() - kStandOff > _shootingRange; });
  builder.Selector("selector");
  EatGunInReach(builder);
  // A lost flip falls through to shooting in the same selector.
  BiteWhen(builder, [this] { return _currentClosest && IsTitan(*_currentClosest) && Random().Value() > 0.5f; });
  ShootWhenDue(builder).End().End();
  return builder.End().Build();
}

}  // namespace cast
