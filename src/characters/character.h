#pragma once

// The root of a ragdoll character: its puppet, health, body parts, damage dispatcher, sounds, movement, held prop
// and hand aiming. Every physics step it holds the body on the play plane and turns it toward TargetRotation; it
// runs the death sequence once, and writes and reads the character's save record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "characters/character_types.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "world/damage/health.h"
#include "world/repository/sandbox_repository.h"
#include "world/selection/selectable.h"

namespace engine {
class Animator;
class ParticleSystem;
class Puppet;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace world {
class PaintLink;
}  // namespace world

namespace cast {

class CharacterDamageHandler;
class CharacterDamageProvider;
class CharacterIK;
class CharacterPart;
class CharacterPropHandler;
class CharacterSoundController;
class CharacterStabble;
class CustomCharacterController;

// What a save keeps of a character.
struct CharacterExtraData {
  engine::Vec3 Position{};
  engine::Quat Rotation{};
  engine::Vec3 Scale{1, 1, 1};
  float Health = 0;
  bool IsDancing = false;
  engine::Quat TargetRotation{};
};

class Character : public engine::Component,
                  public world::IRepositoryEntity,
                  public world::ISaveableEntity,
                  public world::ISelectable {
 public:
  // While a blade is in a limb (or a chainsaw's own blade is in something), the pin of a standing body eases to this.
  static constexpr float kStabbedPinWeight = 0.99f;

  void Describe(engine::Fields& fields) override;
  void Inject(engine::Scope& scope) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;
  void PhysicsStep() override;

  const std::string& NameKey() const override { return _nameKey; }
  void SetNameKey(std::string id) { _nameKey = std::move(id); }
  // False once dead or doomed, while disabled, and while its first part may not be dragged.
  bool CanSave() const override;

  // Unique in the scene, from 1; 0 until Initialize.
  uint32_t CharacterId() const { return _characterId; }
  // Once per character, after injection: its id, which whoever makes the scene's characters hands out, its
  // dispatcher, parts and controllers. A second call does nothing.
  virtual void Initialize(uint32_t id);
  // The animated body under the root (the root itself when none is set): it walks and turns, distances are
  // measured from it, and the fall-out watch follows it.
  engine::SceneObject& Body() const { return _character ? *_character : Self(); }
  engine::SceneObject& CharacterTarget() const { return Body(); }
  // Turns on paint for every paintable surface of the character.
  virtual void EnablePaint() {}

  // Hands the hit to the dispatcher as a hit on `part`.
  void GetDamage(CharacterPart& part, world::DamageArgs& args);
  void OnPartGetDamage(CharacterPart& part, world::DamageArgs& args) { GetDamage(part, args); }
  // Once: drops the prop, kills the puppet and the health, and tells the bus.
  void Death(world::PartType partType, world::DamageArgs& args);
  void PlayDamageAudio(PartMaterial material);

  // Not while temporarily dead.
  virtual void SetPuppetState(RagdollState state);
  // A smooth change runs the pin weight to `pin` and writes it to both weights; `muscle` counts only at once.
  virtual void SetPuppetWeight(float pin, float muscle, bool smooth, float lerpDuration);
  // Freezing stops the animation and the parts' collisions; thawing pins the body fully again.
  virtual void OnFreeze(bool state);

  void EnableColliders();
  void DisableColliders();
  void BlockDrag();
  void ResetVelocity();
  void OnEndDrag();

  CharacterExtraData Save() const;
  void Load(const CharacterExtraData& data);

  engine::Ref<CharacterPart> Head();
  bool CanPickUp() const;
  // The body that really moves: the first muscle's. Selection and hints point at it.
  engine::SceneObject& SelectionTransform() const;
  // The menu's entries: while dead, no character action and no dropping; alive, dropping while the hand holds a
  // prop. The body parts offer the same list.
  std::optional<world::ActionList> SelectableActions() override;
  engine::Ref<engine::SceneObject> Transform() const override { return &SelectionTransform(); }
  // Every part's collider; kinds with more of their own add theirs.
  virtual std::vector<engine::Ref<engine::Collider>> AllColliders() const;

  world::IHealth& Health() { return _health; }
  world::Health& HealthRecord() { return _health; }
  engine::Puppet& RagdollRig() const { return *_ragdollRig; }
  RagdollState State() const;
  engine::Ref<engine::Animator> Animator() const { return _animator; }
  const std::vector<engine::Ref<CharacterPart>>& Parts() const { return _parts; }
  CharacterDamageHandler& DamageHandler() const { return *_characterDamageHandler; }
  engine::Ref<CharacterSoundController> SoundController() const { return _soundController; }
  CustomCharacterController& Locomotion() const { return *_charController; }
  CharacterPropHandler& PropHandler() const { return *_propHandler; }
  engine::Ref<CharacterIK> IK() const { return _characterIK; }
  engine::Ref<engine::SceneObject> IKTarget() const { return _ikTarget; }
  engine::Ref<CharacterDamageProvider> LegsProvider() const { return _legsDamageProvider; }
  engine::Ref<CharacterDamageProvider> HeadProvider() const { return _headDamageProvider; }
  engine::Ref<frame::IVFXFactory> VFXFactory() const { return _vfxFactory; }
  engine::Ref<frame::IAudioService> AudioService() const { return _audioService; }
  // The scene's blood painter; none in scenes without one.
  engine::Ref<world::PaintLink> Painter() const { return _paint; }

  cast::CharacterType CharacterType = cast::CharacterType::Default;
  TeamTypes CharacterTeam = TeamTypes::Defaults;
  engine::Ref<engine::ParticleSystem> DefaultTakeDamage;
  engine::Ref<engine::ParticleSystem> BigTakeDamage;
  std::string BloodStreamName;
  std::string ExplosionName;
  // The drawn body whose shapes a laser kill's burst throws as its pieces.
  engine::Ref<engine::SceneObject> ExplosionFX;
  std::string MetalFxName = "MetalHitEffect";
  std::string MeatFxName;
  engine::Asset<engine::SoundClip> ExplosionSound;
  // The most bleeding streams shown at once.
  int MaxSize = 3;
  // Ns of a contact above which a part takes a knock.
  float ForceToHit = 60;
  // The world facing that the animated body turns toward.
  engine::Quat TargetRotation{};
  bool CollidersEnabled = false;
  bool IsFrozen = false;
  bool TempDead = false;
  // The stuck bone whose loop bleeds the character; one at a time, whichever bone it is.
  engine::Ref<CharacterStabble> CurrentStab;
  // The blade targets on the parts, found when the character is set up, and whether a blade is in any of them.
  const std::vector<engine::Ref<CharacterStabble>>& Stabbles() const { return _stabbles; }
  bool IsStabbed() const;
  // When the player lets go of a dragged part.
  const engine::Signal<>& OnRelease() const { return _onRelease; }

 protected:
  // For kinds of person with more to do: at the end of Initialize, of the death sequence and of each physics step.
  virtual void OnInit() {}
  virtual void OnDeath(world::DamageArgs&) {}
  virtual void OnFixedUpdate() {}

 private:
  void HoldOnPlane(float step);
  // A limb with a blade in it hangs limp for as long as the blade stays, and the body's pin gives a little.
  void HangStabbedLimbs();

  engine::Ref<engine::Puppet> _ragdollRig;
  world::Health _health;
  engine::Ref<engine::SceneObject> _character;
  float _xMoveSpeed = 3;
  engine::Ref<CharacterDamageProvider> _legsDamageProvider;
  engine::Ref<CharacterDamageProvider> _headDamageProvider;
  engine::Ref<CharacterPart> _rightHandPart;
  std::vector<engine::Ref<CharacterPart>> _parts;
  std::vector<engine::Ref<CharacterStabble>> _stabbles;
  bool _pickUpEnabled = true;
  std::vector<engine::Ref<CharacterPart>> _disconnectableParts;
  engine::Ref<CharacterIK> _characterIK;
  engine::Ref<engine::SceneObject> _ikTarget;
  engine::Ref<CharacterPropHandler> _propHandler;
  engine::Ref<CharacterDamageHandler> _characterDamageHandler;
  engine::Ref<CharacterSoundController> _soundController;
  engine::Ref<CustomCharacterController> _charController;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<frame::IVFXFactory> _vfxFactory;
  engine::Ref<frame::IAudioService> _audioService;
  engine::Ref<world::PaintLink> _paint;

  std::string _nameKey;
  uint32_t _characterId = 0;
  bool _isInitialized = false;
  world::OwnedActions _actions;
  engine::Ref<CharacterPart> _head;
  engine::Tween _puppetWeightTween;
  engine::Signal<> _onRelease;
  engine::Lifetime _disposable;
};

}  // namespace cast
