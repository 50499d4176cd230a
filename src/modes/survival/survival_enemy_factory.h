#pragma once

// Makes the arena's enemies and keeps a pool of each kind. An enemy is made once, injected from the scene's scope
// and watched for its death for all its lives; a released one leaves the living at once and waits, switched off, in
// the stack of its kind's name until it is handed out again.
//
//   const Ref<SurvivalEnemy> enemy = factory.SpawnEnemy(place, row.Prefab);
//   factory.Release(*enemy, 1000);  // a killed one keeps its place for a second

#include <map>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"

namespace modes::survival {

using namespace engine;

class ISurvivalRepository;
class SurvivalEnemy;

class ISurvivalEnemyFactory : public Interface {
 public:
  // A living enemy of the template's kind at the position, on the ground.
  virtual Ref<SurvivalEnemy> SpawnEnemy(Vec3 position, const Template& enemy) = 0;
  // Out of play at once, back in its pool after `delayMs`. An enemy already out of play is left alone, so none
  // enters its pool twice.
  virtual void Release(SurvivalEnemy& enemy, int delayMs) = 0;
  virtual void Destroy(SurvivalEnemy& enemy) = 0;
  // The enemies whose health reported death.
  virtual const Signal<Ref<SurvivalEnemy>>& OnEnemyDied() const = 0;
};

class SurvivalEnemyFactory final : public Service, public ISurvivalEnemyFactory {
 public:
  explicit SurvivalEnemyFactory(ISurvivalRepository& repository) : _repository(repository) {}

  void Inject(Scope& scope) override { _resolver = &scope; }
  Ref<SurvivalEnemy> SpawnEnemy(Vec3 position, const Template& enemy) override;
  void Release(SurvivalEnemy& enemy, int delayMs) override;
  void Destroy(SurvivalEnemy& enemy) override;
  const Signal<Ref<SurvivalEnemy>>& OnEnemyDied() const override { return _onEnemyDied; }

  // Idle enemies of a kind, for checks.
  size_t Pooled(const std::string& name) const;

 private:
  Ref<SurvivalEnemy> Make(Vec3 position, const Template& enemy);

  ISurvivalRepository& _repository;
  Ref<Scope> _resolver;
  std::map<std::string, std::vector<Ref<SurvivalEnemy>>, std::less<>> _enemyStack;
  // The kind each template makes, learnt at its first copy, so a pooled one is found without reading the template.
  std::map<std::string, std::string, std::less<>> _kindOfTemplate;
  Signal<Ref<SurvivalEnemy>> _onEnemyDied;
};

}  // namespace modes::survival
