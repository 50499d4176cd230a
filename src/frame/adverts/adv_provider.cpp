/*
 * Pauses the game for an advert, gets the advert going and resumes the game when it ends. An
 * interstitial takes two steps: ShowInterstitial stores the callback, pauses and opens the
 * countdown window, and the MessageShowAdReady that follows moves on to the advert. With the
 * mediator, the end of an advert arrives through the signals subscribed to in PostStart, so that
 * must run before a show is requested. The mock provider uses no mediator: the ready message
 * itself ends its interstitial, and a reward is paid inside the call.
 */
#include "frame/adverts/adv_provider.h"

#include "engine/core/log.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "frame/adverts/ad_mediator.h"
#include "frame/services/analytics.h"
#include "frame/services/time_services.h"
#include "frame/windows/window_messages.h"

namespace frame {

// Pending callbacks are dropped without being run, so nobody who still waits is resumed from here.
void AdvProviderBase::Dispose() {
  _rewardCallback = nullptr;
  _interstitialCallback = nullptr;
  _showRewarded.Dispose();
  _hideRewarded.Dispose();
}

void AdvProviderBase::OpenAdvWindow() { Bus().Publish(MessageOpenWindow{"AdvWindow", UiScope::Local}); }

void AdvProviderBase::RunInterstitialCallback() {
  // The member is emptied before the call, so a callback that starts another interstitial can
  // store a new one without losing it, and a second end finds nothing to run.
  if (auto callback = std::exchange(_interstitialCallback, nullptr)) callback();
}

void MediatorAdvProvider::PostStart() {
  AdMediator& mediator = _mediator;
  Bus().Subscribe<MessageShowAdReady>(*this, [this](const MessageShowAdReady&) { OnShowAdReady(); });
  mediator.Initialize([](bool success, const std::string& error) {
    LogInfo("AdManagerStatus: {}", success ? "True" : "False");
    if (!error.empty()) LogWarning("advert network: {}", error);
  });
  mediator.Loaded().Subscribe(*this, [] { LogInfo("Adv Loaded"); });
  mediator.FailedToLoad().Subscribe(*this, [](AdKind, int code) { LogWarning("an advert failed to load: {}", code); });
  mediator.FailedToShow().Subscribe(*this, [this](AdKind kind, const std::string& error) {
    LogWarning("an advert failed to show: {}", error);
    if (kind == AdKind::Interstitial) return OnInterstitialEnded();
    // A failed rewarded advert pays nothing, so its callback is dropped rather than run.
    _rewardCallback = nullptr;
    _pauseService.UnPause();
  });
  mediator.InterstitialClosed().Subscribe(*this, [this] { OnInterstitialEnded(); });
  mediator.RewardedCompleted().Subscribe(*this, [this] {
    // The mediator emits this signal just before RewardedClosed, whose handler clears the
    // callback, so the reward has to be taken out and run here.
    if (auto callback = std::exchange(_rewardCallback, nullptr)) callback();
    _pauseService.UnPause();
  });
  mediator.RewardedClosed().Subscribe(*this, [this] {
    _hideRewarded.Emit();
    // Closed before it paid: the reward is forfeit, but the game goes on.
    _rewardCallback = nullptr;
    _pauseService.UnPause();
  });
  // With the mediator's answer at None neither kind is ready, so both are requested and each logs
  // a failed load with code 204.
  if (!mediator.IsReady(AdKind::Interstitial)) mediator.Load(AdKind::Interstitial);
  if (!mediator.IsReady(AdKind::Rewarded)) mediator.Load(AdKind::Rewarded);
}

bool MediatorAdvProvider::InterstitialIsLoaded() const { return _mediator.IsReady(AdKind::Interstitial); }

bool MediatorAdvProvider::RewardIsLoaded() const { return _mediator.IsReady(AdKind::Rewarded); }

bool MediatorAdvProvider::ShowInterstitial(std::function<void()> callback) {
  _interstitialCallback = std::move(callback);
  if (!InterstitialIsLoaded()) {
    _mediator.Load(AdKind::Interstitial);
    return false;
  }
  _pauseService.Pause();
  OpenAdvWindow();
  return true;
}

void MediatorAdvProvider::OnShowAdReady() {
  // Readiness is checked again because it can change during the countdown. Without the fallback
  // the game would stay paused behind an open window.
  if (InterstitialIsLoaded()) return _mediator.Show(AdKind::Interstitial);
  OnInterstitialEnded();
}

// Closed, failed or gone stale: the window closes, whoever waits goes on, and so does the game.
void MediatorAdvProvider::OnInterstitialEnded() {
  Bus().Publish(MessageHideAd{});
  RunInterstitialCallback();
  _pauseService.UnPause();
}

bool MediatorAdvProvider::ShowReward(std::function<void()> callback, std::string rewardType) {
  _rewardCallback = std::move(callback);
  _showRewarded.Emit();
  AdMediator& mediator = _mediator;
  if (!RewardIsLoaded()) {
    mediator.Load(AdKind::Rewarded);
    return false;
  }
  LogInfo("SHOW AD Rewarded");
  // A rewardType of "coins" is recorded as "Reward:coins"; an empty one sends no event.
  if (!rewardType.empty()) _analytics.DesignEvent("Reward:" + rewardType);
  _pauseService.Pause();
  mediator.Show(AdKind::Rewarded);
  return true;
}

void MockAdvProvider::PostStart() {
  Bus().Subscribe<MessageShowAdReady>(*this, [this](const MessageShowAdReady&) {
    // The countdown window still runs with the mock, and its ready message stands for the advert's
    // end.
    RunInterstitialCallback();
    _pauseService.UnPause();
    Bus().Publish(MessageHideAd{});
    LogInfo("MockReward = [Interstitial]");
  });
}

bool MockAdvProvider::ShowInterstitial(std::function<void()> callback) {
  _interstitialCallback = std::move(callback);
  _pauseService.Pause();
  OpenAdvWindow();
  return true;
}

bool MockAdvProvider::ShowReward(std::function<void()> callback, std::string rewardType) {
  // Both signals go out in this order before the reward, so a listener that stops its timer on the
  // first and restarts it on the second is left running.
  _showRewarded.Emit();
  _hideRewarded.Emit();
  if (callback) callback();
  LogInfo("MockReward = [Reward:{}]", rewardType);
  return true;
}

}  // namespace frame
