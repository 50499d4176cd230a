#pragma once

// The titan: a giant character in armour. Its weapon slots (loudspeakers, back weapons, the gun in its hand) are
// named after the armour pieces that carry them and stop working when those fall; it may be handed a gun a second
// after it appears, never saved with it; it flies on jets; and it dies when its "Head" armour is gone.

#include <string>
#include <vector>

#include "characters/character.h"
#include "engine/math/math.h"

namespace engine {
class ParticleSystem;
class Shape;
}  // namespace engine

namespace world {
class IMainFactory;
}

namespace cast {

class AttachmentManager;
class CharacterAttachment;
class CharacterAttachmentGroup;
class CustomProp;

// One weapon slot: its name (also its armour piece's and the id of a hand weapon that fills it), whether it still
// works, its effect and the weapon in it.
struct TitanWeapon {
  std::string Id;
  bool IsEnable = true;
  engine::Ref<engine::ParticleSystem> Particle;
  engine::Ref<engine::SceneObject> WeaponGO;

  void Describe(engine::Fields& fields);
};

class TitanCharacter : public Character {
 public:
  static constexpr std::string_view kHeadGroup = "Head";

  void Describe(engine::Fields& fields) override;
  void Inject(engine::Scope& scope) override;
  void StartStep() override;

  std::vector<engine::Ref<engine::Collider>> AllColliders() const override;
  // The first slot of that exact name, or none.
  TitanWeapon* GetWeaponById(std::string_view id);
  const std::vector<TitanWeapon>& Weapons() const { return _weapons; }
  AttachmentManager& Attachments() const { return *_attachmentManager; }
  const std::vector<engine::Ref<engine::ParticleSystem>>& JetOn() const { return _jetOn; }
  const std::vector<engine::Ref<engine::ParticleSystem>>& JetOff() const { return _jetOff; }

 protected:
  void OnInit() override;
  void OnDeath(world::DamageArgs& args) override;

 private:
  engine::Task<> GiveWeapon();
  void OnPickUp(CustomProp& prop);
  void OnDrop(CustomProp& prop);
  void CheckWeapons(CharacterAttachment& piece);
  void OnHeadGroupDestroy(CharacterAttachmentGroup& group);

  float _animationsSpeed = 1;
  bool _disableDrag = false;
  engine::Ref<AttachmentManager> _attachmentManager;
  // The painted shell, which goes dark at death.
  std::vector<engine::Ref<engine::Shape>> _body;
  engine::Color _black{0.08f, 0.09f, 0.12f, 1};
  bool _giveRangeWeapon = false;
  std::string _weaponId;
  std::vector<TitanWeapon> _weapons;
  std::vector<engine::Ref<engine::ParticleSystem>> _jetOn;
  std::vector<engine::Ref<engine::ParticleSystem>> _jetOff;
  engine::Ref<world::IMainFactory> _mainFactory;
};

}  // namespace cast
