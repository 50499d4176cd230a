#pragma once

// One piece of a titan's armour, and the volume through which damage reaches a group of pieces. A bullet stops at a
// piece and only rings it; a piece knocked off jumps away, spins, and vanishes three seconds after it lands.

#include <string>

#include "engine/scene/component.h"
#include "world/damage/damage_args.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace cast {

class AttachmentManager;
class Character;

class CharacterAttachment : public engine::Component, public world::IDamagable {
 public:
  void Describe(engine::Fields& fields) override;
  void Init(AttachmentManager& manager, Character& character);

  // Rings the piece through its manager; the piece itself takes nothing.
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }

  // Knocks the piece off along the record's normal; runs on its own and ends with the piece.
  virtual void DropPart(const world::DamageArgs& args);
  bool IsDropped() const { return _dropped; }

  std::string AttachmentName;
  engine::Ref<engine::Collider> Collider;

 private:
  engine::Task<> Drop(engine::Vec3 normal);

  engine::Ref<engine::SceneObject> _targetTransform;
  engine::Ref<AttachmentManager> _attachmentManager;
  engine::Ref<Character> _character;
  bool _dropped = false;
};

// A piece of the head: it also lets off an effect as it goes.
class HeadCharacterAttachment final : public CharacterAttachment {
 public:
  void Describe(engine::Fields& fields) override;
  void DropPart(const world::DamageArgs& args) override;

 private:
  engine::Ref<engine::ParticleSystem> _particleSystem;
};

// The volume of a group: every hit on it goes to the group, a copy at a time. Rays pass through it.
class AttachmentGroupTrigger final : public engine::Component, public world::IDamagable {
 public:
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::None; }
  const engine::Signal<world::DamageArgs>& OnDamage() const { return _onDamage; }

  engine::Ref<Character> Character;

 private:
  engine::Signal<world::DamageArgs> _onDamage;
};

}  // namespace cast
