#include "characters/character.h"

#include "engine/content/fields.h"
#include "engine/reactive/message_bus.h"

namespace cast {

REGISTER_TYPE(Character);

uint32_t Character::_nextId = 1;

void Character::Describe(engine::Fields& fields) { FIELD(_character); }

bool Character::CanSave() const { return !Self().IsDoomed() && IsActiveAndEnabled(); }

void Character::ResetId() { _nextId = 1; }

void Character::Initialize() {
  if (std::exchange(_initialized, true)) return;
  _characterId = _nextId++;
}

void Character::DisableStep() {
  engine::Bus().Publish(world::EntityRepositoryEvent{world::EntityEventType::Destroyed, this});
}

}  // namespace cast
