/*
 * Counts down unpaused play, marks the attempt in the preferences, then requests a review handle
 * and launches it. The scheduler is separate: it keeps one paused tween per name.
 */
#include "frame/services/in_app_review.h"

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "frame/services/time_services.h"

namespace frame {

// Handles count up from 1, so 0 stands for no handle; a failed request uses up no number.
ReviewManager::Request ReviewManager::RequestReviewFlow() {
  if (FailRequestWith) return {FailRequestWith, 0};
  return {std::nullopt, ++_requests};
}

std::optional<std::string> ReviewManager::LaunchReviewFlow(int handle) {
  if (FailLaunchWith) return FailLaunchWith;
  if (handle > 0) ++Launched;
  return std::nullopt;
}

void InAppReview::Start() { Run(Prompt()); }

Task<> InAppReview::Prompt() {
  // The countdown is not saved: a session that ends before 130 unpaused seconds starts from the
  // full time again next run.
  _timer = _secondsToShow;
  if (Prefs().GetInt(REVIEW_KEY, 0) == 1) co_return;
  co_await Until([this] {
    // Paused frames take nothing off, so menus and adverts do not bring the prompt nearer.
    if (!_pauseService.IsPaused()) _timer -= DeltaTime();
    return _timer < 0;
  });
  // Tried once per installation, whatever the store answers.
  Prefs().SetInt(REVIEW_KEY, 1);
  const ReviewManager::Request request = _reviewManager.RequestReviewFlow();
  if (request.Error) {
    LogError("ERROR while request {}", *request.Error);
    co_return;
  }
  _playReviewInfo = request.Handle;
  const std::optional<std::string> launchError = _reviewManager.LaunchReviewFlow(*_playReviewInfo);
  _playReviewInfo.reset();
  if (launchError) {
    LogError("ERROR while launch {}", *launchError);
  } else {
    LogInfo("In App Review");
  }
}

Tween Scheduler::CreateTimer(const std::string& name, float duration, std::function<void(float)> action) {
  if (const auto found = _tweeners.find(name); found != _tweeners.end()) return found->second;
  // The value runs from duration to 0 over that same duration, and linear easing makes it equal
  // the seconds left: a 10 second timer passes 4 to the action after 6 seconds.
  Tween timer =
      TweenValue(*this, duration, 0.0f, duration, std::move(action)).SetEase(Ease::Linear).KeepAfterCompletion();
  timer.Pause();
  _tweeners.emplace(name, timer);
  return timer;
}

}  // namespace frame
