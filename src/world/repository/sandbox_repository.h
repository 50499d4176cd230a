#pragma once

// The registry of what stands in the sandbox: its characters, its objects (props and enemy units) and its weapons.
// The factories add each thing they make; each thing announces its own end with EntityRepositoryEvent, on which the
// repository drops it.

#include "engine/reactive/collection.h"
#include "world/messages/bus_messages.h"

namespace cast {
class Character;
class Weapon;
}  // namespace cast

namespace world {

class AbstractObject;

// Whether an entity goes into a save; the save writer skips those that answer false.
class ISaveableEntity : public engine::Interface {
 public:
  virtual bool CanSave() const = 0;
};

class ISandboxRepository : public engine::Interface {
 public:
  // In the order they were added.
  virtual const engine::Collection<engine::Ref<cast::Character>>& Characters() const = 0;
  virtual const engine::Collection<engine::Ref<AbstractObject>>& AbstractObjects() const = 0;
  virtual const engine::Collection<engine::Ref<cast::Weapon>>& Weapons() const = 0;
  // Stores a character, an object or a weapon in its collection, and publishes Added for anything, stored or not.
  virtual void AddObject(engine::Ref<IRepositoryEntity> entity) = 0;
};

}  // namespace world
