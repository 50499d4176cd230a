#include "combat/weapon.h"

#include "engine/content/fields.h"
#include "engine/reactive/message_bus.h"
#include "world/drag/abstract_draggable.h"

namespace cast {

void Weapon::Describe(engine::Fields& fields) { fields("drag", _drag); }

bool Weapon::CanSave() const {
  return !Self().IsDoomed() && IsActiveAndEnabled() && !(_drag && _drag->IsBlocked()) && !ForceBlockSave;
}

void Weapon::DestroyStep() {
  engine::Bus().Publish(world::EntityRepositoryEvent{world::EntityEventType::Destroyed, this});
}

}  // namespace cast
