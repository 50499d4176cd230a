/*
 * Decides when the game asks the shared provider for adverts. Rewarded requests are passed
 * straight on. The sandbox service waits, starts an interstitial and lets its callback begin the
 * next wait, while rewarded adverts stop and restart that same wait. The mini-game service shows
 * an interstitial after a level and holds the level's action until the advert or a watchdog ends
 * it.
 */
#include "frame/adverts/adv_services.h"

#include "engine/tasks/task.h"
#include "frame/adverts/adv_provider.h"

namespace frame {

void ProjectAdvService::RewardRequest(std::function<void()> action, std::string reward) {
  (void)_provider.ShowReward(std::move(action), std::move(reward));
}

void SandboxAdvService::Initialize() {
  _provider.ShowedReward().Subscribe(*this, [this] { PauseAdv(); });
  _provider.HidedReward().Subscribe(*this, [this] { RestartAdv(); });
  _restartSource.Run(WaitLoop());
}

void SandboxAdvService::Dispose() {
  _disposed = true;
  _restartSource.EndActivities();
}

void SandboxAdvService::RewardRequest(std::function<void()> action, std::string reward) {
  (void)_provider.ShowReward(std::move(action), std::move(reward));
}

void SandboxAdvService::RestartAdv() {
  if (_disposed) return;
  // The old wait ends first so that two loops never run side by side; the new one starts from the
  // full _advTimer.
  PauseAdv();
  _restartSource.Run(WaitLoop());
}

Task<> SandboxAdvService::WaitLoop() {
  while (true) {
    co_await RealDelay(_advTimer);
    // An advert that is not ready costs another whole period: at 100 seconds the checks fall at
    // about 100, 200 and 300.
    if (_provider.InterstitialIsLoaded()) {
      const Ref<SandboxAdvService> self = this;
      (void)_provider.ShowInterstitial([self] {
        if (self) self->RestartAdv();
      });
      co_return;
    }
  }
}

void MiniGameAdvService::RewardRequest(std::function<void()> action, std::string reward) {
  (void)_provider.ShowReward(std::move(action), std::move(reward));
}

void MiniGameAdvService::OnLevelComplete(std::function<void()> action, float delay) {
  if (_disposed) return;
  _callback = std::move(action);
  // Numbers the level end: if advert 1 closes after request 2 has begun, its callback holds 1,
  // finds 2 and does nothing.
  const int request = ++_request;
  _show.EndActivities();
  _tween.EndActivities();
  if (!_provider.InterstitialIsLoaded()) return EndLevel();
  const Ref<MiniGameAdvService> self = this;
  After(
      _show, delay,
      [this, self, request] {
        (void)_provider.ShowInterstitial([self, request] {
          if (self && !self->_disposed && self->_request == request) self->EndLevel();
        });
      },
      TimeBase::Real);
  _timer.EndActivities();
  After(_timer, kWatchdogSeconds, [this] { EndLevel(); });
}

void MiniGameAdvService::EndLevel() {
  _timer.EndActivities();
  // Ending already: the watchdog and the advert's close both lead here, and the action runs once.
  if (!_callback) return;
  After(
      _tween, kEndDelaySeconds,
      [this] {
        // The callback stays stored during the one-second delay, so a second EndLevel may schedule
        // this again; the exchange lets only the first run it.
        if (auto callback = std::exchange(_callback, nullptr)) callback();
      },
      TimeBase::Real);
}

void MiniGameAdvService::Dispose() {
  _disposed = true;
  _callback = nullptr;
  _show.EndActivities();
  _timer.EndActivities();
  _tween.EndActivities();
}

}  // namespace frame
