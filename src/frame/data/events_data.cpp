/*
 * Reads the timed events from their asset and keeps each event's progress in the player's
 * preferences. Status and reward count live under keys built from PrefsKey, not in the members, so
 * the setters can be const and two events with the same PrefsKey would share their progress.
 */
#include "frame/data/events_data.h"

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"

namespace frame {

REGISTER_TYPE(MiniGameEventsData);

void PrefsValue::Describe(Fields& fields) {
  REQUIRED_FIELD(Key);
  REQUIRED_FIELD(prefsType);
  FIELD(StringValue);
  FIELD(IntValue);
  FIELD(FloatValue);
}

void PrefsValue::Write() const {
  // The preferences hold one type a key, so with several flags the last written stands.
  if (HasAny(prefsType, PrefsType::Int)) Prefs().SetInt(Key, IntValue);
  // With String and Int both set, flags 3, the key ends as StringValue; with all three, flags 7,
  // as FloatValue.
  if (HasAny(prefsType, PrefsType::String)) Prefs().SetString(Key, StringValue);
  if (HasAny(prefsType, PrefsType::Float)) Prefs().SetFloat(Key, FloatValue);
}

void MiniGameEventInfo::Describe(Fields& fields) {
  FIELD(Preview);
  REQUIRED_FIELD(PrefsKey);
  FIELD(InAppId);
  FIELD(EventsDisplayName);
  FIELD(UnlockDisplayName);
  FIELD(Days);
  FIELD(SceneName);
  FIELD(IsUnlocked);
  FIELD(IsEnable);
  FIELD(NeededRewardCount);
  FIELD(InitStatus);
  FIELD(AdditionalKeys);
  fields.Check(Days >= 0, "Days cannot be negative");
  // Zero passes: a count of 0 then already satisfies IsUnlockedByReward.
  fields.Check(NeededRewardCount >= 0, "NeededRewardCount cannot be negative");
}

MiniGameEventInfo::MiniGameEventStatus MiniGameEventInfo::CurrentStatus() const {
  const int stored = Prefs().GetInt(PrefsKey + "_CurrentEventStatus", 1);
  // The enum runs from 0 to 3, so a stored 7 or -1 becomes WaitingTimer rather than a value with
  // no name. A new status needs the upper bound raised.
  return stored >= 0 && stored <= 3 ? static_cast<MiniGameEventStatus>(stored) : MiniGameEventStatus::WaitingTimer;
}

void MiniGameEventInfo::SetCurrentStatus(MiniGameEventStatus status) const {
  Prefs().SetInt(PrefsKey + "_CurrentEventStatus", static_cast<int>(status));
}

int MiniGameEventInfo::CurrentRewardCount() const { return Prefs().GetInt(PrefsKey + "_WatchedRewardCount"); }

void MiniGameEventInfo::SetCurrentRewardCount(int count) const {
  Prefs().SetInt(PrefsKey + "_WatchedRewardCount", count);
}

void MiniGameEventsData::Describe(Fields& fields) {
  FIELD(Test);
  fields("_events", EventInfos);
}

}  // namespace frame
