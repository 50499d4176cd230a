/*
 * Keeps the scene's characters, props and weapons in three collections that follow the message
 * bus. AddObject stores an entity and announces it, and a Destroyed event, heard once Start has
 * subscribed, takes it out again.
 */
#include "sandbox/objects/sandbox_repository.h"

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/reactive/message_bus.h"
#include "world/objects/abstract_object.h"

namespace sandbox {

using world::EntityEventType;
using world::EntityRepositoryEvent;

// The casts run in order and the first match decides the collection. An entity that matches none
// is not stored, yet it is still announced.
void SandboxRepository::AddObject(Ref<world::IRepositoryEntity> entity) {
  if (const auto object = entity.As<world::AbstractObject>()) {
    _abstractObjs.Add(object);
  } else if (const auto character = entity.As<cast::Character>()) {
    _characters.Add(character);
  } else if (const auto weapon = entity.As<cast::Weapon>()) {
    _weapons.Add(weapon);
  }
  // Published after the storing, so a listener that looks in the collections finds the entity
  // there.
  Bus().Publish(EntityRepositoryEvent{EntityEventType::Added, entity});
}

void SandboxRepository::Start() {
  Bus().Subscribe<EntityRepositoryEvent>(*this, [this](const EntityRepositoryEvent& event) {
    // The Added events published by AddObject arrive here as well, and the type test passes over
    // them.
    if (event.Type == EntityEventType::Destroyed && event.Entity) Drop(event.Entity);
  });
}

// Publishes nothing, since the event that led here has already announced the end.
void SandboxRepository::Drop(const Ref<world::IRepositoryEntity>& entity) {
  if (const auto character = entity.As<cast::Character>()) {
    _characters.Remove(character);
  } else if (const auto object = entity.As<world::AbstractObject>()) {
    _abstractObjs.Remove(object);
  } else if (const auto weapon = entity.As<cast::Weapon>()) {
    _weapons.Remove(weapon);
  }
}

// Empties the collections directly; no Destroyed event goes out for what they held.
void SandboxRepository::Dispose() {
  EndActivities();
  _characters.Clear();
  _abstractObjs.Clear();
  _weapons.Clear();
}

}  // namespace sandbox
