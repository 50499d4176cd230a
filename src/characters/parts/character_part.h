#pragma once

// One bone of a character's ragdoll, and the surface through which the rest of the game touches the character:
// weapons damage it, stuns stun it, the player drags and selects it, and a dropped weapon is offered to it. It
// forwards all of these to its Character. It turns hard knocks into hit-object damage, can be severed with the
// limb below it and joined again, shows a wound or two, and sparkles when the character dies.

#include <memory>
#include <string>

#include "characters/character_types.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "world/damage/char_provider.h"
#include "world/damage/damage_args.h"
#include "world/damage/stun.h"
#include "world/drag/draggable.h"
#include "world/selection/selectable.h"

namespace engine {
class Shape;
class Collider;
class ConfigurableJoint;
class MuscleRelay;
class ParticleSystem;
class Puppet;
class Rigidbody;
class SoundClip;
}  // namespace engine

namespace frame {
class IVFXFactory;
}

namespace cast {

class Character;
class CharacterDrag;

class CharacterPart : public engine::Component,
                      public world::IDamagable,
                      public world::IStunable,
                      public world::ICharProvider,
                      public world::IDraggable,
                      public world::IHoldDraggable,
                      public world::IClickDraggable,
                      public world::ICollideDraggable,
                      public world::IPropReceiver,
                      public world::ISelectable {
 public:
  CharacterPart();
  ~CharacterPart() override;

  void Describe(engine::Fields& fields) override;
  void DisableStep() override;

  // Once, from Character::Initialize.
  void SetUp(Character& character, engine::Puppet& rig, engine::Ref<frame::IVFXFactory> vfxFactory);

  world::PartType PartType() const { return _partType; }
  cast::PartMaterial PartMaterial = cast::PartMaterial::Meat;
  bool Disconnected = false;
  Character& Owner() const { return *_character; }
  bool IsSetUp() const { return static_cast<bool>(_character); }
  uint32_t CharacterId() const override;
  engine::Ref<engine::MuscleRelay> MuscleBroadcaster() const { return _muscleBroadcaster; }
  engine::Ref<engine::Rigidbody> Body() const { return _rigidbody; }
  engine::Ref<engine::Collider> PartCollider() const { return _collider; }
  int MuscleIndex() const { return _muscle; }
  engine::Ref<CharacterPart> Child() const { return _child; }
  bool Block() const { return _isBlockDrag; }
  void BlockDrag() { _isBlockDrag = true; }
  void UnBlockDrag() { _isBlockDrag = false; }
  const std::string& OverrideHitFX() const { return _overrideHitFX; }
  const engine::Asset<engine::SoundClip>& OverrideHitSound() const { return _overrideHitSound; }
  // Wounds shown so far; no more come after 2.
  int WoundCount() const { return _blendShapeActivateCount; }

  // Damage goes to the character's dispatcher as a hit on this part.
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return _hitScanBlocking; }
  bool IsStunned() const override;
  // Whatever the kind asked for, the part stuns with Default.
  void Stun(float power, world::StunType type) override;

  engine::Ref<engine::SceneObject> DraggedObject() const override { return &Self(); }
  void OnBeginDrag(const world::DragArgs& args) override;
  void OnDrag(const world::DragArgs& args) override;
  void OnEndDrag(const world::DragArgs& args) override;
  void OnPointerDown(const world::DragArgs& args) override;
  void OnPointerUp(const world::DragArgs& args) override;
  void DisableColliders() override;
  void EnableColliders() override;
  bool PickUp(engine::SceneObject& prop) override;
  // The owner's menu, opened at the owner's first body.
  std::optional<world::ActionList> SelectableActions() override;
  engine::Ref<engine::SceneObject> Transform() const override;

  // Cuts this part and the limb below it loose, onto the play plane. Nothing for a part that may not detach.
  void Disconnect();
  void Reconnect();
  void RecursiveSetDisconnect(bool status);
  void PlaySparkle();
  // A big hit's wound, painted on the part and spread onto its connected neighbour (at most two on a pair, one on a
  // head), with the meat effect at the hit. A part that is not drawn shows none.
  void ActivateBlendShape(world::DamageArgs& args);
  // A knock harder than the character's ForceToHit.
  void HitObject(const engine::Collision& collision);

 private:
  bool ShowsWounds() const;
  // A wound patch on the part's surface, level with `near`.
  void ShowWound(engine::Vec3 near);
  // The part's own biggest shape: what is drawn of the limb, and what its wounds lie on.
  engine::Ref<engine::Shape> DrawnShape() const;
  static constexpr float kWoundReach = 1;
  static constexpr float kMostWoundRaise = 0.05f;

  world::PartType _partType = world::PartType::Body;
  world::HitScanBlocking _hitScanBlocking = world::HitScanBlocking::Weak;
  float _hitDamage = 10;
  engine::Ref<CharacterPart> _connectedTarget;
  int _blendShapeActivateCount = 0;
  std::string _overrideHitFX;
  engine::Asset<engine::SoundClip> _overrideHitSound;
  bool _disableDetach = false;
  bool _overrideMeatFX = false;
  std::string _overridedMeatFXName;
  engine::Ref<engine::ParticleSystem> _sparkleParticleSystem;

  engine::Ref<engine::MuscleRelay> _muscleBroadcaster;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Puppet> _puppet;
  engine::Ref<Character> _character;
  engine::Ref<CharacterPart> _child;
  engine::Ref<frame::IVFXFactory> _vfxFactory;
  std::unique_ptr<CharacterDrag> _drag;
  int _muscle = -1;
  bool _isBlockDrag = false;
  engine::Lifetime _subscriptions;
};

}  // namespace cast
