#pragma once

// The close-combat attacks: a plain blow, a chainsaw that keeps cutting for a while and a knife that springs out of
// the left hand. A strike event plays the attack's sound and effect and sweeps a box at the striking bone; each
// damageable in the box takes one blow, each character once.

#include <cstdint>
#include <memory>
#include <vector>

#include "characters/monster/monster_attack.h"
#include "engine/content/template.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace world {
class IDamagable;
}

namespace cast {

class DefaultMeleeAttackData : public BaseMonsterAttackData {
 public:
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;
};

class DefaultMonsterAttack : public MonsterAttackBase {
 public:
  static constexpr int kMaxColliders = 20;

  DefaultMonsterAttack(const BaseMonsterAttackData& data, Character& character);

  void OnAnimEvent(const MeleeEventObject& args) override;
  void Attack(const BTreeTarget& target) override;
  void End() override;
  bool CanBeSelected() const override { return true; }

 protected:
  virtual void PlayEffects(const MeleeEventObject& args);
  virtual void CastBox(const MeleeEventObject& args);
  virtual void TryDealDamage(const MeleeEventObject& args, world::IDamagable& damagable,
                             engine::Ref<engine::Collider> collider, std::vector<uint32_t>& characterIds);
  virtual void Damage(const MeleeEventObject& args, world::IDamagable& damagable,
                      engine::Ref<engine::Collider> collider);
  // The plain blow's record at the striking bone; `amount` is the damage it carries and `type` how big a blow it is.
  void Strike(const MeleeEventObject& args, world::IDamagable& damagable, float amount,
              world::DamageType type = world::DamageType::Default);

  engine::Ref<Character> _character;
  BTreeTarget _bTreeTarget;
  engine::Ref<engine::ParticleSystem> _particleSystem;

 private:
  engine::Task<> FollowBone(engine::Ref<engine::ParticleSystem> particle, engine::Ref<engine::SceneObject> bone);

  std::vector<engine::Object*> _handled;
  std::vector<uint32_t> _characterIds;
};

class ChainsawMeleeAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  float DamageDuration = 1;
  float TickStep = 0.25f;
};

// Each strike starts a cutting loop on what it met; the loops share one remaining time, so several cut at once
// drain it faster.
class ChainsawMeleeAttack final : public DefaultMonsterAttack {
 public:
  ChainsawMeleeAttack(const ChainsawMeleeAttackData& data, Character& character);
  void End() override;

 protected:
  void Damage(const MeleeEventObject& args, world::IDamagable& damagable,
              engine::Ref<engine::Collider> collider) override;

 private:
  engine::Task<> Cut(engine::Ref<engine::Object> damagable, engine::Vec3 at);

  const ChainsawMeleeAttackData& _data;
  float _tempDuration = 0;
};

class KnifeAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  engine::Template KnifePrefab;
  // Where the blade stands out of the hand, in the hand's own space.
  engine::Vec3 Opened{0, -0.16f, 0.02f};
};

// A blade hidden in the left hand slides out as the attack starts and back as it ends. It one-shots a unit whose
// head is marked so.
class KnifeAttack final : public DefaultMonsterAttack {
 public:
  static constexpr float kSlideSeconds = 0.1f;
  static constexpr float kOneShotFactor = 10000;

  KnifeAttack(const KnifeAttackData& data, Character& character);
  void Attack(const BTreeTarget& target) override;
  void End() override;
  engine::Ref<engine::SceneObject> Knife() const { return _knife; }

 protected:
  void Damage(const MeleeEventObject& args, world::IDamagable& damagable,
              engine::Ref<engine::Collider> collider) override;

 private:
  engine::Ref<engine::SceneObject> _knife;
  engine::Vec3 _opened;
  engine::Tween _show;
  engine::Tween _hide;
  engine::Vec3 _defaultPos;
};

}  // namespace cast
