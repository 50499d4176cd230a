#pragma once

// The hide-and-seek scene's windows and the two controllers of its own: the win screen, which counts the won level,
// announces the sandbox reward at the fifth win and leads on, and the home button, which asks before leaving while
// the hero lives. The lose window is the kit's, over the HUD. The windows keep the survival arena's names.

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

namespace modes::hide_n_seek {

using namespace engine;

class IHideNSeekPlayerSpawnService;
class HideNSeekPrefsController;

// The level's HUD: the dialog, home, stick, health bars and the strip toward the reward.
class HideNSeekHud final : public frame::WindowBase {
 public:
  std::string Name() const override { return "SurvivalHud"; }

 protected:
  void AddControllers() override;
};

class WinHideNSeekWindow final : public frame::WindowBase {
 public:
  std::string Name() const override { return "WinSurvivalWindow"; }

 protected:
  void AddControllers() override;
};

// The hideout's lose window: the kit's, under the mode's own type.
class LoseHideNSeekWindow final : public meta::LoseWindow {};

// The win screen, on the kit's: the win that takes the count to the reward stage or past it while the reward is still
// locked relabels the button "沙盒" (to the sandbox) and slides in the unlock banner.
class EndHideNSeekController final : public meta::CountingEndStageController {
 public:
  EndHideNSeekController(HideNSeekPrefsController& prefsController, frame::IUiSettingsService& uiSettingsService,
                         Camera& camera, frame::IAudioService& audioService,
                         meta::SandboxUnlockController& sandboxUnlockController,
                         const frame::IMiniGameEventsData& miniGameEventsData);

 protected:
  bool Unlocks(int count) const override;

 private:
  HideNSeekPrefsController& _prefsController;
};

// While the hero lives, home asks "退出?" and leaves only when confirmed; the level runs on meanwhile. With the hero
// dead it leaves at once.
class HideNSeekHomeController final : public sandbox::HomeController {
 public:
  HideNSeekHomeController(frame::IUiSettingsService& uiSettingsService, frame::ISceneLoaderService& loaderService,
                          sandbox::ConversationController& conversationController,
                          IHideNSeekPlayerSpawnService& playerSpawnService)
      : HomeController(uiSettingsService, loaderService),
        _conversationController(conversationController),
        _playerSpawnService(playerSpawnService) {}

  void OnClickHome() override;

 protected:
  void OnShow() override;

 private:
  sandbox::ConversationController& _conversationController;
  IHideNSeekPlayerSpawnService& _playerSpawnService;
};

}  // namespace modes::hide_n_seek
