/*
 * Moves a prop into and out of a character's hand by asking the puppet's slot for it, and tells
 * listeners of both. A prop comes in by touching the trigger, by PickUp or by ForcePickUp, and all
 * three end in Take. Drop empties the slot at once but leaves `_prop` set until ReleaseProp runs a
 * moment later. The second handler adds that its holder takes props only while standing on its
 * legs, and drops them on moving.
 */
#include "characters/props/character_prop_handler.h"

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_part.h"
#include "characters/props/custom_prop.h"
#include "combat/weapons/range_weapon.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/prop_slot.h"
#include "engine/reactive/message_bus.h"
#include "engine/tasks/task.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CharacterPropHandler);
REGISTER_TYPE(WussPropHandler);

namespace {

constexpr float kReleaseDelay = 0.1f;
constexpr float kTriggerRest = 1;

}  // namespace

void CharacterPropHandler::Describe(Fields& fields) {
  REQUIRED_FIELD(_propMuscle);
  REQUIRED_FIELD(_character);
  REQUIRED_FIELD(_trigger);
  fields.Check(!_trigger || _trigger->IsTrigger(), "the hand's pick-up volume must be a trigger");
}

void CharacterPropHandler::CreateStep() {
  _propMuscle->Dropped().Subscribe(_slotSubscription, [this](PuppetProp&) { OnDropProp(); });
}

void CharacterPropHandler::DisableStep() { _hearsTrigger = false; }

// Releases at once, since the delayed release in Drop is of no use to a handler that is going
// away.
void CharacterPropHandler::DestroyStep() { ReleaseProp(); }

void CharacterPropHandler::OnWeaponTriggerEnter(Collider& other) {
  if (!_hearsTrigger) return;
  // The prop is looked up on the body's object, so any collider attached to that body can offer
  // it.
  const Ref<Rigidbody> body = other.AttachedRigidbody();
  if (!body) return;
  if (const Ref<CustomProp> prop = body->Self().Get<CustomProp>()) PickUp(prop);
}

// Asks the slot for its active prop and not `_prop`, which Take sets at once and Drop leaves set
// for a while.
bool CharacterPropHandler::IsPickedUp() const { return static_cast<bool>(_propMuscle->ActiveProp()); }

bool CharacterPropHandler::PickUp(Ref<CustomProp> prop) {
  if (!prop || !_character->CanPickUp() || IsPickedUp()) return false;
  Take(*prop);
  return true;
}

void CharacterPropHandler::ForcePickUp(Ref<CustomProp> prop) {
  // Skips the tests of PickUp for a full hand and for a character that may not pick up.
  if (prop) Take(*prop);
}

void CharacterPropHandler::Take(CustomProp& prop) {
  // A gun left firing by itself goes quiet when a hand takes it.
  if (prop.RangeWeapon && prop.RangeWeapon->AutoShoot()) prop.RangeWeapon->ToggleAutoShoot();
  _prop = &prop;
  _propMuscle->SetRequestedProp(&prop);
  _onPickup.Emit(prop);
  Ref<CharacterPart> head = _character->Head();
  // A character without a head must still have at least one part here.
  if (!head) head = _character->Parts().front();
  const Ref<SceneObject> mesh = prop.MeshRoot() ? prop.MeshRoot() : Ref<SceneObject>(&prop.Self());
  Bus().Publish(world::TipEvent(mesh, &head->Self(), false, world::DragType::Begin, world::DragItemType::Aiming, 0));
}

void CharacterPropHandler::Drop() {
  if (!_prop) return;
  _propMuscle->SetRequestedProp({});
  // Otherwise the prop, still touching the hand, could be taken straight back. Both delays count
  // from here: the release comes after 0.1 s and the trigger wakes after 1 s.
  _trigger->SetEnabled(false);
  // In real time, so that slow motion does not hold the hand shut.
  Run([this]() -> Task<> {
    co_await RealDelay(kReleaseDelay);
    ReleaseProp();
  });
  Run([this]() -> Task<> {
    co_await RealDelay(kTriggerRest);
    _trigger->SetEnabled(true);
  });
}

void CharacterPropHandler::ReleaseProp() {
  if (!_prop) return;
  // Emptied before the drop is emitted, so a listener that leads back here finds nothing to
  // release and the drop is told once.
  const Ref<CustomProp> prop = std::exchange(_prop, {});
  _onDrop.Emit(*prop);
  if (const Ref<Rigidbody> body = prop->Body()) {
    body->AddForce(_character->Body().Forward() * kReleaseImpulse, ForceMode::Impulse);
  }
  const Vec3 angles = EulerAngles(prop->Self().Rotation());
  // Keeps only the tilt about x: angles of (20, 130, 45) become (20, 90, 0).
  prop->Self().SetRotation(Euler(angles.x, 90, 0));
  if (const Ref<SceneObject> mesh = prop->MeshRoot()) mesh->SetLocalRotation({});
}

void WussPropHandler::StartStep() {
  // Any other kind of locomotion gets no subscription, so its holder does not drop the prop on
  // moving.
  if (auto* wuss = dynamic_cast<WussCharacterController*>(&_character->Locomotion())) {
    wuss->Moving().Subscribe(_disposable, [this](bool moving) {
      if (moving && Prop()) Drop();
    });
  }
}

void WussPropHandler::DisableStep() {
  CharacterPropHandler::DisableStep();
  _disposable.EndActivities();
}

void WussPropHandler::OnWeaponTriggerEnter(Collider& other) {
  // A prop taken while walking would go against the rule that moving drops it, so the touch is
  // ignored.
  if (!_character->DamageHandler().HasPartOf(PartType::Legs) || _character->Locomotion().IsMoving()) return;
  CharacterPropHandler::OnWeaponTriggerEnter(other);
}

}  // namespace cast
