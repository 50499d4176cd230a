/*
 * Keeps the lists of enemies and circle bodies in step: an enemy enters and leaves both together,
 * while the hero is a body only.
 */
#include "modes/survival/survival_repository.h"

#include <algorithm>

#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_services.h"

namespace modes::survival {

void SurvivalRepository::Start() {
  _player = _playerSpawnService.Player();
  if (!_player) return;
  // Inserted at the front, not appended, so the hero is first even if enemies were added earlier.
  _collisionBodies.insert(_collisionBodies.begin(), Ref<IVervletCollisionBody>(_player.Get()));
  _player->SetRepository(*this);
}

void SurvivalRepository::AddEnemy(SurvivalEnemy& enemy) {
  _enemies.emplace_back(&enemy);
  _collisionBodies.emplace_back(&enemy);
}

void SurvivalRepository::RemoveEnemy(SurvivalEnemy& enemy) {
  std::erase(_enemies, Ref<SurvivalEnemy>(&enemy));
  std::erase(_collisionBodies, Ref<IVervletCollisionBody>(&enemy));
}

// Compares identity only, so a pooled enemy that left and came back counts as contained; Life
// tells the two apart.
bool SurvivalRepository::Contains(const SurvivalEnemy& enemy) const {
  return std::any_of(_enemies.begin(), _enemies.end(),
                     [&](const Ref<SurvivalEnemy>& living) { return living.Get() == &enemy; });
}

}  // namespace modes::survival
