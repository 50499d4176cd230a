/*
 * Spawning first looks for an idle enemy under the name learnt for the template's path, and only
 * makes a copy when none waits. The repository holds the enemies in play: both ways of spawning
 * add to it, and releasing or destroying takes out. A released enemy goes through a delayed task
 * before it reaches its stack, so for that time it is neither in play nor ready for reuse.
 */
#include "modes/survival/survival_enemy_factory.h"

#include "engine/tasks/task.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_repository.h"

namespace modes::survival {

Ref<SurvivalEnemy> SurvivalEnemyFactory::SpawnEnemy(Vec3 position, const Template& enemy) {
  // A template not yet copied has no known name, so its first spawn makes a new enemy even if idle
  // ones of that name exist.
  const auto kind = _kindOfTemplate.find(enemy.Path());
  if (kind != _kindOfTemplate.end()) {
    std::vector<Ref<SurvivalEnemy>>& stack = _enemyStack[kind->second];
    // Idle enemies may have been destroyed while they waited; their empty references go first, so
    // back() yields a live one.
    std::erase_if(stack, [](const Ref<SurvivalEnemy>& pooled) { return !pooled; });
    if (!stack.empty()) {
      const Ref<SurvivalEnemy> pooled = stack.back();
      stack.pop_back();
      pooled->Self().SetActive(true);
      pooled->Self().SetPosition({position.x, 0, position.z});
      pooled->Reinit();
      _repository.AddEnemy(*pooled);
      return pooled;
    }
  }
  return Make(position, enemy);
}

Ref<SurvivalEnemy> SurvivalEnemyFactory::Make(Vec3 position, const Template& enemy) {
  const Ref<SurvivalEnemy> made = enemy.Instantiate<SurvivalEnemy>({.Position = position, .Rotation = Quat()});
  _kindOfTemplate.insert_or_assign(enemy.Path(), made->Name());
  _resolver->InjectTree(made->Self());
  _repository.AddEnemy(*made);
  made->Init();
  // Made after Init, whose fresh signals would drop it; it serves every later life of the enemy.
  made->Health().OnDied()->Subscribe(*this, [this, made] {
    if (made) _onEnemyDied.Emit(made);
  });
  return made;
}

void SurvivalEnemyFactory::Release(SurvivalEnemy& enemy, int delayMs) {
  if (!_repository.Contains(enemy)) return;
  _repository.RemoveEnemy(enemy);
  const Ref<SurvivalEnemy> released = &enemy;
  Run([this, released, delayMs]() -> Task<> {
    if (delayMs > 0) co_await Delay(static_cast<float>(delayMs) / 1000);
    // The enemy may be destroyed during the delay.
    if (!released) co_return;
    _enemyStack[released->Name()].push_back(released);
    released->Self().SetActive(false);
  });
}

void SurvivalEnemyFactory::Destroy(SurvivalEnemy& enemy) {
  _repository.RemoveEnemy(enemy);
  enemy.Self().Destroy();
}

size_t SurvivalEnemyFactory::Pooled(const std::string& name) const {
  const auto stack = _enemyStack.find(name);
  return stack == _enemyStack.end() ? 0 : stack->second.size();
}

}  // namespace modes::survival
