#pragma once

// Every hit on a character comes here, from a body part or from one of the character's extra hit volumes, and goes
// to the strategy for its kind of hit. The dispatcher itself drops hits the character deals itself or with the gun
// it holds, keeps the list of limbs that can still be severed, makes a frail human without legs crawl and one
// without any limb dead, and plays the sever sound when a hit cost limbs.

#include <array>
#include <memory>
#include <vector>

#include "characters/character_types.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "world/damage/char_provider.h"
#include "world/damage/damage_args.h"
#include "world/damage/stun.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace cast {

class Character;
class CharacterPart;

// One damage strategy bound to one character. It may scale the record's Amount in place.
class ICharDamageHandler {
 public:
  virtual ~ICharDamageHandler() = default;
  virtual void GetDamage(CharacterPart& characterPart, world::DamageArgs& damageArgs) = 0;
};

// Makes a fresh strategy for each character that names it.
class CharacterDamageData : public engine::DataAsset {
 public:
  virtual std::unique_ptr<ICharDamageHandler> Create(Character& character) const = 0;
};

class CharacterDamageHandler : public engine::Component {
 public:
  CharacterDamageHandler();
  ~CharacterDamageHandler() override;

  void Describe(engine::Fields& fields) override;

  // Once, from Character::Initialize.
  void SetUp(Character& character, const std::vector<engine::Ref<CharacterPart>>& disconnectableParts);
  void GetDamage(world::DamageArgs& args, CharacterPart& characterPart);
  // The strategy for a single kind of hit; none for a kind the character's content leaves out. Anything but a
  // single kind throws.
  ICharDamageHandler* GetHandler(world::HitType argsHitType) const;

  // The parts that can still be severed; it only shrinks.
  std::vector<engine::Ref<CharacterPart>>& DisconnectableParts() { return _disconnectableParts; }
  bool HasPartOf(world::PartType type) const;
  // Takes every severed part off the list.
  void ForgetSevered();

 private:
  static constexpr int kKinds = 6;

  std::array<engine::Asset<CharacterDamageData>, kKinds> _data;
  std::vector<engine::Ref<CharacterPart>> _disconnectableParts;
  engine::Ref<Character> _character;
  std::array<std::unique_ptr<ICharDamageHandler>, kKinds> _handlers;
};

// An extra hit volume of a character (the legs, the head): hits and stuns on it count for the part it names.
class CharacterDamageProvider : public engine::Component,
                                public world::IDamagable,
                                public world::IStunable,
                                public world::ICharProvider {
 public:
  void Describe(engine::Fields& fields) override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return _hitScanBlocking; }
  bool IsStunned() const override;
  void Stun(float power, world::StunType type) override;
  uint32_t CharacterId() const override;
  Character& Owner() const { return *_character; }

  void DisablePhysic();
  void DisableAll();
  void EnableAll();

 private:
  engine::Ref<Character> _character;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<CharacterPart> _characterPart;
  world::HitScanBlocking _hitScanBlocking = world::HitScanBlocking::Weak;
};

}  // namespace cast
