#pragma once

// The base of every flying unit: a tin toy that hovers in the play plane (gravity cancelled below a ceiling, no
// spin, z held at 0), chooses the nearest living character of the teams it hunts or the nearest switched-on ground
// unit, flies the obstacle grid's paths toward it and lets its kind attack once in range. Flyers face +z, so they
// turn toward the side they fly. The AI starts off; a dead flyer's tree stops and its body falls.

#include <vector>

#include "engine/ai/behaviour_tree.h"
#include "units/flying/flight.h"
#include "units/flying/grid_builder.h"
#include "units/flying/stun_target.h"
#include "world/objects/abstract_object.h"
#include "world/objects/ai_switch.h"

namespace engine {
class Rigidbody;
}

namespace cast {

using namespace engine;

class Character;
enum class TeamTypes;

class BaseFlying : public world::AbstractObject, public world::IAiSwitch {
 public:
  // Below this height gravity is cancelled; above it the flyer sinks back. A yard's obstacle grid that ends lower
  // brings the ceiling down to its top, so that flyers keep to the air the yard's camera shows.
  static constexpr float kCeiling = 5;

  BaseFlying();
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void CreateStep() override;
  void EnableStep() override;
  void StartStep() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void DisableStep() override;
  void DestroyStep() override;

  void GetDamage(world::DamageArgs& args) override { _health.GetDamage(args); }
  // A dead flyer's AI reads as off, whatever the switch says.
  bool IsAiEnabled() const override { return IsActive(); }
  void SetAiEnabled(bool enabled) override { TreeState(enabled); }

  // Switches the AI; a dead flyer stays off.
  void TreeState(bool value);
  bool TreeEnabled() const { return _treeEnabled; }
  // Alive and switched on.
  virtual bool IsActive() const;
  // Alive, colliders on, of a hunted team and not of the flyer's own.
  virtual bool CharacterFilter(const Character& character) const;

  // From the flyer to the target's aim point, and that normalised (zero when the two meet).
  Vec3 DirToTarget() const;
  Vec3 DirToTargetNormalized() const;
  // To the target's point, without its aim offset.
  float DistanceToTarget() const;
  // The height it hovers up to.
  float Ceiling() const;
  bool PathIsValid() const { return !_flight.Empty(); }
  const std::vector<Vec3>& Path() const { return _flight.Points; }
  int PathPoint() const { return _flight.Point; }
  float CurrentSpeed() const { return _currSpeed; }
  void AddPathPoint(Vec3 point) { _flight.Points.push_back(point); }
  // Keeps the record and follows its death, which drops it.
  void SetTarget(const BTreeStunTarget& target);
  void ResetTarget();
  // Forgets the path, brakes the eased speed by the stopping multiplier and halts the body.
  void ResetPathfinding();
  // Turns a little toward facing `dir` in the play plane, each frame.
  void RotateToDir(Vec3 dir);

  // The tree's actions, for kinds that build their own branches.
  NodeStatus StayOnAir();
  NodeStatus CreatePath();
  NodeStatus MovePath();
  virtual NodeStatus GetClosestCharacter();

  const BehaviourTree& Tree() const { return _tree; }
  // Where to aim at an object above its pivot: three quarters of its drawn half height along its up axis.
  static Vec3 GetBoundsOffset(const SceneObject& object);
  Rigidbody& Body() const { return *_rigidbody; }

  BTreeStunTarget CurrentClosest;
  // The flyer's own side: none unless something sets it.
  TeamTypes CharacterTeam{};
  // While true the frame does nothing: no hover, no plane, no tree.
  bool BlockUpdate = false;
  // A path point is reached within this squared distance.
  float DistanceThreshold = 0.15f;

 protected:
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnResetTarget() {}
  virtual void OnDeath(const world::DamageArgs& args) = 0;
  // The kind's attack, which runs beside the path branch; it should test the range first.
  virtual BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder) = 0;
  virtual BehaviourTreeBuilder& MoveToTreeTarget(BehaviourTreeBuilder& builder);
  virtual BehaviourTreeBuilder& GettingTarget(BehaviourTreeBuilder& builder);
  virtual void HandeCharactersTarget(std::vector<BTreeStunTarget>& list);
  virtual void HandeObjectTargets(std::vector<BTreeStunTarget>& list);

  Ref<Rigidbody> _rigidbody;
  TeamTypes _targetedTeams{};
  float _flySpeed = 20;
  float _range = 6;
  float _stoppingMultiplayer = 0.5f;
  Ref<GridBuilder> _gridBuilder;
  // Keeps the grid scanning while this flyer is enabled.
  GridBuilder::Lease _gridLease;
  Ref<world::ISandboxRepository> _sandboxRepository;

 private:
  void Fly();
  BehaviourTree BaseTree();
  const BTreeStunTarget& GetClosest(const std::vector<BTreeStunTarget>& list) const;

  BehaviourTree _tree;
  Hovering _hover;
  FlightPath _flight;
  float _currSpeed = 0;
  bool _treeEnabled = false;
  // Reused for every choice of target.
  std::vector<BTreeStunTarget> _candidates;
  // The flyer's own death, and the current target's.
  Lifetime _deathSubscription;
  Lifetime _targetDeath;
};

}  // namespace cast
