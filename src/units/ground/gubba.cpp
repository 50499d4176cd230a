/*
 * Carries what ground units share: starting, hunting, hopping, taking damage and dying. StartStep
 * prepares the head, subscribes to its death and builds the tree, and has to come before
 * FrameStep, which ticks that tree. A hunt is held in two fields, _currentClosest for the
 * character and _target for the object aimed at, and ResetTarget clears both. Stuns, plungers and
 * nearby explosives act from outside the tree through flags and timed tasks. The head's death ends
 * in the private OnDied, which switches the unit off and then calls the kind's own hook.
 */
#include "units/ground/gubba.h"

#include "characters/character.h"
#include "characters/character_queries.h"
#include "characters/titan/titan_attacks.h"
#include "combat/weapons/range_weapon.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/reactive/message_bus.h"
#include "engine/tween/object_tween.h"
#include "frame/settings/graphic_settings.h"
#include "units/ground/gubba_action.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/damage_queries.h"
#include "world/damage/melee_custom_data.h"

namespace cast {

REGISTER_TYPE(Gubba);
REGISTER_TYPE(GubbaAction);
REGISTER_TYPE(ZorbinPlungerTarget);

namespace {
// A monster is bitten from this close, whatever the shooting range.
constexpr float kMonsterReach = 1.8f;
constexpr float kGroundRay = 0.25f;
// Squared distance within which a plunger keeps the head in; an explosive's is the unit's own.
constexpr float kPlungerDanger = 3;
constexpr float kTurnSeconds = 0.5f;

// Drops everything but a side: left, right, or nothing when straight above or below.
Vec3 SideOf(Vec3 direction) {
  // A direction of (-0.6, 0.8, 0) becomes (-1, 0, 0): height and depth are dropped and the length
  // is made one.
  return std::abs(direction.x) <= kEpsilon ? Vec3(0) : Vec3(direction.x > 0 ? 1.0f : -1.0f, 0, 0);
}
}  // namespace

Gubba::Gubba() = default;

void Gubba::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  REQUIRED_FIELD(_rigidbody);
  REQUIRED_FIELD(_head);
  FIELD(_weapon);
  FIELD(_selectable);
  world::CheckActionCount(fields, _selectable);
  FIELD(_fireRate);
  FIELD(_shootingRange);
  FIELD(_meleeDamage);
  FIELD(_forwardJumpForce);
  FIELD(_upJumpForce);
  REQUIRED_FIELD(_offsetPoints);
  REQUIRED_FIELD(_offsetAngles);
  FIELD(_rotateValue);
  FIELD(_rayCount);
  FIELD(_rayLength);
  FIELD(_offset);
  FIELD(_layerMask);
  FIELD(_shootOffset);
  // OnGround reads entries 0 to 2 of both lists without looking at their size, so shorter lists
  // would be read past their end.
  fields.Check(_offsetPoints.size() >= 3 && _offsetAngles.size() >= 3,
               "a unit stands on three ground rays: give at least three offsets and three angles");
  fields.Check(_fireRate > 0, "a unit's fire rate is the seconds between shots, and must be positive");
  fields.Check(_rayCount > 0 && _rayLength > 0, "a unit's ray fan needs rays of some length");
}

void Gubba::Inject(Scope& scope) {
  _sandboxRepository = scope.Find<world::ISandboxRepository>();
  _uiSettingsService = scope.Find<frame::IUiSettingsService>();
  AbstractObject::Inject(scope);
}

void Gubba::EnableStep() { world::EnableAll(_selectable); }

void Gubba::DisableStep() {
  _compositeDisposable.EndActivities();
  world::DisposeAll(_selectable);
}

void Gubba::StartStep() {
  _head->Init(_vfxFactory, _audioService, _uiSettingsService);
  // The subscription leads to the private overload with the damage arguments; the kinds override
  // the one without arguments, which that overload calls last.
  _head->Health().OnDied()->Subscribe(_compositeDisposable, [this](const world::DamageArgs& args) { OnDied(args); });
  _groundMask = LayerMask::Of({"Environment", "TransparentFX", "Ragdoll", "Weapon"});
  // GenerateTree is virtual, so this call builds the kind's own tree; called from the base
  // constructor it would reach just the base version.
  _tree = GenerateTree();
  Run(ObservePlunger());
  if (const Ref<SceneObject> tongue = _head->TongueBone()) {
    _tongueDefaultPos = tongue->Position();
    _tongueRestLocal = tongue->LocalPosition();
  }
}

void Gubba::FrameStep() {
  UpdateRotation();
  // A plunger or danger holds back only the tree: the rotation above is still corrected, and the
  // tree goes on once both flags are down.
  if (!_isPlunged && !_isDunger) _tree.Tick();
}

void Gubba::DestroyStep() {
  _targetDeath.EndActivities();
  // A dead unit left the repository when it died.
  if (!_head || !_head->Health().IsDead()) AbstractObject::DestroyStep();
}

const world::IHealth& Gubba::Health() const { return _head ? _head->Health() : AbstractObject::Health(); }

void Gubba::GetDamage(world::DamageArgs& args) {
  const Ref<Collider> collider = world::GetCollider(args);
  if (collider && collider == _head->Collider()) {
    _head->GetDamage(args);
    return;
  }
  // The box shrugs off everything but a monster's blow and a titan's chest laser, which reach the head wherever they
  // land: the laser stops at the box, which would otherwise keep every titan's beam off a unit.
  const auto* melee = dynamic_cast<const world::MeleeCustomData*>(args.CustomData.Get());
  if ((melee && melee->IsMonsterAttack()) || args.CustomData.As<LaserFromBodyAttack>()) _head->GetDamage(args);
}

std::optional<world::ActionList> Gubba::GetSelection() {
  _playMusic = true;
  return world::ListOf(_selectable);
}

bool Gubba::IsActiveZorbin() const { return !_head->Health().IsDead() && !_isStunned && IsEnabled; }

float Gubba::DistanceCheck() const {
  return _currentClosest && _currentClosest->CharacterType == CharacterType::Monster ? kMonsterReach : _shootingRange;
}

bool Gubba::CharacterFilter(const Character& character) const {
  Character& mutableCharacter = const_cast<Character&>(character);
  // The mask test also turns down a character that carries the Zorbin flag together with other
  // team flags.
  return !mutableCharacter.Health().IsDead() && character.CollidersEnabled &&
         (character.CharacterTeam & TeamTypes::Zorbin) != TeamTypes::Zorbin;
}

Vec3 Gubba::Forward() const { return -Self().Right(); }

// Zero without a target makes tests of the form "farther than the range" fail, so nothing is
// chased when nothing is hunted.
float Gubba::DistanceToTarget() const { return _target ? Length(_target->Position() - Self().Position()) : 0; }

Vec3 Gubba::DirToTarget() const {
  if (!_target) return Vec3(0);
  return Normalized(_target->Position() - Self().Position());
}

void Gubba::ResetTarget() {
  _targetDeath.EndActivities();
  _currentClosest = nullptr;
  _target = nullptr;
}

void Gubba::OnTargetDied() {
  ResetTarget();
  // Only the fighting kinds read it, to sing once nobody is left.
  _danceAfterKill = true;
}

// Failure is the answer for a fresh pick, in the call that starts the hunt. Success means that
// nothing new was picked: the current character was kept and its aim point refreshed, or there was
// nobody to hunt. Trees that use this node depend on that order of meanings.
NodeStatus Gubba::GetClosestCharacter() {
  if (_currentClosest) {
    const auto muscles = _currentClosest->RagdollRig().Muscles();
    _target = muscles.empty() ? Ref<SceneObject>(&_currentClosest->Body()) : muscles.front().Target;
    return NodeStatus::Success;
  }
  if (!_sandboxRepository) return NodeStatus::Success;
  std::vector<Ref<Character>> candidates;
  for (const Ref<Character>& character : _sandboxRepository->Characters()) {
    if (character && CharacterFilter(*character)) candidates.push_back(character);
  }
  // Of equally near ones the first listed stays.
  const Ref<Character> best = GetClosest(Self().Position(), candidates);
  if (!best) return NodeStatus::Success;
  Hunt(*best, HuntPoint(*best));
  return NodeStatus::Failure;
}

Ref<SceneObject> Gubba::HuntPoint(Character& character) const {
  const auto muscles = character.RagdollRig().Muscles();
  return IsTitan(character) || muscles.empty() ? Ref<SceneObject>(&character.Body())
                                               : Ref<SceneObject>(&muscles.front().Body->Self());
}

void Gubba::Hunt(Character& character, Ref<SceneObject> aimAt) {
  _currentClosest = &character;
  _target = aimAt;
  // The watch on the previous character is dropped before the new one starts; otherwise the old
  // one's death would still call OnTargetDied and wipe out this hunt.
  _targetDeath.EndActivities();
  if (const auto* died = character.Health().OnDied()) died->Subscribe(_targetDeath, [this] { OnTargetDied(); });
}

bool Gubba::OnGround() {
  const QueryFilter filter{.Layers = _groundMask, .HitTriggers = false};
  for (size_t i = 0; i < 3; ++i) {
    // Offsets and angles are taken in world space and not turned with the unit, so the rays keep
    // their directions when the box tips. An angle of 0 points straight down.
    const Vec3 down = AngleAxis(_offsetAngles[i], kForward) * Vec3(0, -1, 0);
    const auto hit = Raycast({Self().Position() + _offsetPoints[i], down}, kGroundRay, filter);
    // The unit's own box does not count as ground.
    if (hit && !hit->Collider->Self().IsUnder(Self())) return _onGround = true;
  }
  return _onGround = false;
}

NodeStatus Gubba::MoveToTarget() {
  // In the air this still succeeds, just without a hop, and the additional force is kept for the
  // next hop from the ground.
  if (!OnGround()) return NodeStatus::Success;
  // With the default forces and an additional 100, the hop gets 450 + 100 = 550 upward and 250 +
  // 50 = 300 forward.
  _rigidbody->AddForce(
      kUp * (_upJumpForce + _additionalJumpForce) + Forward() * (_forwardJumpForce + _additionalJumpForce * 0.5f),
      ForceMode::Impulse);
  // The extra force is spent by one hop; left standing, it would strengthen every later one.
  _additionalJumpForce = 0;
  return NodeStatus::Success;
}

void Gubba::UpdateRotation() {
  const Vec3 angles = EulerAngles(Self().Rotation());
  // Takes out the tilt about x and keeps the facing in y and the tipping in z. The rotation is
  // written only when there is some tilt to remove.
  if (std::abs(angles.x) > kEpsilon) Self().SetRotation(Euler(0, angles.y, angles.z));
}

NodeStatus Gubba::RotateToTarget() {
  _currentDirection = SideOf(DirToTarget());
  // Raised before the turn starts and lowered when it completes. The node itself succeeds at once,
  // half a second before the unit faces its target, so the flag is what tells that a turn is under
  // way.
  _rotating = true;
  const Quat turn = FromToRotation(Forward(), _currentDirection);
  RotateTo(Self(), turn * Self().Rotation(), kTurnSeconds).OnComplete([this] { _rotating = false; });
  return NodeStatus::Success;
}

// The argument is not read: each call flips the wanted side, so (-1, 0, 0) becomes (1, 0, 0).
void Gubba::AcceptRotate(bool) { _currentDirection = -_currentDirection; }

void Gubba::Stun(float power, world::StunType) {
  // A unit with its head inside cannot be stunned.
  if (!_head->HeadIsShown()) return;
  _head->StunAnimation(true);
  _isStunned = true;
  Run(StunCd(power));
}

Task<> Gubba::StunCd(float power) {
  co_await Delay(power);
  _head->StunAnimation(false);
  _isStunned = false;
}

void Gubba::Snap() {
  // The flag stops the tree from its next tick, so the head has to be drawn in by a task of its
  // own.
  _isPlunged = true;
  Run(HideHead());
}

// The head is not brought out here; that is left to the tree, which ticks again unless danger
// still holds it.
void Gubba::UnSnap() { _isPlunged = false; }

Task<> Gubba::ObservePlunger() {
  for (;;) {
    // The wait comes first, so the loop still pauses on each pass when there is no repository. It
    // also means that danger can go unnoticed for up to a second.
    co_await Delay(1);
    if (!_sandboxRepository) continue;
    const Vec3 at = Self().Position();
    const auto near = [&](const SceneObject& object, float squared) {
      // Squared lengths are compared, so a limit of 3 means a distance of about 1.73.
      return LengthSquared(object.Position() - at) < squared;
    };
    bool danger = false;
    for (const Ref<world::AbstractObject>& object : _sandboxRepository->AbstractObjects()) {
      if (object && object->NameKey() == "plunger" && near(object->Self(), kPlungerDanger)) danger = true;
    }
    if (ExplosiveNear()) danger = true;
    // The answer is worked out afresh on each pass, so the first pass that finds nothing near lets
    // the tree run again.
    _isDunger = danger;
    if (danger) Run(HideHead());
  }
}

void Gubba::OnDied(const world::DamageArgs&) {
  IsEnabled = false;
  for (const auto& action : _selectable) {
    if (auto* aiSwitch = dynamic_cast<GubbaAction*>(action.get())) {
      aiSwitch->IsEnabled = false;
      break;
    }
  }
  _head->Self().SetActive(false);
  // The unit is reported gone at its death and not at its destruction, and only if it was
  // injected.
  if (_injected) Bus().Publish(world::EntityRepositoryEvent{world::EntityEventType::Destroyed, this});
  SetNameKey("gubba");
  // The kind's hook runs last, when the unit is already switched off, its head hidden and its name
  // key changed.
  OnDied();
}

void GubbaAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Unit);
}

void GubbaAction::Do() {
  Toggle();
  // Read after Toggle, so the unit is given the new state and not the one before the click.
  if (Unit) Unit->TreeState(IsActive().Value());
}

void ZorbinPlungerTarget::Describe(Fields& fields) { REQUIRED_FIELD(_zorbin); }
void ZorbinPlungerTarget::Snap() { _zorbin->Snap(); }
void ZorbinPlungerTarget::UnSnap() { _zorbin->UnSnap(); }

}  // namespace cast
