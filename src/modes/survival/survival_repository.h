#pragma once

// What stands in the arena: the living enemies in the order they came, the circle bodies of the separation step
// (the hero first), and the transforms of the live shots. The enemy factory adds and removes enemies; the crowd's
// services walk the lists once a frame, between the moments anything changes them.

#include <vector>

#include "engine/container/scope.h"

namespace modes::survival {

using namespace engine;

class ISurvivalPlayerSpawnService;
class IVervletCollisionBody;
class SurvivalEnemy;
class SurvivalPlayerScope;

class ISurvivalRepository : public Interface {
 public:
  virtual const std::vector<Ref<SurvivalEnemy>>& Enemies() const = 0;
  virtual const std::vector<Ref<IVervletCollisionBody>>& CollisionBodies() const = 0;
  virtual Ref<SurvivalPlayerScope> Player() const = 0;
  virtual std::vector<Ref<SceneObject>>& OtherObjects() = 0;
  virtual void AddEnemy(SurvivalEnemy& enemy) = 0;
  virtual void RemoveEnemy(SurvivalEnemy& enemy) = 0;
  virtual bool Contains(const SurvivalEnemy& enemy) const = 0;
};

class SurvivalRepository final : public Service, public ISurvivalRepository {
 public:
  explicit SurvivalRepository(ISurvivalPlayerSpawnService& playerSpawnService)
      : _playerSpawnService(playerSpawnService) {}

  // Takes the spawned hero as the first circle body and hands itself to it.
  void Start() override;

  const std::vector<Ref<SurvivalEnemy>>& Enemies() const override { return _enemies; }
  const std::vector<Ref<IVervletCollisionBody>>& CollisionBodies() const override { return _collisionBodies; }
  Ref<SurvivalPlayerScope> Player() const override { return _player; }
  std::vector<Ref<SceneObject>>& OtherObjects() override { return _otherObjects; }
  void AddEnemy(SurvivalEnemy& enemy) override;
  void RemoveEnemy(SurvivalEnemy& enemy) override;
  bool Contains(const SurvivalEnemy& enemy) const override;

 private:
  ISurvivalPlayerSpawnService& _playerSpawnService;
  std::vector<Ref<SurvivalEnemy>> _enemies;
  std::vector<Ref<IVervletCollisionBody>> _collisionBodies;
  std::vector<Ref<SceneObject>> _otherObjects;
  Ref<SurvivalPlayerScope> _player;
};

}  // namespace modes::survival
