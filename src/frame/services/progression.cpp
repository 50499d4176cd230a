/*
 * Keeps progress counters directly in the preferences, with no copy in memory, and watches objects
 * for falling below a height. The watch is a list that ObserveObj fills and FixedTick thins out,
 * signalling those that fell.
 */
#include "frame/services/progression.h"

#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace frame {

void ProgressionService::SaveUnlockShown() { Prefs().SetInt(UNLOCK_SANDBOX_SHOWN_KEY, 1); }

bool ProgressionService::UnlockIsShown() const { return Prefs().GetInt(UNLOCK_SANDBOX_SHOWN_KEY) == 1; }

void ProgressionService::SetChallengesCount(int count) { Prefs().SetInt(KEY_COMPLETED_CHALLENGES_COUNT, count); }

int ProgressionService::GetChallengesCount() const { return Prefs().GetInt(KEY_COMPLETED_CHALLENGES_COUNT); }

// The challenges count is the source for "DefaultLevel": with 3 challenges stored, a read returns
// 3 and also overwrites that level's own entry with 3. Other names are read as stored.
int ProgressionService::GetCompletedLevelsCount(std::string_view levelName) {
  if (levelName == "DefaultLevel") {
    const int count = GetChallengesCount();
    Prefs().SetInt("DefaultLevel", count);
    return count;
  }
  return Prefs().GetInt(levelName);
}

void ProgressionService::SetCompletedLevelsCount(std::string_view levelName, int value) {
  Prefs().SetInt(levelName, value);
}

void FalloutObserveService::ObserveObj(Ref<SceneObject> target, Ref<Object> obj) {
  _observingObj.push_back({target, obj, 0});
}

void FalloutObserveService::FixedTick() {
  const float step = Time().PhysicsStep();
  // Fallen entries are copied out and signalled after the sweep, because a subscriber that calls
  // ObserveObj would change the list while it is being walked.
  std::vector<ObservingObj> released;
  std::erase_if(_observingObj, [&](ObservingObj& entry) {
    // A target destroyed by other means leaves the list without a signal.
    if (!entry.Target) return true;
    // The bound itself still counts as inside: with -10, a height of -10 stays and -10.1 is
    // released.
    if (entry.Target->Position().y < _minYBounds) {
      released.push_back(entry);
      return true;
    }
    entry.LifeTime += step;
    return false;
  });
  // The last found first.
  for (auto it = released.rbegin(); it != released.rend(); ++it) _onRelease.Emit(*it);
}

}  // namespace frame
