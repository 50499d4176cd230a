// Where a monster's mind finds what to fight: the closest enemy of its mask, the closest unit with its mind on, and
// whatever its probes meet on the way.

#include <algorithm>

#include "characters/character.h"
#include "characters/character_queries.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/monster/monster_character_controller.h"
#include "characters/parts/character_part.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "frame/utils/scene_queries.h"
#include "units/ground/gubba.h"
#include "units/ground/morvo_gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/health.h"
#include "world/objects/abstract_object.h"
#include "world/repository/sandbox_repository.h"

namespace cast {

using namespace engine;

// Reports Success when the tree still has to search, so a later search can follow, and Failure
// when there is something to fight. Only the closest candidate is tried: if it is on the ignore
// list the target stays as it was, and the status follows that older target.
NodeStatus MonsterCharacterController::GetClosestCharacter() {
  std::vector<Ref<Character>> candidates;
  for (const Ref<Character>& other : _sandboxRepository->Characters()) {
    if (!other || other == _character || other->Health().IsDead() || !other->CollidersEnabled) continue;
    // The mask alone does not decide: a character of the monster's own team is passed over even
    // when the mask names that team.
    if (!HasAny(other->CharacterTeam, _targetedTeams) || other->CharacterTeam == _character->CharacterTeam) continue;
    candidates.push_back(other);
  }
  // This check must come before the closest one is dereferenced below, since an empty list has no
  // closest member.
  if (candidates.empty()) return NodeStatus::Success;
  TrySetCharacterTarget(*GetClosest(PositionOf(*_character), candidates));
  return _bTreeTarget.IsActive() ? NodeStatus::Failure : NodeStatus::Success;
}

// Units are searched for only when the mask includes Zorbin. They are collected as plain objects
// because TrySetTargetObject takes that type and finds out for itself that it was given a unit.
NodeStatus MonsterCharacterController::GetClosestGubba() {
  if (!HasAny(_targetedTeams, TeamTypes::Zorbin)) return NodeStatus::Success;
  std::vector<Ref<world::AbstractObject>> units;
  for (const Ref<world::AbstractObject>& object : _sandboxRepository->AbstractObjects()) {
    const Ref<Gubba> unit = object.As<Gubba>();
    if (unit && !unit->Health().IsDead() && unit->IsEnabled) units.push_back(object);
  }
  if (units.empty()) return NodeStatus::Success;
  const Ref<world::AbstractObject> closest = frame::GetClosest(_character->CharacterTarget().Position(), units);
  TrySetTargetObject(*closest);
  return _bTreeTarget.IsActive() ? NodeStatus::Failure : NodeStatus::Success;
}

// An ignored character leaves the current target untouched. Otherwise the whole record is
// replaced, which also clears flags left by the previous target, such as ForceDeactivate.
bool MonsterCharacterController::TrySetCharacterTarget(Character& character) {
  if (IsIgnored(character.Self())) return false;
  const bool isTitan = IsTitan(character);
  // A smaller attacker goes for the titan's character target, while a titan facing a titan, or any
  // attacker facing a non-titan, goes for the first muscle. Without muscles the character target
  // serves in both cases, which keeps index 0 valid.
  const bool fromOutside = isTitan && !IsTitan(*_character);
  Ref<engine::SceneObject> point = fromOutside || character.RagdollRig().Muscles().empty()
                                       ? Ref<engine::SceneObject>(&character.CharacterTarget())
                                       : Ref<engine::SceneObject>(&character.RagdollRig().Muscles()[0].Object());
  // The flags are set after this assignment because it resets them to false. The head provider
  // stored as Damagable is what CheckAround compares its hits with.
  _bTreeTarget =
      BTreeTarget(point, &character.Self(), &character.Health(), Ref<Object>(character.HeadProvider().Get()));
  _bTreeTarget.IsCharacter = true;
  _bTreeTarget.IsTitan = isTitan;
  return true;
}

bool MonsterCharacterController::TrySetTargetObject(world::AbstractObject& object) {
  if (IsIgnored(object.Self())) return false;
  if (Gubba* unit = dynamic_cast<Gubba*>(&object)) {
    // The health that keeps this target active is the one of the unit's head.
    _bTreeTarget = BTreeTarget(&unit->Self(), &unit->Self(), &unit->Head().Health(), unit);
    _bTreeTarget.IsGubba = true;
    // A jet-flying unit counts as large: more reach, and no close attacks of the titans' policy.
    _bTreeTarget.IsTitan = dynamic_cast<MorvoGubba*>(unit) != nullptr;
  } else {
    _bTreeTarget = BTreeTarget(&object.Self(), &object.Self(), &object.Health(), &object);
    _bTreeTarget.IsObject = true;
    _bTreeTarget.CanBeSkipped = true;
  }
  return true;
}

// Hits without a rigid body or a damagable are passed over, so BlockHeight counts only probes
// stopped by something that can take damage. With three offsets of which two meet an unlisted
// prop, it ends at 2 and the result is Failure.
NodeStatus MonsterCharacterController::CheckAround() {
  BlockHeight = 0;
  const engine::SceneObject& body = _character->CharacterTarget();
  for (const Vec3& offset : _offsets) {
    // Offsets are in the body's own space, so the probes turn with it.
    const Vec3 origin = body.Position() + body.Rotation() * offset;
    const std::optional<RaycastHit> hit = SphereCast({origin, body.Forward()}, kProbeRadius, _maxDistanceCheckAround,
                                                     {.Layers = _layerMask, .HitTriggers = false});
    if (!hit || !hit->Collider || hit->Collider->Self().IsUnder(_character->Self()) || !hit->Body) continue;
    const Ref<world::IDamagable> damagable = hit->Body->Self().Get<world::IDamagable>();
    if (!damagable) continue;
    if (_bTreeTarget.Damagable && damagable == _bTreeTarget.Damagable) return NodeStatus::Success;
    Ref<Character> owner;
    // A hit can land on a body part or on a damage provider, and both are traced back to the
    // character that owns them.
    if (const Ref<CharacterPart> part = damagable.As<CharacterPart>()) owner = &part->Owner();
    if (const Ref<CharacterDamageProvider> provider = damagable.As<CharacterDamageProvider>())
      owner = &provider->Owner();
    if (owner) {
      // Reaching the target's own body ends the probing but keeps the count: one blocked probe
      // before it still gives Failure.
      if (_bTreeTarget.SceneObject == &owner->Self()) break;
      if (HasAny(owner->CharacterTeam, _targetedTeams) && !owner->TempDead && !owner->Health().IsDead()) {
        TrySetCharacterTarget(*owner);
        return NodeStatus::Success;
      }
    } else if (const Ref<world::AbstractObject> prop = damagable.As<world::AbstractObject>();
               prop && std::ranges::find(_destroyableNames, prop->NameKey()) != _destroyableNames.end() &&
               TrySetTargetObject(*prop)) {
      // Set only now, since TrySetTargetObject has just replaced the record and its flags.
      _bTreeTarget.IsDestroyable = true;
      return NodeStatus::Failure;
    }
    // Reached by characters that are dead or outside the mask, and by props that are unlisted or
    // ignored.
    ++BlockHeight;
  }
  return BlockHeight > 0 ? NodeStatus::Failure : NodeStatus::Success;
}

}  // namespace cast
