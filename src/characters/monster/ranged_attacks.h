#pragma once

// The attacks that reach farther than a fist:
//   RadioKnifeThrowAttack  a launcher on the head fires at the target on the strike
//   StunSoundWaveAttack    a sound wave from the head, kept on the target, stuns whatever its particles touch
//   GlimboFlashAttack      a screen that flashes, turns to the target and stuns what stands before it every 0.3 s

#include <memory>

#include "characters/monster/monster_attack.h"
#include "engine/content/template.h"
#include "engine/tasks/task.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace cast {

class MultiBarrelRocketWeapon;
class ParticleCollideEventHandler;

// The bone that the head part's muscle follows, on the body that is drawn; its child by offset counts from the last.
engine::Ref<engine::SceneObject> HeadBone(Character& character);
engine::Ref<engine::SceneObject> ChildByOffset(engine::SceneObject& bone, int childOffset);

class RadioKnifeThrowData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  engine::Template Weapon;
  int ChildOffset = 0;
};

class RadioKnifeThrowAttack final : public MonsterAttackBase {
 public:
  RadioKnifeThrowAttack(const RadioKnifeThrowData& data, Character& character);

  void OnAnimEvent(const MeleeEventObject& args) override;
  void Attack(const BTreeTarget& target) override;
  void End() override {}
  bool CanBeSelected() const override { return true; }
  engine::Ref<MultiBarrelRocketWeapon> Weapon() const { return _weapon; }

 private:
  const RadioKnifeThrowData& _attackData;
  engine::Ref<Character> _character;
  BTreeTarget _bTreeTarget;
  engine::Ref<MultiBarrelRocketWeapon> _weapon;
};

class SoundWaveAttackData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;
  const engine::Template& Prefab() const { return _soundWavePrefab; }

  float StunDuration = 2;
  // The wave meant for units; the loudspeaker policy keeps it for them.
  bool ZorbinTarget = false;

 private:
  engine::Template _soundWavePrefab;
};

class StunSoundWaveAttack final : public MonsterAttackBase {
 public:
  StunSoundWaveAttack(const SoundWaveAttackData& data, Character& character);

  void OnAnimEvent(const MeleeEventObject& args) override;
  void Attack(const BTreeTarget& target) override;
  void End() override;
  bool CanBeSelected() const override { return true; }
  const SoundWaveAttackData& SoundWaveAttackData() const { return _soundWaveAttackData; }
  engine::Ref<ParticleCollideEventHandler> Wave() const { return _soundWaveFx; }
  bool IsEnabled() const { return _isEnabled; }

 private:
  void OnParticleCollide(engine::SceneObject& touched);
  void ReleaseSound();
  engine::Task<> Aim();

  const cast::SoundWaveAttackData& _soundWaveAttackData;
  engine::Ref<Character> _character;
  engine::Ref<ParticleCollideEventHandler> _soundWaveFx;
  BTreeTarget _bTreeTarget;
  bool _isEnabled = false;
  engine::Ref<engine::AudioSource> _tempSource;
  engine::ActivityHandle _aiming;
};

class GlimboFlashData final : public BaseMonsterAttackData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<MonsterAttackBase> Create(Character& character) const override;

  engine::Template Particle;
  float StunDuration = 2;
  int ChildOffset = 0;
  bool UseAnimatorHead = false;
  float StartOffset = 1;
  float CastSize = 1;
  engine::Vec3 OffsetVector{0, 0, 1};
  engine::Vec3 HeadForward{0, 0, 1};
};

class GlimboFlashAttack final : public MonsterAttackBase {
 public:
  static constexpr float kPass = 0.3f;
  static constexpr int kMaxColliders = 10;

  GlimboFlashAttack(const GlimboFlashData& data, Character& character);

  void OnAnimEvent(const MeleeEventObject& args) override;
  void Attack(const BTreeTarget& target) override;
  void End() override;
  bool CanBeSelected() const override { return true; }
  // The flash without the attack's clip, for a head that hovers over its target.
  void ManualAttack(const BTreeTarget& target);
  bool InAttack() const { return _isEnabled; }
  engine::Ref<engine::SceneObject> Screen() const { return _tv; }

 private:
  engine::Task<> Look();
  engine::Task<> StunPasses();
  void StunOne(engine::Collider& collider, std::vector<uint32_t>& ids);
  void ReleaseSound();

  const GlimboFlashData& _attackData;
  engine::Ref<Character> _character;
  BTreeTarget _bTreeTarget;
  engine::Ref<engine::ParticleSystem> _flash;
  bool _isEnabled = false;
  engine::Ref<engine::AudioSource> _tempSource;
  engine::Ref<engine::SceneObject> _tv;
  engine::Quat _defaultTVRotation{};
  engine::ActivityHandle _looking;
  engine::ActivityHandle _stunning;
};

}  // namespace cast
