#pragma once

// The titans' attacks that work through their weapon slots: the loudspeakers' stunning blast, the two back weapons'
// swings, and the gun held in a slot. See titan_attacks.h for the whole set.

#include <array>
#include <memory>
#include <vector>

#include "characters/monster/monster_attack.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
}

namespace cast {

class HitScanWeapon;
class TitanCharacter;
struct TitanWeapon;

class TitanSoundStunAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  float StunDuration = 2;
};

// From the strike until the attack ends, every loudspeaker still on blasts at the target, and whatever its waves
// touch (but the titan itself) is stunned.
class TitanSoundStunAttack final : public MonsterAttackBase {
 public:
  static constexpr std::array<std::string_view, 3> kSpeakers{"HeadSpeaker", "RightSpeaker", "LeftSpeaker"};

  TitanSoundStunAttack(const TitanSoundStunAttackData& data, Character& character);
  void OnAnimEvent(const MeleeEventObject& args) override;
  void Attack(const BTreeTarget& target) override;
  void End() override { _isEnabled = false; }
  // While any loudspeaker is still on.
  bool CanBeSelected() const override;
  bool IsBlasting() const { return _isEnabled; }

 private:
  engine::Task<> Looking();
  void OnParticleCollide(engine::SceneObject& touched);
  // The loudspeaker slots, looked up through the titan each time: they are its, and go with it. None once it is gone.
  std::array<TitanWeapon*, 3> Speakers() const;

  const TitanSoundStunAttackData& _data;
  engine::Ref<TitanCharacter> _character;
  BTreeTarget _bTreeTarget;
  bool _isEnabled = false;
  engine::ActivityHandle _looping;
};

class TitanGlimboBackWeaponData final : public BaseMonsterAttackData {
 public:
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;
};

// The back weapons swing (harder at a titan) and three boxes are cast before the first, three frames apart; each
// thing is hit once a swing and each character once. The titan's own body plays nothing.
class TitanGlimboBackWeaponAttack final : public MonsterAttackBase {
 public:
  static constexpr int kMaxColliders = 20;
  static constexpr std::string_view kFirst = "FirstBackWeapon";
  static constexpr std::string_view kSecond = "SecondBackWeapon";

  TitanGlimboBackWeaponAttack(const TitanGlimboBackWeaponData& data, Character& character);
  void OnAnimEvent(const MeleeEventObject&) override {}
  void Attack(const BTreeTarget& target) override;
  void End() override {}
  bool CanBeSelected() const override;

 private:
  engine::Task<> AttackTask();
  void CastBox(engine::Vec3 point, std::vector<engine::Object*>& hit, std::vector<uint32_t>& characterIds);
  void Damage(engine::Vec3 point, world::IDamagable& damagable);
  void SetSwing(int kind);

  engine::Ref<TitanCharacter> _character;
  engine::Ref<engine::Animator> _firstAnimator;
  engine::Ref<engine::Animator> _secondAnimator;
  engine::Ref<engine::SceneObject> _castPoint;
};

class WeaponAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  std::string WeaponId;
};

// Aims the hand that holds the slot's gun at the target and fires once, then ends itself. Only a titan has slots,
// so on anyone else it is never chosen.
class WeaponAttack final : public MonsterAttackBase {
 public:
  static constexpr float kSettle = 0.3f;
  static constexpr float kAimSeconds = 0.75f;

  WeaponAttack(const WeaponAttackData& data, Character& character);
  void OnAnimEvent(const MeleeEventObject&) override {}
  void Attack(const BTreeTarget& target) override;
  void End() override {}
  bool CanBeSelected() const override;
  engine::BehaviourTreeBuilder& CreateTree(engine::BehaviourTreeBuilder& builder) override;

 private:
  const WeaponAttackData& _attackData;
  engine::Ref<Character> _character;
  engine::Ref<TitanCharacter> _titan;
  BTreeTarget _bTreeTarget;
  engine::Ref<HitScanWeapon> _hitScanWeapon;
  // Where the aim goes: the target's place when the aim began, kept if the target goes.
  engine::Vec3 _aimPoint{0};
};

}  // namespace cast
