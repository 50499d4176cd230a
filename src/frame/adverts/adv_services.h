#pragma once

// What the scopes offer the game around adverts: rewarded requests everywhere, an interstitial every 100 seconds in
// the sandbox, and one at the end of a mode's level.

#include <functional>
#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

class IAdvProvider;

class IAdvService : public Interface {
 public:
  // `action` runs once the reward is earned. `reward` names it, for analytics.
  virtual void RewardRequest(std::function<void()> action, std::string reward) = 0;
};

class IMiniGameAdvService : public IAdvService {
 public:
  // Shows an interstitial `delay` real seconds from now, then runs `action` a second after it closes. `action` runs
  // once, also when the advert fails or never closes.
  virtual void OnLevelComplete(std::function<void()> action, float delay) = 0;
};

class ISandboxAdvService : public IAdvService {
 public:
  virtual void PauseAdv() = 0;
  virtual void RestartAdv() = 0;
};

class ProjectAdvService final : public Object, public IAdvService {
 public:
  explicit ProjectAdvService(IAdvProvider& provider) : _provider(provider) {}
  void RewardRequest(std::function<void()> action, std::string reward) override;

 private:
  IAdvProvider& _provider;
};

class SandboxAdvService final : public Service, public ISandboxAdvService {
 public:
  explicit SandboxAdvService(IAdvProvider& provider) : _provider(provider) {}

  void Initialize() override;
  void Dispose() override;
  void RewardRequest(std::function<void()> action, std::string reward) override;
  void PauseAdv() override { _restartSource.EndActivities(); }
  void RestartAdv() override;
  void StopAdv() { PauseAdv(); }

  float _advTimer = 100;

 private:
  Task<> WaitLoop();

  IAdvProvider& _provider;
  bool _disposed = false;
  Lifetime _restartSource;
};

class MiniGameAdvService final : public Service, public IMiniGameAdvService {
 public:
  static constexpr float kWatchdogSeconds = 8;
  static constexpr float kEndDelaySeconds = 1;

  explicit MiniGameAdvService(IAdvProvider& provider) : _provider(provider) {}

  void Dispose() override;
  void RewardRequest(std::function<void()> action, std::string reward) override;
  void OnLevelComplete(std::function<void()> action, float delay) override;

 private:
  void EndLevel();

  IAdvProvider& _provider;
  std::function<void()> _callback;
  bool _disposed = false;
  // A new level end makes the answers of the last one stale.
  int _request = 0;
  Lifetime _show;
  Lifetime _timer;
  Lifetime _tween;
};

}  // namespace frame
