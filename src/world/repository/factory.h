#pragma once

// Everything the player or the game puts into the sandbox is made by factory id through IMainFactory:
//
//   const Ref<Character> slim = factory.Create<Character>("slim", {2, 1, 0}, Euler(0, 90, 0));
//   if (!slim) return;  // an id that no table knows is logged, and gives none
//
// Props, units and weapons come out turned as their templates are; characters as asked.

#include <map>
#include <string>

#include "engine/content/template.h"
#include "engine/math/math.h"

namespace cast {
class Character;
class Weapon;
}  // namespace cast

namespace world {

class AbstractObject;

// The three kinds of thing the factories make, each with a table of templates by id.
enum class EntityKind { Character, Object, Weapon };

template <class T>
inline constexpr bool kIsEntityKind = false;
template <class T>
inline constexpr EntityKind kKindOf = EntityKind::Object;
template <>
inline constexpr bool kIsEntityKind<cast::Character> = true;
template <>
inline constexpr EntityKind kKindOf<cast::Character> = EntityKind::Character;
template <>
inline constexpr bool kIsEntityKind<AbstractObject> = true;
template <>
inline constexpr EntityKind kKindOf<AbstractObject> = EntityKind::Object;
template <>
inline constexpr bool kIsEntityKind<cast::Weapon> = true;
template <>
inline constexpr EntityKind kKindOf<cast::Weapon> = EntityKind::Weapon;

// The factory of one kind.
class IFactory : public engine::Interface {
 public:
  virtual EntityKind Kind() const = 0;
  // Makes the thing at the top of the scene. None, logged, when the id is not in the kind's table.
  virtual engine::Ref<engine::Object> Create(const std::string& id, engine::Vec3 position, engine::Quat rotation,
                                             bool usePrefabRotation) = 0;
};

class ICharacterFactory : public IFactory {
 public:
  // Makes a character from a template that need not be in the tables, and stamps it with `id`.
  virtual engine::Ref<cast::Character> Create(const engine::Template& characterPrefab, engine::Vec3 spawnPos,
                                              engine::Quat rotation, const std::string& id) = 0;
  using IFactory::Create;
};
class ICommonObjFactory : public IFactory {};
class IWeaponFactory : public IFactory {};

class IMainFactory : public engine::Interface {
 public:
  // Tells analytics "Sandbox:ObjCreated:" and the id, then hands over to the kind's factory. None when the id is
  // unknown or no factory makes that kind; both are logged.
  virtual engine::Ref<engine::Object> Create(EntityKind kind, const std::string& id, engine::Vec3 position,
                                             engine::Quat rotation) = 0;

  // T is cast::Character, world::AbstractObject or cast::Weapon; include its header where this is called.
  template <class T>
  requires kIsEntityKind<T> engine::Ref<T> Create(const std::string& id, engine::Vec3 position = {},
                                                  engine::Quat rotation = {}) {
    return Create(kKindOf<T>, id, position, rotation).template As<T>();
  }
};

// The tables from factory id to template, filled from the factory data when the scope initialises.
class IResourcesHolder : public engine::Interface {
 public:
  using Table = std::map<std::string, engine::Template, std::less<>>;
  virtual const Table& Weapons() const = 0;
  virtual const Table& Characters() const = 0;
  virtual const Table& AbstractObjects() const = 0;
  const Table& Of(EntityKind kind) const {
    return kind == EntityKind::Character ? Characters() : kind == EntityKind::Weapon ? Weapons() : AbstractObjects();
  }
};

}  // namespace world
