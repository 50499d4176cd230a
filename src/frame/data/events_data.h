#pragma once

// The timed events that unlock the modes, and what starting one writes to the player's preferences.

#include <chrono>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/names.h"

namespace frame {

using namespace engine;

enum class PrefsType { String = 1, Int = 2, Float = 4 };
FLAG_OPERATORS(PrefsType)

// A preference that starting an event writes; one key may be written as several types.
struct PrefsValue {
  void Describe(Fields& fields);
  // Int, then String, then Float, each that the flags name.
  void Write() const;

  std::string Key;
  PrefsType prefsType{};
  std::string StringValue;
  int IntValue = 0;
  float FloatValue = 0;
};

struct MiniGameEventInfo {
  enum class MiniGameEventStatus { Unlocked = 0, WaitingTimer = 1, WaitingReward = 2, Hidden = 3 };

  void Describe(Fields& fields);

  // Kept under PrefsKey + "_CurrentEventStatus"; WaitingTimer when nothing is stored.
  MiniGameEventStatus CurrentStatus() const;
  void SetCurrentStatus(MiniGameEventStatus status) const;
  // Kept under PrefsKey + "_WatchedRewardCount".
  int CurrentRewardCount() const;
  void SetCurrentRewardCount(int count) const;
  bool IsUnlockedByReward() const { return CurrentRewardCount() >= NeededRewardCount; }
  std::chrono::hours Duration() const { return std::chrono::hours(24 * Days); }

  // The name of an icon of the card's picture.
  std::string Preview;
  std::string PrefsKey;
  std::string InAppId;
  std::string EventsDisplayName;
  std::string UnlockDisplayName;
  int Days = 1;
  std::string SceneName;
  bool IsUnlocked = false;
  bool IsEnable = true;
  int NeededRewardCount = 1;
  MiniGameEventStatus InitStatus = MiniGameEventStatus::WaitingTimer;
  std::vector<PrefsValue> AdditionalKeys;
};

struct IMiniGameEventsData : Interface {
  // Waits of a minute rather than of the events' days.
  bool Test = false;
  std::vector<MiniGameEventInfo> EventInfos;
};

class MiniGameEventsData final : public DataAsset, public IMiniGameEventsData {
 public:
  void Describe(Fields& fields) override;
};

}  // namespace frame
