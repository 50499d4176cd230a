#pragma once

// The survival scene's windows and the two controllers of its own: the win screen, which counts the won run,
// announces the sandbox reward at an event's first win and leads on, and the home button, which pauses the run and
// asks before leaving. The lose window is the kit's, over the HUD.

#include <string>

#include "frame/windows/window_base.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/lose_controller.h"
#include "sandbox/scene/hud_controllers.h"

namespace engine {
class Camera;
}

namespace frame {
class IAudioService;
class IUiSettingsService;
struct IMiniGameEventsData;
}  // namespace frame

namespace modes::survival {

using namespace engine;

class ISurvivalPauseService;
class ISurvivalPlayerSpawnService;
class SurvivalPrefsController;

// The run's HUD: the dialog, the upgrade panel, home, pause, the crystal counter, the countdown, stick and health
// bars, the dialog drawn over everything and the upgrade panel over the rest.
class SurvivalHud final : public frame::WindowBase {
 public:
  std::string Name() const override { return "SurvivalHud"; }

 protected:
  void AddControllers() override;
};

class WinSurvivalWindow final : public frame::WindowBase {
 public:
  std::string Name() const override { return "WinSurvivalWindow"; }

 protected:
  void AddControllers() override;
};

// The arena's lose window: the kit's, under the arena's own type.
class LoseSurvivalWindow final : public meta::LoseWindow {};

// The win screen, on the kit's: an event's first win unlocks its reward.
class EndSurvivalController final : public meta::CountingEndStageController {
 public:
  EndSurvivalController(SurvivalPrefsController& prefsController, frame::IUiSettingsService& uiSettingsService,
                        Camera& camera, frame::IAudioService& audioService,
                        meta::SandboxUnlockController& sandboxUnlockController,
                        const frame::IMiniGameEventsData& miniGameEventsData);

 protected:
  bool Unlocks(int count) const override { return count == 1; }
};

// While the hero stands, home pauses the run and asks "退出?"; closing the dialog puts the run back as it was. With
// the hero fallen it leaves at once.
class SurvivalHomeController final : public sandbox::HomeController {
 public:
  SurvivalHomeController(frame::IUiSettingsService& uiSettingsService, frame::ISceneLoaderService& loaderService,
                         sandbox::ConversationController& conversationController, ISurvivalPauseService& pauseService,
                         ISurvivalPlayerSpawnService& playerSpawnService)
      : HomeController(uiSettingsService, loaderService),
        _conversationController(conversationController),
        _pauseService(pauseService),
        _playerSpawnService(playerSpawnService) {}

  void OnClickHome() override;

 protected:
  void OnShow() override;

 private:
  sandbox::ConversationController& _conversationController;
  ISurvivalPauseService& _pauseService;
  ISurvivalPlayerSpawnService& _playerSpawnService;
};

}  // namespace modes::survival
