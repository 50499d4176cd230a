#include "modes/survival/survival_services.h"

#include "engine/render/camera.h"
#include "frame/windows/window_messages.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_windows.h"

namespace modes::survival {

void SurvivalLevelService::Start() {
  // The data asset is refused at load without a bundle for every survival event, and a bundle without a level.
  const SurvivalLevelBundle& bundle = *FindByName(_levelData.LevelBundles, _prefsController.CurrentEvent());
  _currentLevel = bundle.Levels.front().Instantiate<SurvivalLevel>();
}

void SurvivalPlayerSpawnService::Start() {
  const SurvivalPlayerData& data = *FindByName(_levelData.PlayerData, _prefsController.CurrentEvent());
  _player = data.Scope.Instantiate<SurvivalPlayerScope>();
  _camera.SetTarget(&_player->Self());
  _scope->InjectTree(_player->Self());
}

void SurvivalInitialize::Start() { frame::OpenWindow<SurvivalHud>(); }

}  // namespace modes::survival
