/*
 * Runs a monster through a behaviour tree ticked each frame: find a target, turn to it, walk into
 * range, deal with what blocks the way, and attack. StartStep creates the attacks before the tree,
 * because the tree is generated from them. _currentAttack is the state that ties it together:
 * Attack sets it, strike events go to it, and the tree holds back other work while it is set.
 * Leaving the attack's animation state, a stun or death clears it through EndAttack.
 */
#include "characters/monster/monster_character_controller.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/monster/attack_managers.h"
#include "characters/monster/avoid_obstacle.h"
#include "characters/monster/monster_attack.h"
#include "engine/animation/animator.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "frame/ai/tree_nodes.h"
#include "frame/prefs/hashes.h"
#include "world/damage/health.h"
#include "world/repository/sandbox_repository.h"

namespace cast {

using namespace engine;
using world::IHealth;

REGISTER_TYPE(MonsterCharacterController);

namespace {
// How a body at rest and a body that fights take a knock.
constexpr float kFightingResistance = 3000;
constexpr float kRestingResistance = 700;
constexpr float kFightingKnockOut = 5;
constexpr float kRestingKnockOut = 1.5f;
constexpr float kMissTolerance = 0.001f;

}  // namespace

MonsterCharacterController::BTreeTarget::BTreeTarget(Ref<engine::SceneObject> transform,
                                                     Ref<engine::SceneObject> sceneObject, Ref<const IHealth> health,
                                                     Ref<Object> damagable)
    : Transform(transform), SceneObject(sceneObject), Damagable(damagable), _health(health) {}

const IHealth* MonsterCharacterController::BTreeTarget::Health() const { return _health.Get(); }

// A target without health counts as inactive, just like a dead one. Attack sets ForceDeactivate to
// give up on a living target, which makes the tree search again.
bool MonsterCharacterController::BTreeTarget::IsActive() const {
  if (!Transform) return false;
  const IHealth* health = Health();
  return health && !health->IsDead() && !ForceDeactivate;
}

MonsterCharacterController::MonsterCharacterController() = default;
MonsterCharacterController::~MonsterCharacterController() = default;

void MonsterCharacterController::Describe(Fields& fields) {
  CustomCharacterController::Describe(fields);
  FIELD(TreeEnabled);
  FIELD(_attackBooster);
  FIELD(_range);
  FIELD(_maxDistanceCheckAround);
  FIELD(_meleeEventHandler);
  FIELD(_layerMask);
  FIELD(_offsets);
  FIELD(_monsterAttacksData);
  REQUIRED_FIELD(_avoidObstacles);
  FIELD(_attackSelectorTypeType);
  FIELD(_targetedTeams);
  FIELD(_destroyableNames);
  fields.Check(_range > 0, "a monster needs a positive attack range");
  fields.Check(!_offsets.empty(), "a monster needs at least one probe offset to see its way");
  fields.Check(!_monsterAttacksData.empty(), "a monster needs at least one attack");
  // StartStep calls Create on each entry without testing it, so an empty asset has to be refused
  // at load.
  fields.Check(std::ranges::none_of(_monsterAttacksData, [](const auto& data) { return !data; }),
               "every attack of a monster needs its asset");
}

void MonsterCharacterController::Inject(Scope& scope) { _sandboxRepository = scope.Find<world::ISandboxRepository>(); }

void MonsterCharacterController::StartStep() {
  if (_meleeEventHandler) {
    _meleeEventHandler->MeleeEvent().Subscribe(_subscriptions,
                                               [this](const MeleeEventObject& event) { OnMeleeEventActive(event); });
  }
  if (engine::Animator* animator = Animator()) {
    animator->StateExited().Subscribe(_subscriptions,
                                      [this](const AnimatorStateChange& change) { OnAttackExit(change.State.Value); });
  }
  for (const Asset<BaseMonsterAttackData>& data : _monsterAttacksData) _attacks.push_back(data->Create(*_character));
  _attackManager = MakeAttackManager();
  _tree = CreateTree();
  if (const auto* died = _character->Health().OnDied()) died->Subscribe(_subscriptions, [this] { OnDied(); });
  // Called even though the flag keeps its value, because the ragdoll's knock settings must be
  // brought in line with it.
  TreeState(TreeEnabled);
}

void MonsterCharacterController::DestroyStep() {
  // Subscriptions end first, so no animator, strike or death event reaches an attack while it is
  // being shut down.
  _subscriptions.EndActivities();
  _currentAttack = {};
  // The attacks' loops end here, with the body they act on, before anything they borrowed is torn down.
  for (const auto& attack : _attacks) attack->EndActivities();
}

std::unique_ptr<IAttackManager> MonsterCharacterController::MakeAttackManager() {
  switch (_attackSelectorTypeType) {
    case AttackSelectorType::Random:
      return std::make_unique<RandomAttackManager>(*this);
    case AttackSelectorType::Hollin:
      return std::make_unique<HollinManager>(*this);
    case AttackSelectorType::WithZorbinPriority:
      return std::make_unique<WithZorbinPriority>(*this);
    case AttackSelectorType::GlimboSelector:
      return std::make_unique<GlimboManager>(*this);
    case AttackSelectorType::TitanAttack:
      return std::make_unique<TitanAttackManager>(*this);
  }
  throw std::out_of_range("_attackSelectorTypeType");
}

void MonsterCharacterController::FrameStep() {
  // Ageing stays outside the tree, so ignore times run down even while the tree is switched off.
  AgeIgnored(Time().Delta());
  if (_tree) _tree.Tick();
}

void MonsterCharacterController::AgeIgnored(float seconds) {
  for (IgnoredObject& ignored : _ignoredObjects) ignored.IgnoreTime -= seconds;
  // The test is strictly below zero: with 0.5 s left and frames of 0.25 s, the entry survives the
  // second frame at 0 and goes on the third. Entries whose object is gone are dropped at once.
  std::erase_if(_ignoredObjects,
                [](const IgnoredObject& ignored) { return ignored.IgnoreTime < 0 || !ignored.SceneObject; });
}

bool MonsterCharacterController::IsIgnored(const engine::SceneObject& object) const {
  return std::ranges::any_of(_ignoredObjects,
                             [&](const IgnoredObject& ignored) { return ignored.SceneObject == &object; });
}

void MonsterCharacterController::TreeState(bool state) {
  Puppet& rig = _character->RagdollRig();
  TreeEnabled = state;
  rig.SetKnockOutUnpinnedMuscles(!state);
  rig.SetKnockOutDistance(state ? kFightingKnockOut : kRestingKnockOut);
  rig.SetCollisionResistance(state ? kFightingResistance : kRestingResistance);
}

// True when the tree must hold still: it is switched off, the character is TempDead, or the
// ragdoll has left the Puppet state. CreateTree negates it.
bool MonsterCharacterController::BTreeIsActive() const {
  return !TreeEnabled || _character->TempDead || _character->State() != RagdollState::Puppet;
}

void MonsterCharacterController::EndAttack() {
  // The field is emptied before End runs, so an End that leads back here finds no attack and
  // cannot end it twice.
  if (const Ref<MonsterAttackBase> attack = std::exchange(_currentAttack, {})) attack->End();
}

Vec3 MonsterCharacterController::DirToTarget() const {
  if (!_bTreeTarget.Transform) return Vec3(0);
  return Normalized(_bTreeTarget.Transform->Position() - _character->CharacterTarget().Position());
}

Vec3 MonsterCharacterController::ProjectedDirToTarget() const {
  const Vec3 direction = DirToTarget();
  // Taking out the part along kUp and normalising again leaves a level direction: (0.6, 0.8, 0)
  // becomes (1, 0, 0).
  return Normalized(direction - kUp * Dot(direction, kUp));
}

float MonsterCharacterController::DistanceToTarget() const {
  if (!_bTreeTarget.Transform) return 0;
  return Length(_bTreeTarget.Transform->Position() - _character->CharacterTarget().Position());
}

Ref<Rigidbody> MonsterCharacterController::RigidBody() const { return _character->CharacterTarget().Get<Rigidbody>(); }

BehaviourTree MonsterCharacterController::CreateTree() {
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Condition("Is Enable", [this] { return !BTreeIsActive(); });
  // With a current attack this sequence finishes in success, which the inverter turns into
  // failure, so the search and movement below wait until the attack is over.
  builder.Inverter("inverter")
      .Sequence("sequence")
      .Condition("In Attack", [this] { return static_cast<bool>(_currentAttack); })
      .ReturnSuccess("return success");
  frame::GenerateAttackTree(builder, _attacks).End().End().End();
  // Despite its label, the stun condition passes when the monster is not stunned. In the search, a
  // live target fails the first condition and the inverter makes that a success, so the search is
  // skipped.
  builder.Condition("is Grounded", [this] { return IsGrounded(); })
      .Condition("is Stunned", [this] { return !IsStunned(); })
      .Inverter("inverter")
      .Sequence("Get Target")
      .Condition([this] { return !_bTreeTarget.IsActive(); })
      .Condition("Has Alive Characters",
                 [this] { return _sandboxRepository && _sandboxRepository->Characters().Size() > 0; })
      .Do("GetClosest", [this] { return GetClosestCharacter(); })
      .Do("GetClosestGubba", [this] { return GetClosestGubba(); });
  // The pause closes the search sequence, so a search that gets this far is not repeated at once.
  frame::AsyncAction(builder, "Await New Target", *this, []() -> Task<> { co_await Delay(1); }).End().End();
  // The inverter above also lets a search that failed halfway pass, for example when there are no
  // characters. This check stops the tree from going on without a target.
  builder.Selector("selector").Condition("Has Target", [this] { return _bTreeTarget.IsActive(); }).End();
  // Tried in order: turn, approach, attack. A dot below 0.5 means the target is more than 60
  // degrees off the facing. Within range the approach fails its distance check and the attack is
  // tried, with a one-second wait if it cannot start.
  builder.Selector("selector")
      .Sequence("Rotate to Target")
      .Condition("Need Rotate",
                 [this] { return Dot(_character->CharacterTarget().Forward(), ProjectedDirToTarget()) < 0.5f; })
      .Do("Rotate to Target", [this] { return RotateToTarget(); })
      .Wait(1)
      .End()
      .Sequence("Go To Target")
      .Condition("Check Distance", [this] { return DistanceToTarget() > Range(); })
      .Selector("selector")
      .Do(
          "Move To Target", [this] { return Moving(); }, [this] { StartMoving(); }, [this] { StopMoving(); })
      .Sequence("sequence")
      .Wait(0.5f);
  // These are the fallbacks when walking fails: after half a second try to get round the obstacle,
  // else strike the target if it is an object, else just wait.
  frame::AsyncAction(builder, "Avoid NotDestroyable", *this, [this] { return Avoid(); })
      .End()
      .Sequence("sequence")
      .Condition([this] { return _bTreeTarget.IsObject; })
      .Do("Attack", [this] { return Attack(); })
      .Wait(1)
      .End()
      .Wait(0.5f)
      .End()
      .Wait(0.5f)
      .End()
      .Selector("selector")
      .Do("Attack", [this] { return Attack(); })
      .Wait(1)
      .End()
      .End();
  return builder.End().Build();
}

NodeStatus MonsterCharacterController::Moving() {
  // Walking gives up only past 90 degrees, while the tree's turn begins past 60, so a walk already
  // under way carries on with a target 75 degrees off.
  if (Dot(_character->CharacterTarget().Forward(), DirToTarget()) < 0) {
    LogInfo("Moving Failure : need rotate");
    return NodeStatus::Failure;
  }
  if (CheckAround() == NodeStatus::Failure) {
    LogInfo("Moving Failure : New ObjTarget {}", _bTreeTarget.SceneObject ? _bTreeTarget.SceneObject->Name() : "");
    return NodeStatus::Failure;
  }
  return DistanceToTarget() > Range() ? NodeStatus::Continue : NodeStatus::Success;
}

NodeStatus MonsterCharacterController::RotateToTarget() {
  // Only x is kept, so the monster faces one way or the other along world x: a direction of (-0.6,
  // 0, 0.8) turns it towards -x.
  const Vec3 side(DirToTarget().x, 0, 0);
  // A target straight overhead gives no side to face: the character keeps the one it has.
  if (Length(side) > kEpsilon) _character->TargetRotation = LookRotation(side, kUp);
  return NodeStatus::Success;
}

Task<NodeStatus> MonsterCharacterController::Avoid() {
  // Copied because the coroutine may be suspended while the tree's target is replaced; the
  // avoidance keeps the one it began with.
  const BTreeTarget target = _bTreeTarget;
  co_return co_await _avoidObstacles->Avoid(_character, target, this);
}

NodeStatus MonsterCharacterController::Attack() {
  if (_currentAttack) return NodeStatus::Failure;
  _character->RagdollRig().Boost(_attackBooster);
  const IHealth* health = _bTreeTarget.Health();
  const float current = health ? health->CurrentHealth() : 0;
  // Compares health now with health at the previous attempt. From 80 to 80 counts as a miss, while
  // 80 to 79.9 resets the count. Targets that cannot be skipped never add to it.
  if (std::abs(current - _lastHealth) < kMissTolerance && _bTreeTarget.CanBeSkipped) {
    if (++_tryHitCount >= kMaxMisses) {
      _tryHitCount = 0;
      // The object is ignored for a while and the target deactivated together; with the second
      // alone, the next search could pick the same object again.
      if (_bTreeTarget.SceneObject) _ignoredObjects.push_back({_bTreeTarget.SceneObject, kIgnoreSeconds});
      _bTreeTarget.ForceDeactivate = true;
      return NodeStatus::Failure;
    }
  } else {
    _tryHitCount = 0;
  }
  // Stored before the blow lands, so the next attempt measures what this one did.
  _lastHealth = current;
  MonsterAttackBase* attack = _attackManager ? _attackManager->Select(_bTreeTarget) : nullptr;
  if (!attack) return NodeStatus::Failure;
  // Set before Attack runs, so the attack's own condition already holds and strike events find it.
  _currentAttack = attack;
  attack->Attack(_bTreeTarget);
  return NodeStatus::Success;
}

void MonsterCharacterController::OnAttackExit(uint32_t stateHash) {
  // Exits from other animator states arrive here too. Only Attack1 matters, since PlayClip puts
  // each attack's clip there.
  if (_currentAttack && stateHash == frame::AHash::Attack1.Value) EndAttack();
}

void MonsterCharacterController::OnStun() { EndAttack(); }

void MonsterCharacterController::OnDied() { EndAttack(); }

void MonsterCharacterController::OnMeleeEventActive(const MeleeEventObject& event) {
  // A clip may go on sending strikes while the body is falling; outside the Puppet state they are
  // dropped and deal nothing.
  if (_character->State() != RagdollState::Puppet) return;
  if (_currentAttack) _currentAttack->OnAnimEvent(event);
}

}  // namespace cast
