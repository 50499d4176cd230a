#pragma once

// The policies that pick which attack a controller starts, one per AttackSelectorType. Each reads the controller's
// attacks once, at the controller's start, and holds them as handles: the controller owns them, and an attack gone
// before its policy is never picked. A policy that has nothing to offer answers null, and the controller's "Attack"
// step then fails.

#include <vector>

#include "characters/monster/monster_character_controller.h"
#include "engine/core/object.h"

namespace cast {

class GlimboFlashAttack;
class StunSoundWaveAttack;

using AttackRef = engine::Ref<MonsterAttackBase>;

class IAttackManager {
 public:
  virtual ~IAttackManager() = default;
  virtual AttackSelectorType SelectorType() const = 0;
  virtual MonsterAttackBase* Select(const BTreeTarget& target) = 0;
};

// A random attack that accepts, drawing again (up to ten times) after each refusal; when all refuse, the last
// draw is answered anyway and the refusal logged.
class RandomAttackManager final : public IAttackManager {
 public:
  static constexpr int kMaxRemovals = 10;

  explicit RandomAttackManager(MonsterCharacterController& controller);
  AttackSelectorType SelectorType() const override { return AttackSelectorType::Random; }
  MonsterAttackBase* Select(const BTreeTarget& target) override;

 private:
  std::vector<AttackRef> _attackBases;
  std::vector<AttackRef> _candidates;
};

// The loudspeaker head: a sound wave first at whatever can still be stunned (the one meant for units at units),
// then its other attack.
class HollinManager final : public IAttackManager {
 public:
  explicit HollinManager(MonsterCharacterController& controller);
  AttackSelectorType SelectorType() const override { return AttackSelectorType::Hollin; }
  MonsterAttackBase* Select(const BTreeTarget& target) override;

 private:
  AttackRef _zorbinStun;
  AttackRef _characterStun;
  AttackRef _monsterAttack;
};

// The first attack for units, a random one of the others for everything else.
class WithZorbinPriority final : public IAttackManager {
 public:
  explicit WithZorbinPriority(MonsterCharacterController& controller);
  AttackSelectorType SelectorType() const override { return AttackSelectorType::WithZorbinPriority; }
  MonsterAttackBase* Select(const BTreeTarget& target) override;

 private:
  AttackRef _zorbinAttack;
  std::vector<AttackRef> _defaultAttacks;
};

// The screen head: the flash at whatever can still be stunned, its other attack otherwise.
class GlimboManager final : public IAttackManager {
 public:
  explicit GlimboManager(MonsterCharacterController& controller);
  AttackSelectorType SelectorType() const override { return AttackSelectorType::GlimboSelector; }
  MonsterAttackBase* Select(const BTreeTarget& target) override;

 private:
  AttackRef _zorbinStun;
  AttackRef _monsterAttack;
};

// A shuffled rotation: each attack once a cycle, refused ones skipped, close ones never at a titan; after two
// cycles of refusals a random attack is forced.
class TitanAttackManager final : public IAttackManager {
 public:
  explicit TitanAttackManager(MonsterCharacterController& controller);
  AttackSelectorType SelectorType() const override { return AttackSelectorType::TitanAttack; }
  MonsterAttackBase* Select(const BTreeTarget& target) override;

 private:
  engine::Ref<MonsterCharacterController> _characterController;
  std::vector<AttackRef> _attackBases;
  size_t _index = 0;
};

}  // namespace cast
