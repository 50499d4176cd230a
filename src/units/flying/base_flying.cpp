/*
 * Runs a flyer's life through a behaviour tree ticked once a frame: hover, find a target, then fly
 * toward it while the derived kind attacks. CurrentClosest and the flight path are the state the
 * branches share; dropping the target also clears the path. Hovering is split in two: the tree's
 * first action records the frame's hover, and the physics step switches gravity by that record.
 * The grid lease follows enabling and disabling, while the target's death signal is followed until
 * the target is replaced or reset.
 */
#include "units/flying/base_flying.h"

#include "characters/character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_part.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "frame/ai/tree_nodes.h"
#include "frame/utils/scene_queries.h"
#include "units/flying/grid_builder.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/stun.h"

namespace cast {

namespace {
constexpr float kTurnRate = 5;
// The share of the gap to the cruising speed that each frame closes: slow, so cruise is reached only on long legs.
constexpr float kEasing = 0.05f;

}  // namespace

BaseFlying::BaseFlying() : _targetedTeams(TeamTypes::Defaults) {}

// Tested before the target is used, because the record can outlast what it points to: an empty
// reference or a dead health makes it inactive.
bool BTreeStunTarget::IsActive() const {
  const world::IHealth* health = Health();
  return SceneObject && Transform && health && !health->IsDead();
}

bool BTreeStunTarget::IsStunned() const { return Stunnable && Stunnable->IsStunned(); }

void BaseFlying::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  REQUIRED_FIELD(_rigidbody);
  FIELD(_targetedTeams);
  FIELD(_flySpeed);
  FIELD(_range);
  FIELD(_stoppingMultiplayer);
  fields.Check(_flySpeed > 0, "a flyer needs a positive fly speed");
  fields.Check(_range >= 0, "a flyer's range cannot be negative");
  fields.Check(_stoppingMultiplayer >= 0 && _stoppingMultiplayer <= 1, "a flyer's stopping multiplier lies in 0..1");
}

void BaseFlying::Inject(Scope& scope) {
  _gridBuilder = scope.Find<GridBuilder>();
  // A spawned flyer is enabled before it is injected.
  if (IsActiveAndEnabled()) _gridLease = GridBuilder::Lease(_gridBuilder.Get());
  _sandboxRepository = scope.Find<world::ISandboxRepository>();
  AbstractObject::Inject(scope);
}

void BaseFlying::CreateStep() { _tree = BaseTree(); }

// The health's signals live from enable to disable, so the death is followed afresh each time.
void BaseFlying::EnableStep() {
  _gridLease = GridBuilder::Lease(_gridBuilder.Get());
  _health.Enable(false);
  // Ends the subscription of an earlier enable, so that one death does not call OnDeath twice.
  _deathSubscription.EndActivities();
  _health.OnDied()->Subscribe(_deathSubscription, [this](const world::DamageArgs& args) { OnDeath(args); });
}

void BaseFlying::StartStep() {
  // Made hovering, so that it does not drop a little before its first frame.
  if (_rigidbody) _hover.Frame(*_rigidbody, Ceiling());
  OnStart();
}

// The drift in z is removed before OnUpdate and the tree run, so both work from a position in the
// play plane.
void BaseFlying::FrameStep() {
  if (BlockUpdate) return;
  const Vec3 at = Self().Position();
  if (at.z != 0) Self().SetPosition({at.x, at.y, 0});
  OnUpdate();
  _tree.Tick();
}

// Gravity is off only if the hover ran in this frame or the one before. Once StayOnAir stops
// hovering for a dead flyer, the body gets its gravity back here.
void BaseFlying::PhysicsStep() {
  if (_rigidbody) _hover.Step(*_rigidbody);
}

void BaseFlying::DisableStep() {
  _health.Disable();
  _gridLease.Release();
}

void BaseFlying::DestroyStep() {
  _targetDeath.EndActivities();
  _deathSubscription.EndActivities();
  AbstractObject::DestroyStep();
}

// StayOnAir stands before the "Is Active" check, so a living flyer whose AI is off still hovers.
// The target check then guards both the movement and the attack.
BehaviourTree BaseFlying::BaseTree() {
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Do("action", [this] { return StayOnAir(); }).Condition("Is Active", [this] {
    return IsActive();
  });
  GettingTarget(builder).Condition("Has Target", [this] { return CurrentClosest.IsActive(); });
  builder.Parallel("parallel", 2, 1);
  MoveToTreeTarget(builder);
  AttackSequence(builder);
  return builder.End().End().Build();
}

// The sequence fails when a target is already held, when there is nothing to choose from, and
// after a choice. The inverter turns each failure into success, so the tree goes on to "Has
// Target".
BehaviourTreeBuilder& BaseFlying::GettingTarget(BehaviourTreeBuilder& builder) {
  return builder.Inverter("inverter")
      .Sequence("Get Target")
      .Condition([this] { return !CurrentClosest.IsActive(); })
      .Condition("Has Alive Characters",
                 [this] {
                   return _sandboxRepository && (_sandboxRepository->Characters().Size() > 0 ||
                                                 _sandboxRepository->AbstractObjects().Size() > 0);
                 })
      .Do("GetClosest", [this] { return GetClosestCharacter(); })
      .End()
      .End();
}

// Planning and moving form one sequence, so within _range the first check fails and no movement
// follows. The inverter then reports success, whereas a frame spent flying is reported as failure.
BehaviourTreeBuilder& BaseFlying::MoveToTreeTarget(BehaviourTreeBuilder& builder) {
  return builder.Inverter("inverter")
      .Sequence("sequence")
      .Sequence("Create Path Sequence")
      .Condition("Check Distance", [this] { return DistanceToTarget() > _range; })
      .Do("CreatePath", [this] { return CreatePath(); })
      .End()
      .Sequence("Move Sequence")
      .Condition("Check Distance", [this] { return PathIsValid(); })
      .Do("Move", [this] { return MovePath(); })
      .End()
      .End()
      .End();
}

void BaseFlying::TreeState(bool value) {
  if (!_health.IsDead()) _treeEnabled = value;
}

bool BaseFlying::IsActive() const { return !_health.IsDead() && _treeEnabled; }

// Teams are bit flags: one shared bit with _targetedTeams is enough, but a character of exactly
// the flyer's own team is refused.
bool BaseFlying::CharacterFilter(const Character& character) const {
  const world::IHealth& health = const_cast<Character&>(character).Health();
  return !health.IsDead() && character.CollidersEnabled &&
         (character.CharacterTeam & _targetedTeams) != TeamTypes::None && character.CharacterTeam != CharacterTeam;
}

Vec3 BaseFlying::DirToTarget() const {
  if (!CurrentClosest.Transform) return Vec3(0);
  return CurrentClosest.Transform->Position() + CurrentClosest.Offset - Self().Position();
}

Vec3 BaseFlying::DirToTargetNormalized() const { return Normalized(DirToTarget()); }

// Gives 0 without a target, which reads as being in range, so no path is planned toward nothing.
float BaseFlying::DistanceToTarget() const {
  return CurrentClosest.Transform ? Length(CurrentClosest.Transform->Position() - Self().Position()) : 0;
}

void BaseFlying::SetTarget(const BTreeStunTarget& target) {
  CurrentClosest = target;
  // Ends the old target's subscription first; otherwise its later death would drop the new target.
  _targetDeath.EndActivities();
  if (const world::IHealth* health = target.Health()) {
    if (const auto* died = health->OnDied()) died->Subscribe(_targetDeath, [this] { ResetTarget(); });
  }
}

void BaseFlying::ResetTarget() {
  _targetDeath.EndActivities();
  CurrentClosest = {};
  ResetPathfinding();
  // The hook comes last, so an override finds the target and path already cleared.
  OnResetTarget();
}

void BaseFlying::ResetPathfinding() {
  _flight.Clear();
  // The body halts, but the eased speed is only braked: 10 with a multiplier of 0.5 leaves 5 for
  // the next leg to start from.
  _currSpeed *= _stoppingMultiplayer;
  if (_rigidbody) _rigidbody->SetVelocity(Vec3(0));
}

void BaseFlying::RotateToDir(Vec3 dir) {
  const Vec3 facing(dir.x, dir.y, 0);
  if (Length(facing) <= kEpsilon) return;
  // The share turned grows with the frame time: a frame of 0.02 s covers a tenth of the remaining
  // angle.
  Self().SetRotation(Slerp(Self().Rotation(), LookRotation(facing), Time().Delta() * kTurnRate));
}

NodeStatus BaseFlying::StayOnAir() {
  if (_health.IsDead()) return NodeStatus::Failure;
  Fly();
  return NodeStatus::Success;
}

void BaseFlying::Fly() {
  const float delta = Time().Delta();
  _hover.Frame(*_rigidbody, Ceiling());
  // The eased speed decays a little, and never below standstill, or an idle flyer would drift backwards.
  _currSpeed = std::max(0.0f, _currSpeed - delta * delta);
}

// A grid whose top is at 4 lowers the ceiling to 4; one that reaches 7 leaves it at 5.
float BaseFlying::Ceiling() const { return _gridBuilder ? std::min(kCeiling, _gridBuilder->Top()) : kCeiling; }

// A path still being flown is kept, even if the target has moved. With the flyer at x = 0, the
// target at x = 10 and a range of 6, the search runs from x = 1 to x = 9.4, its end raised by kUp.
// An empty result, also the outcome without a grid, drops the target.
NodeStatus BaseFlying::CreatePath() {
  if (!CurrentClosest.IsActive()) return NodeStatus::Failure;
  if (PathIsValid()) return NodeStatus::Success;
  Vec3 away = Self().Position() - CurrentClosest.Transform->Position();
  away.z = 0;
  const Vec3 short_ = Normalized(away) * (_range * 0.1f);
  const Vec3 from = Self().Position() - Normalized(short_);
  const Vec3 to = CurrentClosest.Transform->Position() + short_ + kUp;
  if (_gridBuilder) _gridBuilder->Pathfinding(_flight.Points, from, to);
  // Point 0 is the start of the path, so flying begins with the next one.
  _flight.Point = 1;
  if (PathIsValid()) return NodeStatus::Success;
  ResetTarget();
  return NodeStatus::Failure;
}

NodeStatus BaseFlying::MovePath() {
  Vec3 dir(0);
  switch (_flight.Follow(Self().Position(), DistanceThreshold, dir)) {
    case FlightPath::Leg::Done:
      // Clearing the path lets CreatePath plan a new one on a later tick if the target is still
      // out of range.
      ResetPathfinding();
      return NodeStatus::Failure;
    case FlightPath::Leg::Reached:
      // The velocity is left as it is for this frame; steering toward the next point begins on the
      // next call.
      return NodeStatus::Success;
    case FlightPath::Leg::Flying:
      break;
  }
  // Only the sideways part is passed, so the flyer does not pitch on a climb, and a purely
  // vertical leg keeps its facing.
  RotateToDir({dir.x, 0, 0});
  // From standstill toward 20, a frame of 0.02 s adds 0.02 to the speed.
  _currSpeed = FlightPath::Ease(_currSpeed, _flySpeed, kEasing, Time().Delta());
  _rigidbody->SetVelocity(dir * _currSpeed);
  return NodeStatus::Success;
}

NodeStatus BaseFlying::GetClosestCharacter() {
  _candidates.clear();
  HandeCharactersTarget(_candidates);
  HandeObjectTargets(_candidates);
  // Taken by value, because GetClosest may return a reference into the list that is cleared next.
  const BTreeStunTarget best = GetClosest(_candidates);
  _candidates.clear();
  if (best.IsActive()) SetTarget(best);
  // Failure either way: the inverted branch then lets "Has Target" decide in the same tick.
  return NodeStatus::Failure;
}

void BaseFlying::HandeCharactersTarget(std::vector<BTreeStunTarget>& list) {
  if (!_sandboxRepository) return;
  for (const Ref<Character>& character : _sandboxRepository->Characters()) {
    if (!character || !CharacterFilter(*character)) continue;
    // The ragdoll's head, which falls with the body; the animated one would stay standing.
    const Ref<CharacterPart> head = character->Head();
    const Ref<SceneObject> point = head ? Ref<SceneObject>(&head->Self()) : Ref<SceneObject>(&character->Body());
    list.emplace_back(point, &character->Self(), &character->Health(), Ref<world::IStunable>(&character->Locomotion()));
  }
}

// Ground units skip CharacterFilter, so their team is not tested. The health followed is that of
// the unit's head.
void BaseFlying::HandeObjectTargets(std::vector<BTreeStunTarget>& list) {
  if (!_sandboxRepository) return;
  for (const Ref<world::AbstractObject>& object : _sandboxRepository->AbstractObjects()) {
    const Ref<Gubba> unit = object ? object.As<Gubba>() : nullptr;
    if (!unit || !unit->IsEnabled) continue;
    const Vec3 offset = GetBoundsOffset(unit->Self());
    list.emplace_back(&unit->Self(), &unit->Self(), &unit->Head().Health(), Ref<world::IStunable>(unit), offset);
  }
}

Vec3 BaseFlying::GetBoundsOffset(const SceneObject& object) {
  // Bounds 2 high give a half height of 1 and so an offset of 0.75 along the object's up axis.
  return object.Up() * 0.75f * (frame::GetMaxBounds(object).Size.y * 0.5f);
}

// Compares squared distances, which keep the same order without a root. The empty record is static
// so that the returned reference stays valid when nothing qualifies.
const BTreeStunTarget& BaseFlying::GetClosest(const std::vector<BTreeStunTarget>& list) const {
  static const BTreeStunTarget kNone;
  const BTreeStunTarget* best = &kNone;
  float bestDistance = kInfinity;
  for (const BTreeStunTarget& candidate : list) {
    if (!candidate.Transform) continue;
    const float distance = LengthSquared(Self().Position() - candidate.Transform->Position());
    // Of equally near ones the later wins, so a ground unit beats a character beside it.
    if (distance > bestDistance || candidate.IsStunned()) continue;
    best = &candidate;
    bestDistance = distance;
  }
  return *best;
}

}  // namespace cast
