/*
 * Routes one hit record to one of six strategy slots and settles what the loss of limbs means
 * afterwards. SetUp comes first: it binds the character, copies the severable limbs and builds the
 * strategies that GetDamage later picks through GetHandler. Strategies shrink the shared limb list
 * themselves, and the dispatcher learns of it by comparing the list's size before and after. The
 * provider at the end is a thin forwarder that sends hits and stuns on an extra volume to the same
 * character.
 */
#include "characters/damage/character_damage_handler.h"

#include <stdexcept>

#include "characters/character.h"
#include "characters/character_sound_controller.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_part.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "combat/weapons/range_weapon.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "frame/prefs/hashes.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::HitType;

REGISTER_TYPE(CharacterDamageHandler);
REGISTER_TYPE(CharacterDamageProvider);

CharacterDamageHandler::CharacterDamageHandler() = default;
CharacterDamageHandler::~CharacterDamageHandler() = default;

void CharacterDamageHandler::Describe(Fields& fields) {
  // In the order of the kinds of hit: ray cast, explosion, hit object, elemental, laser, melee.
  fields("_hitScanData", _data[0]);
  // The slot number is the bit position of the kind in HitType, so this slot 1 answers for the
  // value 2. Reordering these lines or the enum sends hits to the wrong strategy.
  fields("_explosionData", _data[1]);
  fields("_hitObjectDamageData", _data[2]);
  fields("_characterElementalData", _data[3]);
  fields("_laserElementalData", _data[4]);
  fields("_meleeData", _data[5]);
  fields.Check(_data[0] != nullptr, "a character needs a strategy for bullets (\"_hitScanData\")");
}

// Works on its own copy of the limb list, so severing never changes the caller's vector. A kind
// without an asset leaves its slot null.
void CharacterDamageHandler::SetUp(Character& character, const std::vector<Ref<CharacterPart>>& disconnectableParts) {
  _character = &character;
  _disconnectableParts = disconnectableParts;
  for (int kind = 0; kind < kKinds; ++kind) {
    if (_data[kind]) _handlers[kind] = _data[kind]->Create(character);
  }
}

// Compares the whole value with one bit at a time: 4 equals 1 << 2 and gives slot 2, while 0 or a
// combination such as 3 matches nothing and throws.
ICharDamageHandler* CharacterDamageHandler::GetHandler(HitType argsHitType) const {
  const int bits = static_cast<int>(argsHitType);
  for (int kind = 0; kind < kKinds; ++kind) {
    if (bits == 1 << kind) return _handlers[kind].get();
  }
  throw std::out_of_range(fmt::format("argsHitType: {} is not a single kind of hit", bits));
}

// Looks at the list and not at the parts' Disconnected flag, so a severed limb still counts until
// it is taken off.
bool CharacterDamageHandler::HasPartOf(world::PartType type) const {
  return std::ranges::any_of(_disconnectableParts,
                             [type](const Ref<CharacterPart>& part) { return part && part->PartType() == type; });
}

// Empty references go too. It must not be called while a loop is walking the list, since erasing
// invalidates the iterators.
void CharacterDamageHandler::ForgetSevered() {
  std::erase_if(_disconnectableParts, [](const Ref<CharacterPart>& part) { return !part || part->Disconnected; });
}

void CharacterDamageHandler::GetDamage(DamageArgs& args, CharacterPart& characterPart) {
  Object* sender = args.Sender.Get();
  // The sender may be recorded as the character component or as the object it sits on, so both are
  // compared. A hit with no sender passes all the filters below.
  if (sender && (sender == _character.Get() || sender == &_character->Self())) return;
  // A character is never hurt by the gun in its own hand, whichever of the gun's objects sent the shot.
  if (const Ref<CustomProp> prop = _character->PropHandler().Prop(); prop && sender) {
    if (sender == prop.Get() || sender == &prop->Self() || sender == prop->RangeWeapon.Get()) return;
  }
  // Nor by a gun built into its own body, as a monster's head launcher is; a charge stuck on it still hurts.
  if (const auto* mounted = dynamic_cast<const RangeWeapon*>(sender);
      mounted && mounted->Self().IsUnder(_character->Self())) {
    return;
  }
  // Looked up after the filters, so a dropped hit never reaches the throw for a combined kind.
  ICharDamageHandler* handler = GetHandler(args.HitType);
  // Taken before the strategy runs, because the strategy may shorten the list. Going from 4 limbs
  // to 3 or from 4 to 0 both play the sever sound once.
  const size_t before = _disconnectableParts.size();
  if (handler) handler->GetDamage(characterPart, args);
  // Checked after each hit that got past the filters, even when the slot was empty, and after the
  // strategy, so it sees the limbs this hit took.
  if (_character->CharacterType == CharacterType::Wuss) {
    if (!HasPartOf(world::PartType::Legs)) {
      if (const Ref<Animator> animator = _character->Animator()) animator->SetBool(frame::AHash::Crawl, true);
      _character->RagdollRig().GetUpFromBack().clear();
      _character->RagdollRig().GetUpFromFront().clear();
    }
    if (_disconnectableParts.empty()) _character->Health().Died(args);
  }
  if (_disconnectableParts.size() < before) {
    if (const Ref<CharacterSoundController> sounds = _character->SoundController()) sounds->PlayOnDisconnect();
  }
}

// The rigidbody and collider are optional and tested before use below; the character and the part
// are required and dereferenced without a test.
void CharacterDamageProvider::Describe(Fields& fields) {
  REQUIRED_FIELD(_character);
  FIELD(_rigidbody);
  FIELD(_collider);
  REQUIRED_FIELD(_characterPart);
  FIELD(_hitScanBlocking);
}

void CharacterDamageProvider::GetDamage(DamageArgs& args) { _character->GetDamage(*_characterPart, args); }

bool CharacterDamageProvider::IsStunned() const { return _character->Locomotion().IsStunned(); }

void CharacterDamageProvider::Stun(float power, world::StunType type) { _character->Locomotion().Stun(power, type); }

uint32_t CharacterDamageProvider::CharacterId() const { return _character->CharacterId(); }

// Leaves the collider on, so the volume can still be struck while physics no longer moves it.
void CharacterDamageProvider::DisablePhysic() {
  if (_rigidbody) _rigidbody->SetKinematic(true);
}

void CharacterDamageProvider::DisableAll() {
  DisablePhysic();
  if (_collider) _collider->SetEnabled(false);
}

// Undoes DisablePhysic as well as DisableAll, since it restores both settings whichever of them
// was changed.
void CharacterDamageProvider::EnableAll() {
  if (_rigidbody) _rigidbody->SetKinematic(false);
  if (_collider) _collider->SetEnabled(true);
}

}  // namespace cast
