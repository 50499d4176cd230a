#pragma once

// The brain of a character that fights by itself: its locomotion with a behaviour tree on top. Each tick it finds
// the closest enemy by team mask, turns to it, walks up to it while probing the way ahead, hands a blocked walk to
// its obstacle strategy and starts the attack that its selection policy picks. While an attack is current the tree
// runs only that attack's leaves; the attack ends when the animator leaves "Attack1", on a stun, on death, or when
// the attack itself asks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/character_types.h"
#include "characters/locomotion/custom_character_controller.h"
#include "engine/ai/behaviour_tree.h"
#include "engine/content/asset.h"
#include "engine/scene/layers.h"
#include "engine/tasks/task.h"
#include "world/objects/ai_switch.h"

namespace world {
class IHealth;
class ISandboxRepository;
class AbstractObject;
}  // namespace world

namespace cast {

class AbstractAvoidObstacle;
class BaseMonsterAttackData;
class IAttackManager;
class MeleeEventHandler;
class MonsterAttackBase;
struct MeleeEventObject;

// Which selection policy a controller builds; stored in one byte.
enum class AttackSelectorType : uint8_t {
  Random = 0,
  Hollin = 1,
  WithZorbinPriority = 2,
  GlimboSelector = 3,
  TitanAttack = 4
};

class MonsterCharacterController : public CustomCharacterController, public world::IAiSwitch {
 public:
  // What the AI goes for, copied into each attack as it starts. Active while its point exists, its health lives and
  // it is not dropped on purpose; the default record is inactive.
  struct BTreeTarget {
    BTreeTarget() = default;
    // The record reads the health only while it lives, which is as long as its owner does.
    BTreeTarget(engine::Ref<engine::SceneObject> transform, engine::Ref<engine::SceneObject> sceneObject,
                engine::Ref<const world::IHealth> health, engine::Ref<engine::Object> damagable);

    bool IsActive() const;
    // Null once the holder is gone.
    const world::IHealth* Health() const;

    engine::Ref<engine::SceneObject> Transform;
    engine::Ref<engine::SceneObject> SceneObject;
    // What the look-around recognises as the target itself.
    engine::Ref<engine::Object> Damagable;
    bool IsObject = false;
    bool IsCharacter = false;
    bool IsGubba = false;
    bool IsTitan = false;
    bool IsDestroyable = false;
    bool ForceDeactivate = false;
    bool CanBeSkipped = false;

   private:
    engine::Ref<const world::IHealth> _health;
  };

  // A target set aside for a while, in seconds of game time.
  struct IgnoredObject {
    engine::Ref<engine::SceneObject> SceneObject;
    float IgnoreTime = 0;
  };

  static constexpr float kTitanRangeFactor = 1.4f;
  static constexpr int kMaxMisses = 5;
  static constexpr float kIgnoreSeconds = 5;
  static constexpr float kProbeRadius = 0.25f;

  MonsterCharacterController();
  ~MonsterCharacterController() override;

  void Describe(engine::Fields& fields) override;
  void Inject(engine::Scope& scope) override;
  void StartStep() override;
  void FrameStep() override;
  void DestroyStep() override;

  bool IsAiEnabled() const override { return TreeEnabled; }
  void SetAiEnabled(bool enabled) override { TreeState(enabled); }
  // On: the body resists knocks while it fights. Off: it goes back to a mannequin's softness; a current attack is
  // not ended, the tree simply stops at its first guard.
  void TreeState(bool state);
  // Drops the current target, so the next tick searches again.
  void DeactivateTarget() { _bTreeTarget.ForceDeactivate = true; }
  void EndAttack();
  // Probes ahead from each offset: Success when the way is clear or leads to an enemy, Failure when something
  // blocks it (counted in BlockHeight) or a listed prop became the target.
  engine::NodeStatus CheckAround();

  // Blocked when switched off, temporarily dead, or not pinned to the animation.
  bool BTreeIsActive() const;
  const std::vector<std::unique_ptr<MonsterAttackBase>>& Attacks() const { return _attacks; }
  MonsterAttackBase* CurrentAttack() const { return _currentAttack.Get(); }
  const BTreeTarget& Target() const { return _bTreeTarget; }
  BTreeTarget& Target() { return _bTreeTarget; }
  float Range() const { return _bTreeTarget.IsTitan ? _range * kTitanRangeFactor : _range; }
  engine::Vec3 DirToTarget() const;
  engine::Vec3 ProjectedDirToTarget() const;
  float DistanceToTarget() const;
  engine::Ref<engine::Rigidbody> RigidBody() const;
  Character& Owner() const { return *_character; }
  engine::Animator* Animator() const { return CharacterAnimator(); }
  const engine::BehaviourTree& Tree() const { return _tree; }
  const std::vector<IgnoredObject>& IgnoredObjects() const { return _ignoredObjects; }
  bool IsIgnored(const engine::SceneObject& object) const;
  TeamTypes TargetedTeams() const { return _targetedTeams; }
  void SetTargetedTeams(TeamTypes teams) { _targetedTeams = teams; }

  // The searches and the probe: each returns whether the target is now set.
  bool TrySetCharacterTarget(Character& character);
  bool TrySetTargetObject(world::AbstractObject& object);
  // Success when nothing was found; Failure once an active target is set.
  engine::NodeStatus GetClosestCharacter();
  engine::NodeStatus GetClosestGubba();
  engine::NodeStatus RotateToTarget();
  engine::NodeStatus Attack();

  bool TreeEnabled = false;
  int BlockHeight = 0;

 protected:
  void OnStun() override;
  virtual engine::BehaviourTree CreateTree();

 private:
  engine::NodeStatus Moving();
  // The walk's start and exit steps; a tick that ends anywhere runs the exit, so the walk never outlives its node.
  void StartMoving() { Move(true); }
  void StopMoving() { Move(false); }
  engine::Task<engine::NodeStatus> Avoid();
  // `stateHash` is the exited state's id.
  void OnAttackExit(uint32_t stateHash);
  void OnMeleeEventActive(const MeleeEventObject& event);
  void OnDied();
  void AgeIgnored(float seconds);
  std::unique_ptr<IAttackManager> MakeAttackManager();

  engine::BehaviourTree _tree;
  engine::PuppetBoost _attackBooster;
  float _range = 1.2f;
  float _maxDistanceCheckAround = 1;
  engine::Ref<MeleeEventHandler> _meleeEventHandler;
  engine::LayerMask _layerMask = engine::LayerMask::All();
  std::vector<engine::Vec3> _offsets;
  std::vector<engine::Asset<BaseMonsterAttackData>> _monsterAttacksData;
  engine::Asset<AbstractAvoidObstacle> _avoidObstacles;
  AttackSelectorType _attackSelectorTypeType = AttackSelectorType::Random;
  TeamTypes _targetedTeams = TeamTypes::Defaults;
  std::vector<std::string> _destroyableNames;

  BTreeTarget _bTreeTarget;
  int _tryHitCount = 0;
  engine::Ref<MonsterAttackBase> _currentAttack;
  std::vector<std::unique_ptr<MonsterAttackBase>> _attacks;
  std::unique_ptr<IAttackManager> _attackManager;
  std::vector<IgnoredObject> _ignoredObjects;
  engine::Ref<world::ISandboxRepository> _sandboxRepository;
  float _lastHealth = 0;
  engine::Lifetime _subscriptions;
};

using BTreeTarget = MonsterCharacterController::BTreeTarget;

}  // namespace cast
