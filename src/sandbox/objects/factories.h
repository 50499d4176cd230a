#pragma once

// The factories that make sandbox things by id: one for each kind, and the main one that every caller goes through.

#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "world/repository/factory.h"
#include "world/repository/sandbox_repository.h"

namespace frame {
class Analytics;
class IFactoryData;
class IFalloutObserveService;
class ISettingsManager;
}  // namespace frame

namespace sandbox {

using namespace engine;

class ResourcesHolder final : public Service, public world::IResourcesHolder {
 public:
  explicit ResourcesHolder(const frame::IFactoryData& factoryData) : _factoryData(factoryData) {}

  void Initialize() override;
  const Table& Weapons() const override { return _weapons; }
  const Table& Characters() const override { return _characters; }
  const Table& AbstractObjects() const override { return _abstractObjects; }

 private:
  const frame::IFactoryData& _factoryData;
  Table _weapons;
  Table _characters;
  Table _abstractObjects;
};

// What the three kinds' factories share: the table lookup, the fall-out watch and the repository.
class KindFactory : public Service {
 public:
  KindFactory(world::EntityKind kind, world::IResourcesHolder& resourcesHolder,
              frame::IFalloutObserveService& observeService, world::ISandboxRepository& repository)
      : _kind(kind), _resourcesHolder(resourcesHolder), _observeService(observeService), _repository(repository) {}

  void Inject(Scope& scope) override { _scope = &scope; }
  void Dispose() override { EndActivities(); }

 protected:
  // The template of the id, or null, logged, when the table lacks it.
  const Template* Find(const std::string& id) const;
  // Destroys each watched object that falls out of the world and that `ours` accepts.
  void WatchFallout();
  virtual bool IsOurs(Object& fallen) = 0;
  void InjectTree(SceneObject& root) { _scope->InjectTree(root); }

  world::EntityKind _kind;
  Ref<Scope> _scope;
  world::IResourcesHolder& _resourcesHolder;
  frame::IFalloutObserveService& _observeService;
  world::ISandboxRepository& _repository;
};

class CharacterFactory final : public KindFactory, public world::ICharacterFactory {
 public:
  // Numbers the characters of this scope from 1.
  CharacterFactory(world::IResourcesHolder& resourcesHolder, frame::IFalloutObserveService& observeService,
                   world::ISandboxRepository& repository, const frame::ISettingsManager& settingsManager);

  void Initialize() override;
  world::EntityKind Kind() const override { return world::EntityKind::Character; }
  Ref<Object> Create(const std::string& id, Vec3 position, Quat rotation, bool usePrefabRotation) override;
  Ref<cast::Character> Create(const Template& characterPrefab, Vec3 spawnPos, Quat rotation,
                              const std::string& id) override;

 private:
  bool IsOurs(Object& fallen) override;

  const frame::ISettingsManager& _settingsManager;
  // The scene's characters are numbered from 1, in the order they are made.
  uint32_t _nextCharacterId = 1;
  bool _isEnablePaint = false;
};

class WeaponFactory final : public KindFactory, public world::IWeaponFactory {
 public:
  WeaponFactory(world::IResourcesHolder& resourcesHolder, frame::IFalloutObserveService& observeService,
                world::ISandboxRepository& repository, const frame::ISettingsManager& settingsManager)
      : KindFactory(world::EntityKind::Weapon, resourcesHolder, observeService, repository),
        _settingsManager(settingsManager) {}

  void Initialize() override;
  world::EntityKind Kind() const override { return world::EntityKind::Weapon; }
  // Always turned as its template is.
  Ref<Object> Create(const std::string& id, Vec3 position, Quat rotation, bool usePrefabRotation) override;

 private:
  bool IsOurs(Object& fallen) override;

  const frame::ISettingsManager& _settingsManager;
  bool _isEnablePaint = false;
};

class CommonObjFactory final : public KindFactory, public world::ICommonObjFactory {
 public:
  CommonObjFactory(world::IResourcesHolder& resourcesHolder, frame::IFalloutObserveService& observeService,
                   world::ISandboxRepository& repository)
      : KindFactory(world::EntityKind::Object, resourcesHolder, observeService, repository) {}

  void Start() override { WatchFallout(); }
  world::EntityKind Kind() const override { return world::EntityKind::Object; }
  // Always turned as its template is.
  Ref<Object> Create(const std::string& id, Vec3 position, Quat rotation, bool usePrefabRotation) override;
  const std::vector<Ref<world::AbstractObject>>& CreatedObjects() const { return _createdObjects; }

 private:
  bool IsOurs(Object& fallen) override;

  std::vector<Ref<world::AbstractObject>> _createdObjects;
};

class MainFactory final : public Service, public world::IMainFactory {
 public:
  // Each kind's factory is registered under world::IFactory.
  void Initialize() override;
  Ref<Object> Create(world::EntityKind kind, const std::string& id, Vec3 position, Quat rotation) override;
  using world::IMainFactory::Create;
  void Inject(Scope& scope) override;

 private:
  Ref<Scope> _scope;
  Ref<frame::Analytics> _analytics;
  std::map<world::EntityKind, Ref<world::IFactory>> _registeredFactories;
};

}  // namespace sandbox
