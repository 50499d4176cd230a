#pragma once

// The advert back end: one provider for the whole run, over the local advert network or, for tests, over nothing.

#include <functional>
#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

class IPauseService;
class AdMediator;
class Analytics;

// The advert window says its countdown has ended; the provider asks it to close. Neither carries anything.
struct MessageShowAdReady {};
struct MessageHideAd {};

class IAdvProvider : public Interface {
 public:
  // True when the sequence has started: the game pauses and the countdown window opens. `callback` runs once the
  // interstitial has closed, or failed, so that whoever waits goes on.
  virtual bool ShowInterstitial(std::function<void()> callback) = 0;
  // True when a rewarded advert is being shown; `callback` runs only once it has paid.
  virtual bool ShowReward(std::function<void()> callback, std::string rewardType) = 0;
  virtual bool InterstitialIsLoaded() const = 0;
  virtual bool RewardIsLoaded() const = 0;
  // A rewarded advert was asked for; a rewarded advert has closed.
  virtual const Signal<>& ShowedReward() const = 0;
  virtual const Signal<>& HidedReward() const = 0;
};

// What both providers share: the pending callbacks and the two signals.
class AdvProviderBase : public Service, public IAdvProvider {
 public:
  explicit AdvProviderBase(IPauseService& pauseService) : _pauseService(pauseService) {}

  const Signal<>& ShowedReward() const override { return _showRewarded; }
  const Signal<>& HidedReward() const override { return _hideRewarded; }
  void Dispose() override;

 protected:
  void OpenAdvWindow();
  void RunInterstitialCallback();

  IPauseService& _pauseService;
  std::function<void()> _rewardCallback;
  std::function<void()> _interstitialCallback;
  Signal<> _showRewarded;
  Signal<> _hideRewarded;
};

class MediatorAdvProvider final : public AdvProviderBase {
 public:
  MediatorAdvProvider(IPauseService& pauseService, AdMediator& mediator, Analytics& analytics)
      : AdvProviderBase(pauseService), _mediator(mediator), _analytics(analytics) {}

  void PostStart() override;
  bool ShowInterstitial(std::function<void()> callback) override;
  bool ShowReward(std::function<void()> callback, std::string rewardType) override;
  bool InterstitialIsLoaded() const override;
  bool RewardIsLoaded() const override;

 private:
  void OnShowAdReady();
  void OnInterstitialEnded();

  AdMediator& _mediator;
  Analytics& _analytics;
};

// Always ready, shows nothing: an interstitial ends with its countdown, a reward pays at once.
class MockAdvProvider final : public AdvProviderBase {
 public:
  using AdvProviderBase::AdvProviderBase;

  void PostStart() override;
  bool ShowInterstitial(std::function<void()> callback) override;
  bool ShowReward(std::function<void()> callback, std::string rewardType) override;
  bool InterstitialIsLoaded() const override { return true; }
  bool RewardIsLoaded() const override { return true; }
};

}  // namespace frame
