#pragma once

// What the cast, the sandbox and the services say to one another on the bus. They live down here so that every
// floor above may publish and hear them; the types they carry that belong higher up are held by handle.

#include "engine/core/object.h"
#include "world/damage/damage_args.h"

namespace engine {
class SceneObject;
}

namespace cast {
class C4Weapon;
}

namespace world {

// The body part a hit counts for.
enum class PartType { Head = 0, Body = 1, Legs = 2, Arms = 3, Foot = 4 };

// Published once when a character dies. The record is a copy, so a dealer may reuse its own afterwards.
struct OnCharacterDiedMessage {
  OnCharacterDiedMessage(engine::Ref<engine::SceneObject> character, const DamageArgs& args, world::PartType partType)
      : Character(character), Args(args), PartType(partType) {}

  // The root object of the character that died.
  engine::Ref<engine::SceneObject> Character;
  DamageArgs Args;
  world::PartType PartType;
};

// A placed charge asks for the detonator keypad.
struct MessageC4Menu {
  engine::Ref<cast::C4Weapon> C4Weapon;
};

// What the sandbox's repository lists: a character, a weapon or an object, with the factory id it was made by.
class IRepositoryEntity : public engine::Interface {
 public:
  virtual const std::string& NameKey() const = 0;
};

enum class EntityEventType { Added = 0, Destroyed = 1 };

// An entity joined the sandbox, or left it.
struct EntityRepositoryEvent {
  EntityEventType Type = EntityEventType::Added;
  engine::Ref<IRepositoryEntity> Entity;
};

enum class DragType { Begin = 0, End = 1 };
enum class DragItemType { Weapon = 0, Item = 1, Aiming = 2, PutInHand = 3, DoubleClick = 4 };

// An interaction that may call for a first-use tip.
struct TipEvent {
  TipEvent() = default;
  // Leaves Draggable empty.
  TipEvent(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second, bool firstDrag,
           DragType type, DragItemType itemType, int pointerId)
      : TipFirstTransform(first),
        TipSecondTransform(second),
        FirstDrag(firstDrag),
        Type(type),
        ItemType(itemType),
        PointerId(pointerId) {}

  // The object being dragged, when there is one.
  engine::Ref<engine::SceneObject> Draggable;
  engine::Ref<engine::SceneObject> TipFirstTransform;
  engine::Ref<engine::SceneObject> TipSecondTransform;
  bool FirstDrag = false;
  DragType Type = DragType::Begin;
  DragItemType ItemType = DragItemType::Weapon;
  int PointerId = 0;
};

}  // namespace world
