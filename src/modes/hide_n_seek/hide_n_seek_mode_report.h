#pragma once

// The hide-and-seek level as tools see it: the hero, its body's hop, the cards it holds, the doors it opened, the
// alarm and the strip's fill.

#include "frame/services/mode_report.h"

namespace meta {
class ZorbinProgressController;
}

namespace modes::hide_n_seek {

class AlarmService;
class HideNSeekLevelService;
class HideNSeekPrefsController;
class IHideNSeekPlayerSpawnService;
class IHideNSeekWinService;
class KeyCardService;

class HideNSeekModeReport final : public engine::Object, public frame::IModeReport {
 public:
  HideNSeekModeReport(IHideNSeekPlayerSpawnService& playerSpawnService, HideNSeekLevelService& levelService,
                      HideNSeekPrefsController& prefsController, IHideNSeekWinService& winService,
                      KeyCardService& keyCardService, AlarmService& alarmService, meta::ZorbinProgressController& strip)
      : _playerSpawnService(playerSpawnService),
        _levelService(levelService),
        _prefsController(prefsController),
        _winService(winService),
        _keyCardService(keyCardService),
        _alarmService(alarmService),
        _strip(strip) {}

  frame::HeroReport Hero() const override;
  frame::ModeReport Mode() const override;

 private:
  IHideNSeekPlayerSpawnService& _playerSpawnService;
  HideNSeekLevelService& _levelService;
  HideNSeekPrefsController& _prefsController;
  IHideNSeekWinService& _winService;
  KeyCardService& _keyCardService;
  AlarmService& _alarmService;
  meta::ZorbinProgressController& _strip;
};

}  // namespace modes::hide_n_seek
