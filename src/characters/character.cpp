/*
 * Ties together a person's health, body parts, ragdoll, prop and menu actions. CreateStep finds
 * the components, Initialize connects the parts to this character once, and PhysicsStep then keeps
 * the figure on the play plane and facing its target. Damage to a part goes through GetDamage to
 * the damage handler, and Death runs the whole end of a life a single time. TempDead is the flag
 * that the other methods consult to leave a dead body alone. Derived classes join in through
 * OnInit, OnFixedUpdate, OnDeath and the virtual methods.
 */
#include "characters/character.h"

#include "characters/actions/character_actions.h"
#include "characters/character_sound_controller.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/damage/character_stabble.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_part.h"
#include "characters/props/character_ik.h"
#include "characters/props/character_prop_handler.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "frame/utils/scene_queries.h"
#include "world/paint/paint_link.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(Character);

void Character::Describe(Fields& fields) {
  FIELD(CharacterType);
  FIELD(CharacterTeam);
  FIELD(_ragdollRig);
  REQUIRED_FIELD(_health);
  FIELD(DefaultTakeDamage);
  FIELD(BigTakeDamage);
  FIELD(BloodStreamName);
  FIELD(ExplosionName);
  FIELD(ExplosionFX);
  FIELD(MetalFxName);
  FIELD(MeatFxName);
  FIELD(ExplosionSound);
  FIELD(MaxSize);
  FIELD(_character);
  FIELD(_xMoveSpeed);
  FIELD(ForceToHit);
  FIELD(_legsDamageProvider);
  FIELD(_headDamageProvider);
  REQUIRED_FIELD(_rightHandPart);
  REQUIRED_FIELD(_parts);
  FIELD(TargetRotation);
  FIELD(_pickUpEnabled);
  // These four are bound under explicit names because content spells them differently from the
  // members. Renaming a member is harmless to content; changing one of the strings is not.
  fields("DisconnectableParts", _disconnectableParts);
  fields("CharacterIK", _characterIK);
  fields("IKTarget", _ikTarget);
  fields("PropHandler", _propHandler);
  REQUIRED_FIELD(_characterDamageHandler);
  FIELD(_soundController);
  REQUIRED_FIELD(_charController);
  FIELD(_actions);
  world::CheckActionCount(fields, _actions);
  // CanSave reads the first part without a test and relies on this check.
  fields.Check(!_parts.empty(), "a character needs its body parts");
  // A negative speed would give the slerp in PhysicsStep a negative factor and turn the body away
  // from its target.
  fields.Check(_xMoveSpeed >= 0, "the plane hold's speed cannot be negative");
}

// Scenes without effects or sound still hold people: they play on, unseen and unheard.
void Character::Inject(Scope& scope) {
  _vfxFactory = scope.Find<frame::IVFXFactory>();
  _audioService = scope.Find<frame::IAudioService>();
  _paint = scope.Find<world::PaintLink>();
}

void Character::CreateStep() {
  if (!_ragdollRig) _ragdollRig = Self().Get<Puppet>();
  // The other methods use the rig without testing it, so a person without one has to stop here.
  // The animator, prop handler and IK may be missing and are tested where they are used.
  if (!_ragdollRig) throw std::runtime_error("a character needs a Puppet on its root or in \"_ragdollRig\"");
  _animator = Body().GetInChildren<engine::Animator>();
  if (!_propHandler) _propHandler = Self().GetInChildren<CharacterPropHandler>();
  if (!_characterIK) _characterIK = Self().GetInChildren<CharacterIK>();
}

void Character::EnableStep() {
  _health.Enable(false);
  world::EnableAll(_actions);
  // The puppet rises by itself; the animation must play the get-up that fits how it lies.
  _ragdollRig->State().Subscribe(_disposable, [this](PuppetState state) {
    if (state == PuppetState::GetUp && _animator && !_ragdollRig->GetUpClip().empty()) {
      _animator->SetTrigger(AnimatorId(_ragdollRig->GetUpClip()));
    }
  });
}

void Character::DisableStep() {
  _health.Disable();
  world::DisposeAll(_actions);
  // Ends the subscription made in EnableStep, so that enabling the person again does not leave two
  // listeners on the puppet's state.
  _disposable.EndActivities();
  // Sent whenever the component is disabled, not only when the person is destroyed.
  Bus().Publish(world::EntityRepositoryEvent{world::EntityEventType::Destroyed, this});
}

bool Character::CanSave() const {
  return !Self().IsDoomed() && IsActiveAndEnabled() && !_health.IsDead() && !_parts.front()->Block() && !TempDead;
}

void Character::Initialize(uint32_t id) {
  // The exchange returns the old value, so only the first call goes on. A second one would replace
  // the id and list every stabble twice.
  if (std::exchange(_isInitialized, true)) return;
  _characterId = id;
  _characterDamageHandler->SetUp(*this, _disconnectableParts);
  for (const Ref<CharacterPart>& part : _parts) {
    part->SetUp(*this, *_ragdollRig, _vfxFactory);
    if (const Ref<CharacterStabble> stabble = part->Self().Get<CharacterStabble>()) _stabbles.push_back(stabble);
  }
  OnInit();
}

// The order matters at the end: OnFixedUpdate runs after the stabbed limbs have been handled, so a
// pin weight set by a derived class is the one that stands for this step.
void Character::PhysicsStep() {
  const float step = Time().Delta();
  HoldOnPlane(step);
  SceneObject& body = Body();
  // Covers a share of the remaining angle, so the turn slows as it nears the target. With a step
  // of 0.02 and a speed of 5 that is a tenth each time. The slerp is not clamped, so a product
  // above 1 would carry the body past the target.
  body.SetRotation(SlerpUnclamped(body.Rotation(), TargetRotation, step * _xMoveSpeed));
  HangStabbedLimbs();
  OnFixedUpdate();
}

bool Character::IsStabbed() const {
  return std::ranges::any_of(_stabbles,
                             [](const Ref<CharacterStabble>& stabble) { return stabble && stabble->IsStabbed(); });
}

void Character::HangStabbedLimbs() {
  bool anyStabbed = false;
  for (const Ref<CharacterStabble>& stabble : _stabbles) {
    // A negative muscle index means that the part has no muscle to make limp.
    if (!stabble || !stabble->Part || stabble->Part->MuscleIndex() < 0) continue;
    const bool stabbed = stabble->IsStabbed();
    anyStabbed = anyStabbed || stabbed;
    // Only the limb itself: the rest of the body stands on as before.
    _ragdollRig->SetLimp(stabble->Part->MuscleIndex(), stabbed);
  }
  // A single stabbed limb is enough to lower the pin weight of the puppet, but only in the Puppet
  // state.
  if (anyStabbed && State() == RagdollState::Puppet) _ragdollRig->SetPinWeight(kStabbedPinWeight);
}

// The play plane is z = 0: the animated body and the pelvis drift back onto it, and no further.
void Character::HoldOnPlane(float step) {
  // The furthest the figure may move in one step. With a step of 0.02 and a speed of 5 this is
  // 0.1, so a z of 0.25 goes to 0.15, 0.05 and then exactly 0; a z of -0.25 comes back the same
  // way from the other side. Landing on 0 keeps it from swinging about the plane.
  const float most = step * _xMoveSpeed;
  const auto toward = [most](float z) { return std::abs(z) <= most ? 0.0f : z - std::copysign(most, z); };
  SceneObject& body = Body();
  Vec3 position = body.Position();
  if (position.z != 0) body.SetPosition({position.x, position.y, toward(position.z)});
  // A dead person's pelvis is left to the physics, though the animated body above is still drawn
  // back.
  if (_ragdollRig->Muscles().empty() || TempDead) return;
  SceneObject& pelvis = _ragdollRig->Muscles()[0].Object();
  position = pelvis.Position();
  // Bullet drifts a body off the plane by rounding every step, and the pins pull it back. Putting it back by as
  // little would send all of the figure's bodies through the next sync.
  if (std::abs(position.z) > frame::kOnThePlane) pelvis.SetPosition({position.x, position.y, toward(position.z)});
}

void Character::GetDamage(CharacterPart& part, world::DamageArgs& args) {
  _characterDamageHandler->GetDamage(args, part);
}

void Character::Death(world::PartType partType, world::DamageArgs& args) {
  // Several hits may each be fatal, but only the first gets past this line. The flag is raised
  // before anything else, so methods called during the death already treat the person as dead.
  if (std::exchange(TempDead, true)) return;
  if (_soundController) _soundController->PlayBurn();
  // The head comes off only when a ray hits the head itself and that head is metal; other deaths
  // leave it on.
  if (args.HitType == world::HitType::RayCast && partType == world::PartType::Head) {
    const Ref<CharacterPart> head = Head();
    if (head && head->PartMaterial == cast::PartMaterial::Metal) head->Disconnect();
  }
  Bus().Publish(world::OnCharacterDiedMessage(&Self(), args, partType));
  if (_propHandler) _propHandler->Drop();
  if (_legsDamageProvider) _legsDamageProvider->DisablePhysic();
  _ragdollRig->Kill();
  _health.Died(args);
  OnDeath(args);
  if (const Ref<CharacterPart> head = Head()) head->PlaySparkle();
}

void Character::PlayDamageAudio(PartMaterial material) {
  if (_soundController) _soundController->PlayHit(material);
}

RagdollState Character::State() const { return _ragdollRig->State().Value(); }

void Character::SetPuppetState(RagdollState state) {
  // Refuses the dead, so neither a freeze nor a caller from outside can stand a body up again.
  if (!TempDead) _ragdollRig->SetState(state);
}

void Character::SetPuppetWeight(float pin, float muscle, bool smooth, float lerpDuration) {
  if (!smooth) {
    _ragdollRig->SetPinWeight(pin);
    _ragdollRig->SetMuscleWeight(muscle);
    return;
  }
  // Stops the earlier blend so that two do not write the weights in turn. The new one starts from
  // the pin weight reached so far, which avoids a jump.
  _puppetWeightTween.Kill();
  _puppetWeightTween = TweenValue(*this, _ragdollRig->PinWeight(), pin, lerpDuration, [this](float weight) {
    _ragdollRig->SetPinWeight(weight);
    _ragdollRig->SetMuscleWeight(weight);
  });
}

void Character::OnFreeze(bool state) {
  IsFrozen = state;
  if (_animator) _animator->SetEnabled(!state);
  if (state) {
    // A living person who was lying down goes back to the Puppet state when frozen; a dead one
    // keeps its state, as SetPuppetState ignores the call.
    SetPuppetState(RagdollState::Puppet);
  } else {
    _ragdollRig->SetPinWeight(1);
  }
  for (const Ref<CharacterPart>& part : _parts) {
    if (const Ref<MuscleRelay> relay = part->MuscleBroadcaster()) relay->SetEnabled(!state);
  }
}

std::vector<Ref<Collider>> Character::AllColliders() const {
  std::vector<Ref<Collider>> colliders;
  // Every shape of each part, not only its first: the head carries its neck too.
  for (const Ref<CharacterPart>& part : _parts) {
    for (const Ref<Collider>& collider : part->Self().GetAll<Collider>()) colliders.push_back(collider);
  }
  return colliders;
}

void Character::EnableColliders() {
  CollidersEnabled = true;
  // AllColliders is virtual, so extra shapes added by a derived person are switched along with
  // those of the parts.
  for (const Ref<Collider>& collider : AllColliders()) collider->SetEnabled(true);
  if (_legsDamageProvider) _legsDamageProvider->EnableAll();
}

void Character::DisableColliders() {
  CollidersEnabled = false;
  for (const Ref<Collider>& collider : AllColliders()) collider->SetEnabled(false);
  if (_legsDamageProvider) _legsDamageProvider->DisableAll();
}

void Character::BlockDrag() {
  for (const Ref<CharacterPart>& part : _parts) part->BlockDrag();
}

void Character::ResetVelocity() {
  for (const Muscle& muscle : _ragdollRig->Muscles()) muscle.Body->SetVelocity({});
}

void Character::OnEndDrag() { _onRelease.Emit(); }

Ref<CharacterPart> Character::Head() {
  // The first head found is remembered. Without one the list is searched again on the next call
  // and the result is empty, so callers have to test it.
  if (_head) return _head;
  for (const Ref<CharacterPart>& part : _parts) {
    if (part->PartType() == world::PartType::Head) return _head = part;
  }
  return {};
}

bool Character::CanPickUp() const {
  // The right hand must still be attached, as well as the person being alive and in the Puppet
  // state.
  return !TempDead && State() == RagdollState::Puppet && !_rightHandPart->Disconnected && _pickUpEnabled;
}

SceneObject& Character::SelectionTransform() const {
  // The ragdoll's bodies move on their own, so the pelvis, its first muscle, shows where the
  // person really is. A rig without muscles falls back to the person's own object.
  return _ragdollRig->Muscles().empty() ? Self() : _ragdollRig->Muscles()[0].Object();
}

std::optional<world::ActionList> Character::SelectableActions() {
  const bool dead = _health.IsDead();
  const bool holds = _propHandler && _propHandler->Prop();
  // The drop entry is set both ways here because DropGunAction disables itself when used; it
  // returns once a living person holds a prop. For the dead, walking and dancing are switched off
  // too, while turning is left as it was.
  for (const auto& action : _actions) {
    if (dynamic_cast<DropGunAction*>(action.get())) {
      action->IsEnabled = !dead && holds;
    } else if (dead && dynamic_cast<world::ICharacterAction*>(action.get())) {
      action->IsEnabled = false;
    }
  }
  return world::ListOf(_actions);
}

CharacterExtraData Character::Save() const {
  CharacterExtraData data;
  if (const Ref<SceneObject> root = _ragdollRig->TargetRoot()) {
    // Flattens the position onto the play plane: (3, 2, 0.4) is saved as (3, 2, 0).
    data.Position = root->Position() * Vec3(1, 1, 0);
    data.Rotation = root->Rotation();
    data.Scale = root->LocalScale();
  } else {
    data.Scale = {};
  }
  data.Health = _health.CurrentHealth();
  data.IsDancing = _charController->IsDancing();
  data.TargetRotation = TargetRotation;
  return data;
}

void Character::Load(const CharacterExtraData& data) {
  // Health is restored by taking off the difference: with 100 now and 30 saved, 70 is removed. The
  // saved position, rotation and scale are not applied in this method.
  _health.GetDamageSilent(_health.CurrentHealth() - data.Health);
  CollidersEnabled = true;
  // A damaged save may hold a negative health: that is a dead character as much as 0 is.
  TempDead = data.Health <= 0;
  // Marks the health directly instead of calling Death, which would play the sound and publish the
  // death message for someone who had died before the save.
  if (TempDead && !_health.IsDead()) _health.SetIsDead(true);
  _charController->Dance(data.IsDancing);
  // A rotation worn down to nothing in the file would give no facing at all; keep the one the character has.
  const float length = std::sqrt(glm::dot(data.TargetRotation, data.TargetRotation));
  // A usable rotation of another length is scaled back to 1, so a length of 2 is accepted. A zero,
  // infinite or NaN length is refused, since normalising it would give no valid rotation.
  if (std::isfinite(length) && length > 1e-4f) TargetRotation = glm::normalize(data.TargetRotation);
}

}  // namespace cast
