/*
 * Keeps the ground under the hero by moving a single tile. Start takes the tile's width and depth
 * from the level's borders and begins a watch, which at intervals compares the hero with the
 * borders as shifted by all moves so far. Check then changes the total and the tile by the same
 * amount, so the two must stay in step.
 */
#include "modes/survival/survival_endless.h"

#include "engine/content/fields.h"
#include "engine/tasks/task.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_services.h"

namespace modes::survival {

REGISTER_TYPE(EndlessTeleportEnviroment);

// With edges -20 and 20, a step of 40 and nothing moved yet, a hero at 25 gives -40. Check
// subtracts it, so the total becomes 40 and the edges then span 20 to 60.
float TileShift(float hero, Vec2 edges, float moved, float step) {
  float shift = 0;
  if (hero < edges.x + moved) shift = step;
  if (hero > edges.y + moved) shift = -step;
  return shift;
}

void SurvivalEndlessTeleportService::Start() {
  const SurvivalLevel& level = *_levelService.CurrentLevel();
  // The two absolute values add up to the width as long as the edges lie on either side of zero.
  _cacheOffset = {std::abs(level.Border().x) + std::abs(level.Border().y), 0, 0};
  _cacheOffsetVertical = {0, 0, std::abs(level.BorderVertical().x) + std::abs(level.BorderVertical().y)};
  Run(BorderWatch());
}

Task<> SurvivalEndlessTeleportService::BorderWatch() {
  while (true) {
    for (int i = 0; i < kWatchSteps; ++i) co_await NextPhysicsStep();
    Check();
  }
}

void SurvivalEndlessTeleportService::Check() {
  const Ref<SurvivalPlayerScope> hero = _repository.Player();
  const Ref<SurvivalLevel> level = _levelService.CurrentLevel();
  if (!hero || !level) return;
  const Vec3 at = hero->Self().Position();
  // The shift is taken away from the moved total and the tile: a hero past the left edge finds it moved left.
  const Vec3 shift{TileShift(at.x, level->Border(), _accamultedOffset.x, _cacheOffset.x), 0,
                   TileShift(at.z, level->BorderVertical(), _accamultedOffset.z, _cacheOffsetVertical.z)};
  if (shift.x == 0 && shift.z == 0) return;
  _accamultedOffset -= shift;
  SceneObject& tile = _environment.Self();
  tile.SetPosition(tile.Position() - shift);
}

}  // namespace modes::survival
