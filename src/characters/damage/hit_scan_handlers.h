#pragma once

// The strategies for bullets and lasers, chosen per character by the data asset in its template:
//   HitScanHandlerData       ordinary bodies: part and material factors, sparks or wounds, bleeding on a budget
//   TitanHitScanHandlerData  the titan: the part factor, and its head's own sound and effect
//   HitScanWussHandlerData   the frail human: a bullet severs a limb of the kind it hit, a laser every limb
//   LaserHandlerData         a laser kill bursts an ordinary body and removes it
//   MonsterLaserHandlerData  effects and sound only

#include "characters/damage/character_damage_handler.h"

namespace cast {

class HitScanHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class TitanHitScanHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class HitScanWussHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class LaserHandlerData final : public CharacterDamageData {
 public:
  void Describe(engine::Fields& fields) override;
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;

  // The chunks a laser kill bursts a body into, as a share of the size of the shapes they come from.
  float PieceScale = 1;
};

class MonsterLaserHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

// Seconds of bleeding a character has for its whole life, by kind of body; below 0 it never bleeds streams.
float BloodBudget(CharacterType type);

}  // namespace cast
