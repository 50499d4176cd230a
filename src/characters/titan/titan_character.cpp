/*
 * Ties a titan's armour, hand and weapon list together. OnInit subscribes to the hand and to the
 * attachment manager; from then on a pick-up or drop updates the matching entry in _weapons, a
 * lost armour piece disables the entries that share its name, and the loss of the head group kills
 * the titan. StartStep separately begins a delayed task that may create a gun and put it in the
 * hand.
 */
#include "characters/titan/titan_character.h"

#include "characters/character_sound_controller.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "characters/titan/attachment_manager.h"
#include "characters/titan/character_attachment.h"
#include "combat/weapon.h"
#include "engine/animation/animator.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/shape.h"
#include "engine/tasks/task.h"
#include "frame/prefs/hashes.h"
#include "world/repository/factory.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(TitanCharacter);

namespace {
// The titan takes its gun once it has stood for a moment.
constexpr float kWeaponDelay = 1;
}  // namespace

// Id is matched against two names: the NameKey of a held weapon, which sets WeaponGO, and the
// AttachmentName of a lost armour piece, which clears IsEnable.
void TitanWeapon::Describe(Fields& fields) {
  REQUIRED_FIELD(Id);
  FIELD(IsEnable);
  FIELD(Particle);
  FIELD(WeaponGO);
}

void TitanCharacter::Describe(Fields& fields) {
  Character::Describe(fields);
  FIELD(_animationsSpeed);
  FIELD(_disableDrag);
  REQUIRED_FIELD(_attachmentManager);
  FIELD(_body);
  FIELD(_black);
  FIELD(_giveRangeWeapon);
  FIELD(_weaponId);
  FIELD(_weapons);
  FIELD(_jetOn);
  FIELD(_jetOff);
  // OnDeath walks both lists with one index bounded by _jetOn, so a shorter _jetOff would be read
  // past its end.
  fields.Check(_jetOff.size() >= _jetOn.size(), "a titan has a resting flame for every flying one");
  fields.Check(!_giveRangeWeapon || !_weaponId.empty(), "a titan that is handed a gun names it");
}

void TitanCharacter::Inject(Scope& scope) {
  Character::Inject(scope);
  _mainFactory = scope.Find<world::IMainFactory>();
}

void TitanCharacter::StartStep() { Run(GiveWeapon()); }

std::vector<Ref<Collider>> TitanCharacter::AllColliders() const {
  std::vector<Ref<Collider>> colliders = Character::AllColliders();
  for (const Ref<Collider>& armour : _attachmentManager->AllColliders()) {
    // Armour that the base class already listed is not added a second time.
    if (std::find(colliders.begin(), colliders.end(), armour) == colliders.end()) colliders.push_back(armour);
  }
  return colliders;
}

// The pointer leads into _weapons and holds while that list is not resized; an unknown id gives
// null.
TitanWeapon* TitanCharacter::GetWeaponById(std::string_view id) {
  for (TitanWeapon& weapon : _weapons) {
    if (weapon.Id == id) return &weapon;
  }
  return nullptr;
}

void TitanCharacter::OnInit() {
  if (_disableDrag) OnRelease().Subscribe(*this, [this] { BlockDrag(); });
  if (const Ref<engine::Animator> animator = Animator()) {
    for (const AnimatorId speed :
         {frame::AHash::WalkSpeed, frame::AHash::AttackSpeed, frame::AHash::DanceSpeed, frame::AHash::StunSpeed})
      animator->SetFloat(speed, _animationsSpeed);
  }
  // Subscribed here so that the gun handed over later by GiveWeapon is also entered in its slot.
  PropHandler().OnPickup().Subscribe(*this, [this](CustomProp& prop) { OnPickUp(prop); });
  PropHandler().OnDrop().Subscribe(*this, [this](CustomProp& prop) { OnDrop(prop); });
  _attachmentManager->Init(*this);
  _attachmentManager->OnGroupDestroyed().Subscribe(*this, [this](CharacterAttachmentGroup& group) {
    if (group.GroupName() == kHeadGroup) OnHeadGroupDestroy(group);
  });
  _attachmentManager->OnAttachmentDropped().Subscribe(*this,
                                                      [this](CharacterAttachment& piece) { CheckWeapons(piece); });
}

Task<> TitanCharacter::GiveWeapon() {
  co_await Delay(kWeaponDelay);
  // Tested after the delay, so a titan that died in that second gets no gun.
  if (!_giveRangeWeapon || !_mainFactory || Health().IsDead()) co_return;
  const Ref<Weapon> weapon = _mainFactory->Create<Weapon>(_weaponId, PropHandler().Self().Position(), Quat());
  if (!weapon) co_return;
  // Handed out again on every start, so never saved.
  weapon->ForceBlockSave = true;
  // The prop may sit below the weapon's root object, so it is searched for downwards here and the
  // weapon upwards in OnPickUp and OnDrop.
  if (const Ref<CustomProp> prop = weapon->Self().GetInChildren<CustomProp>()) PropHandler().ForcePickUp(prop);
}

void TitanCharacter::OnPickUp(CustomProp& prop) {
  const Ref<Weapon> weapon = prop.Self().GetInParents<Weapon>();
  if (!weapon) return;
  // A weapon whose key matches no entry is still held; it just goes unrecorded.
  if (TitanWeapon* slot = GetWeaponById(weapon->NameKey())) slot->WeaponGO = &prop.Self();
}

void TitanCharacter::OnDrop(CustomProp& prop) {
  const Ref<Weapon> weapon = prop.Self().GetInParents<Weapon>();
  if (!weapon) return;
  if (TitanWeapon* slot = GetWeaponById(weapon->NameKey())) slot->WeaponGO = nullptr;
}

void TitanCharacter::CheckWeapons(CharacterAttachment& piece) {
  for (TitanWeapon& weapon : _weapons) {
    // Goes through the whole list, so several entries with the same Id are all disabled.
    if (weapon.Id == piece.AttachmentName) weapon.IsEnable = false;
  }
}

// Kills without asking how much health is left, and credits the last blow the group recorded. It
// works on a copy, which leaves the group's record unchanged. It can be called again, because a
// bare group reports itself at each further 150 points.
void TitanCharacter::OnHeadGroupDestroy(CharacterAttachmentGroup& group) {
  world::DamageArgs args = group.LastArgs();
  HealthRecord().Died(args);
  Death(PartType::Body, args);
}

void TitanCharacter::OnDeath(world::DamageArgs&) {
  if (const Ref<CharacterSoundController> sounds = SoundController()) sounds->PlayBurn();
  for (const Ref<Shape>& shape : _body) {
    if (shape) shape->SetColor(_black);
  }
  for (size_t i = 0; i < _jetOn.size(); ++i) {
    if (_jetOn[i]) _jetOn[i]->Stop();
    if (_jetOff[i]) _jetOff[i]->Stop();
  }
}

}  // namespace cast
