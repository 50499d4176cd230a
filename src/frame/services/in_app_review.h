#pragma once

// Asks for a store review once per installation, after some minutes of unpaused play; and named countdowns.

#include <map>
#include <optional>
#include <string>

#include "engine/container/scope.h"
#include "engine/tween/tween.h"

namespace frame {

using namespace engine;

class IPauseService;

// Our local stand-in for the store's review flow: a request hands out a handle, a launch shows the review. Either
// step can be told to fail, with the store's name for the error.
class ReviewManager {
 public:
  struct Request {
    std::optional<std::string> Error;
    int Handle = 0;
  };

  Request RequestReviewFlow();
  std::optional<std::string> LaunchReviewFlow(int handle);

  std::optional<std::string> FailRequestWith;
  std::optional<std::string> FailLaunchWith;
  int Launched = 0;

 private:
  int _requests = 0;
};

class InAppReview final : public Service {
 public:
  static constexpr std::string_view REVIEW_KEY = "Review_Key";
  static constexpr float kSecondsToShow = 130;

  explicit InAppReview(const IPauseService& pauseService) : _pauseService(pauseService) {}

  void Start() override;
  ReviewManager& Manager() { return _reviewManager; }

 private:
  Task<> Prompt();

  const IPauseService& _pauseService;
  float _secondsToShow = kSecondsToShow;
  float _timer = 0;
  std::optional<int> _playReviewInfo;
  ReviewManager _reviewManager;
};

class IScheduler : public Interface {
 public:
  // A paused countdown from `duration` to 0 that calls `action` with the time left; the caller plays it. A name
  // asked for again gives the same tween, whatever the new duration and action.
  virtual Tween CreateTimer(const std::string& name, float duration, std::function<void(float)> action) = 0;
};

class Scheduler final : public Object, public IScheduler {
 public:
  Tween CreateTimer(const std::string& name, float duration, std::function<void(float)> action) override;

 private:
  std::map<std::string, Tween, std::less<>> _tweeners;
};

}  // namespace frame
