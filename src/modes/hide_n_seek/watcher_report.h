#pragma once

// The watchers as tools see them: figures for the mode's report, named after each seeker and security camera by its
// place in the level ("seeker0X", "camera1Look"), as docs/modes.md lists them.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class SceneObject;
}

namespace modes::hide_n_seek {

class SeekerEnemy;

void AddWatcherFigures(const std::vector<engine::Ref<SeekerEnemy>>& seekers, const engine::SceneObject* level,
                       std::vector<std::pair<std::string, double>>& figures);

}  // namespace modes::hide_n_seek
