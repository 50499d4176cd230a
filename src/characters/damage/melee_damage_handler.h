#pragma once

// The strategies for blows and for fire, chosen per character by the data assets in its template:
//   MeleeDamageHandlerData, TitanMeleeDamageHandlerData  blows of weapons, blades and monsters
//   ElementalHandlerData                                 fire that adds up until the body catches and burns down

#include "characters/damage/character_damage_handler.h"
#include "engine/tasks/task.h"

namespace engine {
class ParticleSystem;
}

namespace world {
class Health;
class MeleeCustomData;
}  // namespace world

namespace cast {

class MeleeDamageHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class TitanMeleeDamageHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class ElementalHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

// A Big blow counts twice except on a titan. After a blow that asks for it the character takes no blows for a
// second of game time; a monster's blow tears a frail human apart whatever its health.
class MeleeDamageHandler : public ICharDamageHandler {
 public:
  static constexpr float kDelay = 1;

  explicit MeleeDamageHandler(Character& character) : _character(&character) {}

  void GetDamage(CharacterPart& characterPart, world::DamageArgs& damageArgs) override;
  bool IsCoolingDown() const { return _delay; }

 protected:
  // `meleeCustomData` is null for a blow without details.
  virtual void Damage(CharacterPart& characterPart, world::DamageArgs damageArgs,
                      const world::MeleeCustomData* meleeCustomData);

 private:
  void DamageWussFromMonsters(CharacterPart& part, world::DamageArgs& args);
  void EnableFX(const world::DamageArgs& args);
  // A splat of paint where the blow landed, looking back along its normal.
  void Paint(engine::Vec3 position, engine::Vec3 normal);
  engine::Task<> Delay();

  engine::Ref<Character> _character;
  bool _delay = false;
};

// Fire adds up, and never cools; past the body's threshold the character catches fire, is charred as it burns and
// dies within five seconds. A burning character is not lit again.
class CharacterElementalHandler : public ICharDamageHandler {
 public:
  static constexpr float kBurnSeconds = 5;
  static constexpr const char* kBurnFxName = "BurnCharacter_FX";

  explicit CharacterElementalHandler(Character& character);

  void GetDamage(CharacterPart& characterPart, world::DamageArgs& damageArgs) override;

  float CurrentFireDamage() const { return _currentFireDamage; }
  float MinDamageToBurn() const { return _minDamageToBurn; }
  bool IsBurning() const { return static_cast<bool>(_burnFX); }

  // The ignition threshold of each kind of body.
  static float ThresholdOf(CharacterType type);

 private:
  engine::Task<> StartFlame(world::DamageArgs args);

  engine::Ref<Character> _character;
  engine::Ref<world::Health> _health;
  float _currentFireDamage = 0;
  float _minDamageToBurn;
  engine::Ref<engine::ParticleSystem> _burnFX;
};

}  // namespace cast
