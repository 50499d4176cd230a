#pragma once

// The strategies for blasts and hard knocks, chosen per character by the data asset in its template:
//   ExplosionHandlerData       ordinary bodies: limbs off by the blast's size and the body's kind, every part pushed
//                              away in the play plane, and always dead
//   TitanExplosionHandlerData  the titan: plain damage, dead only when its points run out
//   HitObjectData              a part that strikes something hard takes its hit damage, at most once in 0.5 s
//   HitWussData                the frail human: any hard knock takes every limb and kills

#include "characters/damage/character_damage_handler.h"

namespace cast {

class ExplosionHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class TitanExplosionHandlerData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class HitObjectData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

class HitWussData final : public CharacterDamageData {
 public:
  std::unique_ptr<ICharDamageHandler> Create(Character& character) const override;
};

// Seconds after an accepted knock during which further knocks do nothing.
inline constexpr float kHitObjectCoolDown = 0.5f;

}  // namespace cast
