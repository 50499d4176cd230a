/*
 * Holds what the monster attacks share: loading their data, starting their clip, finding the
 * colliders a blow reaches and relaying strike events. The relay looks up each key's bone once at
 * creation, then turns an animation event's text into a MeleeEventObject for its subscribers. The
 * controller subscribes and hands the event to its current attack. StrikeReach then tells an
 * attack what lies in the way of its strike.
 */
#include "characters/monster/monster_attack.h"

#include "characters/character.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle.h"
#include "engine/ragdoll/puppet.h"
#include "frame/prefs/hashes.h"
#include "world/damage/char_provider.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(MeleeEventsData);
REGISTER_TYPE(MeleeEventHandler);

namespace {
constexpr float kClipFade = 0.1f;
// The clip of the humanoid state "Attack1", which each copy may swap.
constexpr std::string_view kAttackSlot = "Attack1";
constexpr float kDefaultLeafWait = 1;
}  // namespace

void BaseMonsterAttackData::Describe(Fields& fields) {
  FIELD(MonsterAttackRange);
  FIELD(Clip);
  FIELD(Offset);
  FIELD(_meleeExtentsSize);
  FIELD(_layerMask);
  FIELD(_damage);
  FIELD(Sound2D);
  FIELD(ParticleName);
  FIELD(OnAttack);
  fields.Check(_meleeExtentsSize >= 0, "a strike box cannot be smaller than nothing");
}

MonsterAttackBase::MonsterAttackBase(cast::MonsterCharacterController& controller, const BaseMonsterAttackData& data)
    : _monsterCharacterController(&controller), _monsterAttackData(&data) {
  // Evaluated on each call rather than stored as a flag, so it turns false as soon as the
  // controller clears or replaces its current attack.
  _attackCondition = [this] {
    return _monsterCharacterController && _monsterCharacterController->CurrentAttack() == this;
  };
}

BehaviourTreeBuilder& MonsterAttackBase::CreateTree(BehaviourTreeBuilder& builder) {
  return builder.Condition(AttackCondition()).Wait(kDefaultLeafWait);
}

void MonsterAttackBase::PlayClip() {
  engine::Animator* animator = _monsterCharacterController->Animator();
  if (!animator || !_monsterAttackData->Clip) return;
  // The override comes before Play so that the state starts with this attack's clip. Leaving the
  // same state is what makes the controller end the attack.
  animator->OverrideClip(kAttackSlot, _monsterAttackData->Clip);
  animator->Play(frame::AHash::Attack1, kClipFade);
}

Ref<SceneObject> DrawnBone(Character& character, HumanBone bone) {
  const Ref<engine::Animator> animator = character.Animator();
  const Ref<SceneObject> animated = animator ? animator->Bone(bone) : Ref<SceneObject>();
  // Without an animator or such a bone the character's own object stands in, so the result is
  // never empty.
  if (!animated) return &character.Self();
  for (const Muscle& muscle : character.RagdollRig().Muscles()) {
    if (muscle.Target == animated) return &muscle.Object();
  }
  return animated;
}

std::vector<Ref<Collider>> StrikeReach(const Character& striker, Vec3 strike, Vec3 halfExtents, LayerMask layers,
                                       size_t most) {
  const QueryFilter filter{.Layers = layers, .HitTriggers = true};
  std::vector<Ref<Collider>> found;
  const auto keep = [&](const Ref<Collider>& collider) {
    if (!collider || found.size() >= most || collider->Self().IsUnder(striker.Self())) return;
    const Ref<Rigidbody> body = collider->AttachedRigidbody();
    const Ref<world::ICharProvider> owner = body ? body->Self().Get<world::ICharProvider>() : nullptr;
    // Body parts that do not hang under the striker's object are still recognised by the character
    // id on their rigidbody. A collider with no body or no provider stays in.
    if (owner && owner->CharacterId() == striker.CharacterId()) return;
    if (std::ranges::find(found, collider) == found.end()) found.push_back(collider);
  };
  const Vec3 body = striker.CharacterTarget().Position();
  // Only x comes from the body, so the sweep runs along world x. With the body at (0, 0, 0) and
  // the strike at (1.2, 1, 0.1), it starts at (0, 1, 0.1) and covers 1.2.
  const Vec3 from(body.x, strike.y, strike.z);
  const Vec3 way = strike - from;
  if (Length(way) > kEpsilon) {
    for (const RaycastHit& hit : BoxCastAll({from, way}, halfExtents, Quat{}, Length(way), filter)) keep(hit.Collider);
  }
  // Swept hits were added first, so they take the places under `most` before these. A collider met
  // by both queries is kept once.
  for (const Ref<Collider>& collider : OverlapBox(strike, halfExtents, Quat{}, filter)) keep(collider);
  return found;
}

void MeleeEventInfo::Describe(Fields& fields) {
  REQUIRED_FIELD(EventKey);
  FIELD(Bone);
}

void MeleeEventsData::Describe(Fields& fields) {
  FIELD(_meleeEventInfos);
  fields.Check(!_meleeEventInfos.empty(), "a strike list needs at least one key");
}

void MeleeEventHandler::Describe(Fields& fields) {
  REQUIRED_FIELD(_eventsData);
  FIELD(_animator);
}

void MeleeEventHandler::CreateStep() {
  if (!_animator) _animator = Self().Get<engine::Animator>();
  if (!_animator) throw std::runtime_error("a strike relay needs an Animator beside it");
  for (const MeleeEventInfo& info : _eventsData->MeleeEventInfos()) {
    const Ref<SceneObject> bone = _animator->Bone(info.Bone);
    // MeleeEventObject has no default constructor, which rules out operator[]. When a key is
    // listed twice, the later entry wins.
    _eventInfo.insert_or_assign(info.EventKey, MeleeEventObject(bone, info));
  }
}

void MeleeEventHandler::EnableStep() {
  _animator->Events().Subscribe(_relay, [this](const AnimationEvent& event) {
    if (event.Name == kStrikeEvent) OnMeleeEvent(event.String);
  });
}

// Ending the relay here lets the next EnableStep subscribe afresh instead of adding a second
// delivery.
void MeleeEventHandler::DisableStep() { _relay.EndActivities(); }

void MeleeEventHandler::OnMeleeEvent(const std::string& eventKey) {
  const auto found = _eventInfo.find(eventKey);
  if (found == _eventInfo.end() || !_meleeEvent.HasSubscribers()) return;
  _meleeEvent.Emit(found->second);
}

}  // namespace cast
