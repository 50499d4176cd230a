#pragma once

// The challenge counters in the player's preferences, and the watch on sandbox objects that fall out of the world.

#include <functional>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

class ProgressionService final : public Object {
 public:
  static constexpr std::string_view KEY_COMPLETED_CHALLENGES_COUNT = "KEY_COMPLETED_CHALLENGES_COUNT";
  static constexpr std::string_view UNLOCK_SANDBOX_SHOWN_KEY = "UNLOCK_SANDBOX_SHOWN_KEY";

  void SaveUnlockShown();
  bool UnlockIsShown() const;
  void SetChallengesCount(int count);
  int GetChallengesCount() const;
  // The main pack's count is mirrored from the challenges count.
  int GetCompletedLevelsCount(std::string_view levelName);
  void SetCompletedLevelsCount(std::string_view levelName, int value);

  bool ShowChallengesTutorial = true;
};

struct ObservingObj {
  Ref<SceneObject> Target;
  Ref<Object> Obj;
  float LifeTime = 0;
};

class IFalloutObserveService : public Interface {
 public:
  // Watches `target`'s height for as long as it lives: a thing that gets below the world goes, whatever its age.
  virtual void ObserveObj(Ref<SceneObject> target, Ref<Object> obj) = 0;
  // Told of each watched object that fell below the world, once, in the step it was found there.
  virtual const Signal<ObservingObj>& OnRelease() const = 0;
};

class FalloutObserveService final : public Service, public IFalloutObserveService {
 public:
  float _minYBounds = -10;

  void ObserveObj(Ref<SceneObject> target, Ref<Object> obj) override;
  const Signal<ObservingObj>& OnRelease() const override { return _onRelease; }
  void FixedTick() override;
  void Dispose() override { _onRelease.Dispose(); }

  size_t ObservedCount() const { return _observingObj.size(); }

 private:
  std::vector<ObservingObj> _observingObj;
  Signal<ObservingObj> _onRelease;
};

}  // namespace frame
