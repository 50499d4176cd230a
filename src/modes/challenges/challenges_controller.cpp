/*
 * The challenge runs on signals: a fallen enemy leads through CheckCompleteLevel to EndLevel,
 * spent throws to OnTriesEnd, and a revive to OnReward. _won is set once and bars the way to
 * losing and reviving, while _lost is cleared again by a revive. Dragging goes off at either
 * ending and comes back with the revive.
 */
#include "modes/challenges/challenges_controller.h"

#include "engine/render/camera.h"
#include "frame/adverts/adv_services.h"
#include "frame/services/progression.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/window_messages.h"
#include "meta/kit/lose_controller.h"
#include "meta/kit/stage_step.h"
#include "modes/challenges/challenges_camera.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_slingshot.h"
#include "modes/challenges/challenges_windows.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"

namespace modes::challenges {

void ChallengesGameController::Initialize() {
  _loseController.Revived().Subscribe(_compositeDisposable, [this] { OnReward(); });
  _loseController.GetMeta = std::string(kModeName);
  _levelRepository.OnEnemiesCountChanged().Subscribe(_compositeDisposable, [this] { CheckCompleteLevel(); });
  // Kept in a handle of its own, so a win can drop the lose signal and leave the other
  // subscriptions alone.
  _triesEndSub = _slingShotProvider.OnTriesEnd().Subscribe(*this, [this] { OnTriesEnd(); });
  _cameraController.ShowLevel();
  _levelSpawner.CreateLevel();
  // Has to follow CreateLevel, which fills the level name and the completed count that go into the
  // event.
  Progress(frame::ProgressionStatus::Start);
}

void ChallengesGameController::PostStart() { frame::OpenWindow<ChallengesWindow>(); }

void ChallengesGameController::Dispose() {
  _triesEndSub.Cancel();
  _cancellationDisposable.EndActivities();
  _compositeDisposable.EndActivities();
}

void ChallengesGameController::Progress(frame::ProgressionStatus status) const {
  _analytics.ProgressionEvent(status, kModeName,
                              meta::StageStep(_levelSpawner.levelName, _levelSpawner.completedCount));
}

void ChallengesGameController::CheckCompleteLevel() {
  if (_levelRepository.ActiveEnemyCount <= 0) EndLevel();
}

// Also over the lose panel: the last enemy may fall after the last throw.
void ChallengesGameController::EndLevel() {
  // exchange returns the old value: the first call reads false and goes on, a later one reads true
  // and leaves.
  if (std::exchange(_won, true)) return;
  _triesEndSub.Cancel();
  _draggableRayCastController.Disable();
  // Cuts short the sequence of a throw still under way; its run back to the slingshot would
  // otherwise replace the run to the targets started next.
  _slingShotProvider.Dispose();
  _cancellationDisposable.Run(_cameraController.GoByForwardPath(_cancellationDisposable));
  _advService.OnLevelComplete([] { frame::OpenWindow<EndLevelWindow>(); }, kEndAdvertDelay);
}

void ChallengesGameController::OnTriesEnd() {
  if (_won) return;
  _lost = true;
  Progress(frame::ProgressionStatus::Fail);
  frame::OpenWindow<LoseChallengesWindow>();
  _draggableRayCastController.Disable();
}

// A revive bought once the level is won changes nothing: the end window is on its way.
void ChallengesGameController::OnReward() {
  if (_won) return;
  _lost = false;
  _slingShotProvider.RestoreTries();
  // Back from the lose panel to the HUD below it.
  frame::BackWindow();
  _draggableRayCastController.Enable();
}

Task<> ChallengesTutorialService::StartAsync() {
  if (_uiSettingsService.CloseUi()) co_return;
  co_await Delay(kShowAfter);
  if (!_progressionService.ShowChallengesTutorial) co_return;
  frame::OpenWindow<ChallengesTutorialWindow>();
  _showing = true;
  // Distance is 0 while nothing is loaded, so it takes a pull of a loaded character to pass. A
  // slingshot that is gone ends the wait too.
  co_await Until([this] { return !_slingShot || _slingShot->Distance() > kPullToLearn; });
  _showing = false;
  frame::BackWindow();
  _progressionService.ShowChallengesTutorial = false;
}

}  // namespace modes::challenges
