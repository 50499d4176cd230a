/*
 * Runs a blade level by wiring the launches, the cut count and the hero's life to its outcome.
 * Start-up prepares the level and its rules, then lets the launches begin. From there the end
 * service waits for either a death or a count of zero, and each stops both the listening and the
 * launches. A revive starts both again.
 */
#include "modes/ninja/ninja_flow.h"

#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "frame/adverts/adv_services.h"
#include "frame/prefs/player_prefs.h"
#include "frame/windows/window_messages.h"
#include "meta/kit/level_counter.h"
#include "meta/kit/lose_controller.h"
#include "meta/kit/stage_step.h"
#include "modes/ninja/ninja_level.h"
#include "modes/ninja/ninja_play.h"
#include "modes/ninja/ninja_windows.h"

namespace modes::ninja {

NinjaGamePrefsController::NinjaGamePrefsController()
    : MiniGamePrefsController("NINJA_", frame::Consts::NinjaEvents, frame::Consts::KATANA_EVENT) {}

void NinjaProgress(frame::ProgressionStatus status, const frame::IMiniGamePrefsController& prefs,
                   frame::Analytics& analytics) {
  analytics.ProgressionEvent(status, kModeName, meta::StageStep(prefs.CurrentEvent(), prefs.CompletedEventCount()));
}

void NinjaInitialize::Start() {
  frame::OpenWindow<NinjaHUD>();
  const Ref<NinjaLevel> level = _levelFactory.SpawnLevel();
  const NinjaLevelInfo& entry = _levelFactory.GetLevelInfo();
  _ballsController.SetLevel(level, entry);
  NinjaProgress(frame::ProgressionStatus::Start, _prefsController, _analytics);
  // The cut controller gets the level's rules before the launches start, so no head flies before
  // they are set.
  _cutController.SetUp(entry);
  _ballsController.StartGame();
}

void NinjaEndLevelService::Start() {
  EnablePlay();
  // The revive has a lifetime of its own because Lose ends the other one, and a revive can only
  // follow a loss.
  _loseController.Revived().Subscribe(_reviveDisposable, [this] { Revive(); });
  _loseController.GetMeta = std::string(kModeName);
}

void NinjaEndLevelService::Dispose() {
  _disposable.EndActivities();
  _reviveDisposable.EndActivities();
}

void NinjaEndLevelService::EnablePlay() {
  // Ends earlier subscriptions first, so calling this again after a revive does not leave two
  // listeners on each event.
  _disposable.EndActivities();
  _health.OnDiedObservable().Subscribe(_disposable, [this] { Lose(); });
  _cutController.LastCutCount().Subscribe(_disposable, [this](int remaining) { OnCount(remaining); });
}

void NinjaEndLevelService::OnCount(int remaining) {
  // The flag is never cleared, so the winning path is entered once even if zero is announced
  // again.
  if (remaining != 0 || _showAd) return;
  _showAd = true;
  // Listening stops before the advert is asked for, so a death reported during the wait cannot
  // turn the win into a loss.
  _disposable.EndActivities();
  _ballsController.StopGame();
  _advService.OnLevelComplete([this] { Win(); }, kAdvertDelay);
}

void NinjaEndLevelService::Win() {
  // Sent before the count goes up, so that Complete carries the same stage as this level's Start.
  NinjaProgress(frame::ProgressionStatus::Complete, _prefsController, _analytics);
  _disposable.EndActivities();
  _ballsController.StopGame();
  const int count = _prefsController.CompletedEventCount() + 1;
  _prefsController.SetCompletedEventCount(count);
  _prefsController.SetAllCompletedLevels(_prefsController.AllCompletedLevels() + 1);
  // Tested for equality, so the unlock and its event come at the win that reaches the number and
  // not at later ones.
  if (count == meta::kRewardStages) {
    const std::string event = _prefsController.CurrentEvent();
    // The event's name is itself the preference key that marks the reward as unlocked.
    Prefs().SetInt(event, 1);
    _analytics.DesignEvent("Unlock:" + event);
  }
  _won = true;
  frame::OpenWindow<NinjaWinWindow>();
}

void NinjaEndLevelService::Lose() {
  NinjaProgress(frame::ProgressionStatus::Fail, _prefsController, _analytics);
  _disposable.EndActivities();
  _ballsController.StopGame();
  _lost = true;
  frame::OpenWindow<LoseNinjaWindow>();
}

// The level goes on where it stopped: the count of cuts still needed keeps its value. Going back from the lose
// window brings the HUD back as it was.
void NinjaEndLevelService::Revive() {
  frame::BackWindow();
  _health.Heal();
  _lost = false;
  // The life is healed before deaths are listened for again, and the listeners are in place before
  // launches resume.
  EnablePlay();
  _ballsController.StartGame();
}

}  // namespace modes::ninja
