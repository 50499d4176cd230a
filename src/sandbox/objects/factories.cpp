/*
 * Turns ids into live characters, weapons and props. ResourcesHolder fills one template table per
 * kind, and each kind's factory looks its id up there, instantiates the template, injects it, has
 * it watched for falling out of the world and adds it to the repository. MainFactory picks the
 * factory by kind and passes the request on. Injection must come first, since both InjectTree and
 * MainFactory::Initialize use the stored scope, and the tables must be filled before the first
 * Create.
 */
#include "sandbox/objects/factories.h"

#include <algorithm>

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "frame/data/catalogue_data.h"
#include "frame/services/analytics.h"
#include "frame/services/progression.h"
#include "frame/settings/game_setting.h"
#include "world/drag/abstract_draggable.h"
#include "world/objects/abstract_object.h"

namespace sandbox {

// emplace keeps the entry already there, so when an id is listed twice within a kind the first one
// wins.
void ResourcesHolder::Initialize() {
  for (const frame::FactoryInfo& info : _factoryData.Characters()) _characters.emplace(info.Id, info.Object);
  for (const frame::FactoryInfo& info : _factoryData.Weapons()) _weapons.emplace(info.Id, info.Object);
  for (const frame::FactoryInfo& info : _factoryData.Objects()) _abstractObjects.emplace(info.Id, info.Object);
}

// The pointer leads into the holder's own table, so it is good only while that entry stays there.
// Callers test it for null and return an empty reference.
const Template* KindFactory::Find(const std::string& id) const {
  const world::IResourcesHolder::Table& table = _resourcesHolder.Of(_kind);
  if (const auto found = table.find(id); found != table.end()) return &found->second;
  LogWarning("no factory id \"{}\" among the {}", id,
             _kind == world::EntityKind::Character ? "characters"
             : _kind == world::EntityKind::Weapon  ? "weapons"
                                                   : "objects");
  return nullptr;
}

// The observe service also reports things that other factories registered, so IsOurs picks out
// this factory's own before anything is destroyed.
void KindFactory::WatchFallout() {
  _observeService.OnRelease().Subscribe(*this, [this](const frame::ObservingObj& fallen) {
    if (fallen.Obj && IsOurs(*fallen.Obj)) fallen.Obj.As<Component>()->Self().Destroy();
  });
}

CharacterFactory::CharacterFactory(world::IResourcesHolder& resourcesHolder,
                                   frame::IFalloutObserveService& observeService, world::ISandboxRepository& repository,
                                   const frame::ISettingsManager& settingsManager)
    : KindFactory(world::EntityKind::Character, resourcesHolder, observeService, repository),
      _settingsManager(settingsManager) {}

void CharacterFactory::Initialize() {
  WatchFallout();
  // Read once, here; a setting changed later does not alter what this factory makes.
  _isEnablePaint = frame::PaintAllowed(_settingsManager);
}

Ref<Object> CharacterFactory::Create(const std::string& id, Vec3 position, Quat rotation, bool usePrefabRotation) {
  const Template* prefab = Find(id);
  if (!prefab) return {};
  // The caller's rotation is dropped in this case and Quat() stands in for it.
  if (usePrefabRotation) return Create(*prefab, position, Quat(), id);
  return Create(*prefab, position, rotation, id);
}

// The name key and the injected services are in place before AddObject, which lets others see the
// character. The number comes after it, so whoever reacts to the adding cannot count on the number
// yet.
Ref<cast::Character> CharacterFactory::Create(const Template& characterPrefab, Vec3 spawnPos, Quat rotation,
                                              const std::string& id) {
  const Ref<cast::Character> character =
      characterPrefab.Instantiate<cast::Character>({.Position = spawnPos, .Rotation = rotation});
  character->SetNameKey(id);
  InjectTree(character->Self());
  // The body is what is watched for falling, while the character is what gets reported and
  // destroyed.
  _observeService.ObserveObj(&character->Body(), character);
  _repository.AddObject(character);
  // The first three characters get 1, 2 and 3. An unknown id returns before this point and uses up
  // no number.
  character->Initialize(_nextCharacterId++);
  if (_isEnablePaint) character->EnablePaint();
  return character;
}

bool CharacterFactory::IsOurs(Object& fallen) { return dynamic_cast<cast::Character*>(&fallen) != nullptr; }

void WeaponFactory::Initialize() {
  WatchFallout();
  _isEnablePaint = frame::PaintAllowed(_settingsManager);
}

// Rotation and the prefab flag are unnamed because they are not used; only the position reaches
// the template.
Ref<Object> WeaponFactory::Create(const std::string& id, Vec3 position, Quat, bool) {
  const Template* prefab = Find(id);
  if (!prefab) return {};
  const Ref<cast::Weapon> weapon = prefab->Instantiate<cast::Weapon>({.Position = position});
  weapon->SetNameKey(id);
  _observeService.ObserveObj(&weapon->Self(), weapon);
  InjectTree(weapon->Self());
  _repository.AddObject(weapon);
  // Paint needs both the setting and the weapon's own consent, unlike a character, for which the
  // setting is enough.
  if (_isEnablePaint && weapon->IsPaintable()) weapon->EnablePaint();
  return weapon;
}

bool WeaponFactory::IsOurs(Object& fallen) { return dynamic_cast<cast::Weapon*>(&fallen) != nullptr; }

Ref<Object> CommonObjFactory::Create(const std::string& id, Vec3 position, Quat, bool) {
  const Template* prefab = Find(id);
  if (!prefab) return {};
  const Ref<world::AbstractObject> object = prefab->Instantiate<world::AbstractObject>({.Position = position});
  object->SetNameKey(id);
  InjectTree(object->Self());
  // IsOurs searches this list, so an object left out of it would not be destroyed when it falls.
  _createdObjects.push_back(object);
  _observeService.ObserveObj(&object->Self(), object);
  _repository.AddObject(object);
  return object;
}

// More than a test: it matches by identity, not by type, and takes the object off the list. Asked
// twice about the same object, it answers true and then false, so call it only when the object is
// about to be destroyed.
bool CommonObjFactory::IsOurs(Object& fallen) {
  const auto found = std::ranges::find_if(_createdObjects, [&](const auto& made) { return made == &fallen; });
  if (found == _createdObjects.end()) return false;
  _createdObjects.erase(found);
  return true;
}

void MainFactory::Inject(Scope& scope) {
  _scope = &scope;
  // May come back empty; Create tests it and then makes things without reporting them.
  _analytics = scope.Find<frame::Analytics>();
}

void MainFactory::Initialize() {
  for (const Ref<world::IFactory>& factory : _scope->All<world::IFactory>()) {
    // emplace refuses a kind that is already present, so a second factory for EntityKind::Object,
    // say, stops the start-up with an exception instead of being ignored.
    if (!_registeredFactories.emplace(factory->Kind(), factory).second) {
      throw std::logic_error("two factories make the same kind of thing");
    }
  }
}

Ref<Object> MainFactory::Create(world::EntityKind kind, const std::string& id, Vec3 position, Quat rotation) {
  // Sent before the factory is looked up, so requests that end up making nothing are reported too.
  if (_analytics) _analytics->DesignEvent("Sandbox:ObjCreated:" + id);
  const auto found = _registeredFactories.find(kind);
  if (found == _registeredFactories.end() || !found->second) {
    LogWarning("nothing makes \"{}\": no factory of its kind", id);
    return {};
  }
  return found->second->Create(id, position, rotation, false);
}

}  // namespace sandbox
