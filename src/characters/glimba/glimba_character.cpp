/*
 * Ties the body to its detachable head. KillEnemy runs a flight as DisconnectFly, KillTarget, then
 * ReconnectHead, and puppet calls are dropped for as long as the head reports itself disconnected.
 * Death travels both ways: from the head through the subscription made in StartStep, and to the
 * head through OnDeath.
 */
#include "characters/glimba/glimba_character.h"

#include "characters/glimba/flying_glimba_head.h"
#include "characters/monster/ranged_attacks.h"
#include "characters/parts/character_part.h"
#include "engine/content/fields.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(GlimbaCharacter);

void GlimbaCharacter::Describe(Fields& fields) {
  Character::Describe(fields);
  REQUIRED_FIELD(_womanHead);
  FIELD(_headOffset);
  REQUIRED_FIELD(_pelvis);
  // Any farther and the returning head could never come close enough to the pelvis to join it.
  fields.Check(Length(_headOffset) < FlyingGlimbaHead::kHomeDistance, "the head must sit within 1 of the pelvis");
}

void GlimbaCharacter::StartStep() {
  Character::StartStep();
  if (const auto* died = _womanHead->HeadHealth().OnDied()) {
    died->Subscribe(_headDeath, [this](const world::DamageArgs& record) {
      // The signal hands out a const record, while Death takes one it may change, so it gets a
      // copy.
      world::DamageArgs args = record;
      Death(world::PartType::Head, args);
    });
  }
}

Task<> GlimbaCharacter::KillEnemy(BTreeTarget target) {
  const Ref<FlyingGlimbaHead> head = _womanHead;
  const Ref<GlimbaCharacter> self = this;
  head->DisconnectFly();
  co_await head->KillTarget(target);
  // Either may have gone during the flight, and then there is nothing left to join.
  if (self && head) self->ReconnectHead();
}

void GlimbaCharacter::DisconnectHead() { _womanHead->DisconnectFly(); }

void GlimbaCharacter::ReconnectHead() {
  // The head is placed before ReconnectFly joins it. Without a Body part it joins from wherever it
  // hovers.
  for (const Ref<CharacterPart>& part : Parts()) {
    if (!part || part->PartType() != world::PartType::Body) continue;
    _womanHead->Self().SetPosition(part->Self().Position() + kUp);
    break;
  }
  _womanHead->ReconnectFly();
}

GlimboFlashAttack* GlimbaCharacter::GetFlashAttack() const {
  const auto* mind = dynamic_cast<const MonsterCharacterController*>(&Locomotion());
  if (!mind) return nullptr;
  for (const auto& attack : mind->Attacks()) {
    if (auto* flash = dynamic_cast<GlimboFlashAttack*>(attack.get())) return flash;
  }
  return nullptr;
}

// The offset turns with the pelvis: on a body lying on its side, the default 0.7 up points
// sideways.
Vec3 GlimbaCharacter::HeadOffset() const { return _pelvis->Rotation() * _headOffset; }

Vec3 GlimbaCharacter::HeadPosition() const { return _pelvis->Position() + HeadOffset(); }

bool GlimbaCharacter::DisconnectedHead() const { return _womanHead->Disconnected(); }

void GlimbaCharacter::SetPuppetState(RagdollState state) {
  if (!DisconnectedHead()) Character::SetPuppetState(state);
}

void GlimbaCharacter::SetPuppetWeight(float pin, float muscle, bool smooth, float lerpDuration) {
  if (!DisconnectedHead()) Character::SetPuppetWeight(pin, muscle, smooth, lerpDuration);
}

// The head's death comes back here through its signal, and ends at once: a character dies only once.
void GlimbaCharacter::OnDeath(world::DamageArgs& args) { _womanHead->HeadHealth().Died(args); }

}  // namespace cast
