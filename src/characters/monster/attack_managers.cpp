/*
 * Chooses a monster's next attack from handles to the attacks its controller owns. Every policy
 * copies those handles in its constructor, sorting them by type or position where it needs roles,
 * and Select then answers for the target passed in. Some policies go by the target alone, while
 * others also ask an attack whether it can be selected. The titan rotation carries its place from
 * one call to the next.
 */
#include "characters/monster/attack_managers.h"

#include "characters/monster/monster_attack.h"
#include "characters/monster/ranged_attacks.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "frame/utils/collections.h"
#include "world/damage/stun.h"

namespace cast {

using namespace engine;

namespace {
std::vector<AttackRef> AttacksOf(const MonsterCharacterController& controller) {
  std::vector<AttackRef> attacks;
  for (const auto& attack : controller.Attacks()) attacks.emplace_back(attack.get());
  return attacks;
}

// Whether the target's root carries something that can be stunned and is not stunned yet.
bool CanStillBeStunned(const BTreeTarget& target) {
  if (!target.SceneObject) return false;
  const Ref<world::IStunable> stunable = target.SceneObject->Get<world::IStunable>();
  return stunable && !stunable->IsStunned();
}

// An empty list gives null. The draw relies on Range leaving out its upper bound, since size()
// itself would index past the end.
MonsterAttackBase* AnyOf(const std::vector<AttackRef>& attacks) {
  if (attacks.empty()) return nullptr;
  return attacks[static_cast<size_t>(Random().Range(0, static_cast<int>(attacks.size())))].Get();
}
}  // namespace

RandomAttackManager::RandomAttackManager(MonsterCharacterController& controller)
    : _attackBases(AttacksOf(controller)) {}

MonsterAttackBase* RandomAttackManager::Select(const BTreeTarget&) {
  // Refusals are erased from a copy, so the next call starts from the full list again. With three
  // attacks that all refuse, three are erased and the third one drawn is returned.
  _candidates = _attackBases;
  MonsterAttackBase* pick = AnyOf(_candidates);
  int removed = 0;
  while (pick && !pick->CanBeSelected() && removed < kMaxRemovals) {
    std::erase(_candidates, pick);
    ++removed;
    // Every attack refused before the draws ran out: the last refusal is answered, as after ten draws.
    if (_candidates.empty()) break;
    pick = AnyOf(_candidates);
  }
  if (pick && !pick->CanBeSelected()) LogError("Cant get available attacks");
  _candidates.clear();
  return pick;
}

HollinManager::HollinManager(MonsterCharacterController& controller) {
  for (const AttackRef& attack : AttacksOf(controller)) {
    // The wave's own data decides its slot; where several attacks fit one slot, the last in the
    // controller's order stays.
    if (auto* wave = dynamic_cast<StunSoundWaveAttack*>(attack.Get())) {
      (wave->SoundWaveAttackData().ZorbinTarget ? _zorbinStun : _characterStun) = attack;
    } else {
      _monsterAttack = attack;
    }
  }
}

MonsterAttackBase* HollinManager::Select(const BTreeTarget& target) {
  if (!CanStillBeStunned(target)) return _monsterAttack.Get();
  return (target.IsCharacter ? _characterStun : _zorbinStun).Get();
}

WithZorbinPriority::WithZorbinPriority(MonsterCharacterController& controller) {
  const std::vector<AttackRef> attacks = AttacksOf(controller);
  if (attacks.empty()) return;
  // Position decides the role, so reordering the controller's attacks changes which one is kept
  // for units.
  _zorbinAttack = attacks.front();
  _defaultAttacks.assign(attacks.begin() + 1, attacks.end());
}

MonsterAttackBase* WithZorbinPriority::Select(const BTreeTarget& target) {
  if (target.IsGubba) return _zorbinAttack.Get();
  // With a single attack there is nothing else to draw from, and the unit attack serves everyone.
  if (_defaultAttacks.empty()) return _zorbinAttack.Get();
  return AnyOf(_defaultAttacks);
}

GlimboManager::GlimboManager(MonsterCharacterController& controller) {
  for (const AttackRef& attack : AttacksOf(controller)) {
    if (dynamic_cast<GlimboFlashAttack*>(attack.Get())) {
      _zorbinStun = attack;
    } else {
      _monsterAttack = attack;
    }
  }
}

MonsterAttackBase* GlimboManager::Select(const BTreeTarget& target) {
  return (CanStillBeStunned(target) ? _zorbinStun : _monsterAttack).Get();
}

TitanAttackManager::TitanAttackManager(MonsterCharacterController& controller)
    : _characterController(&controller), _attackBases(AttacksOf(controller)) {}

MonsterAttackBase* TitanAttackManager::Select(const BTreeTarget& target) {
  const size_t count = _attackBases.size();
  // Twice the count covers a whole cycle wherever the last call stopped: with three attacks and
  // _index at 2, six tries take the one left over, a freshly shuffled three, then two of the next
  // shuffle.
  for (size_t tries = 0; tries < 2 * count; ++tries) {
    if (_index >= count) _index = 0;
    if (_index == 0) frame::Shuffle(_attackBases);
    MonsterAttackBase* attack = _attackBases[_index++].Get();
    if (attack && attack->CanBeSelected() && !(attack->Range() == AttackRange::CloseRange && target.IsTitan))
      return attack;
  }
  // Neither test above applies to this forced draw; without attacks it gives null.
  return AnyOf(AttacksOf(*_characterController));
}

}  // namespace cast
