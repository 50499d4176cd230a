#pragma once

#include "engine/container/scope.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {

using namespace engine;

// Stores what the factories add and drops what announces its end. It hears the bus from its start phase, so a
// Destroyed published before then is not seen.
class SandboxRepository final : public Service, public world::ISandboxRepository {
 public:
  const Collection<Ref<cast::Character>>& Characters() const override { return _characters; }
  const Collection<Ref<world::AbstractObject>>& AbstractObjects() const override { return _abstractObjs; }
  const Collection<Ref<cast::Weapon>>& Weapons() const override { return _weapons; }
  void AddObject(Ref<world::IRepositoryEntity> entity) override;

  void Start() override;
  void Dispose() override;

 private:
  void Drop(const Ref<world::IRepositoryEntity>& entity);

  Collection<Ref<cast::Character>> _characters;
  Collection<Ref<world::AbstractObject>> _abstractObjs;
  Collection<Ref<cast::Weapon>> _weapons;
};

}  // namespace sandbox
