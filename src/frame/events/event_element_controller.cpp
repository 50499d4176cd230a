/*
 * Carries an event from a timed wait, through a count of rewards, to a lasting unlock, and builds
 * one such controller for each entry of the event data. The constructor picks the state to resume
 * from the stored unlock and status. Entering a state first calls Reset to drop what the previous
 * one built, then makes its own property and publishes the status last, so a listener finds the
 * matching property in place.
 */
#include "frame/events/event_element_controller.h"

#include "engine/platform/preferences.h"
#include "engine/tasks/task.h"
#include "frame/adverts/adv_services.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/scene_loader.h"

namespace frame {

EventElementController::EventElementController(const MiniGameEventInfo& eventInfo, ISceneLoaderService& sceneLoader,
                                               IAdvService& advService, bool testing)
    : _eventInfo(eventInfo),
      _eventName(eventInfo.EventsDisplayName),
      _testing(testing),
      _statusChanged(eventInfo.InitStatus),
      _sceneLoader(sceneLoader),
      _advService(advService) {
  // Subscribed before StartUp, so a status change made while starting reaches the event info too.
  _statusChanged.Subscribe(*this, [this](Status status) { _eventInfo.SetCurrentStatus(status); });
  StartUp(_eventInfo.CurrentStatus());
}

EventElementController::~EventElementController() = default;

void EventElementController::StartUp(Status status) {
  // The unlock is keyed by the display name, while the dates use PrefsKey, so renaming an event on
  // screen loses its stored unlock. An unlock found here overrides every status, Hidden included.
  const bool unlocked = Prefs().GetInt(_eventName + std::string(UNLOCKED_SUFFIX)) == 1 || _eventInfo.IsUnlocked;
  if (status == Status::Unlocked || unlocked) return Unlock();
  switch (status) {
    case Status::WaitingTimer:
      return EnterWaitingTimer();
    case Status::WaitingReward:
      return EnterWaitingReward();
    case Status::Hidden:
      return;
    default:
      throw std::out_of_range("status: not a status of an event");
  }
}

// The interval ends first, because its tick writes through _lastTime. Both pointers are left null,
// so a repeated call does nothing more.
void EventElementController::Reset() {
  _interval.EndActivities();
  if (_lastTime) _lastTime->Dispose();
  if (_rewardCount) _rewardCount->Dispose();
  _lastTime.reset();
  _rewardCount.reset();
}

void EventElementController::Unlock() {
  Reset();
  Prefs().SetInt(_eventName + std::string(UNLOCKED_SUFFIX), 1);
  _statusChanged.Set(Status::Unlocked);
}

void EventElementController::EnterWaitingTimer() {
  Reset();
  const auto now = Time().Calendar();
  const std::string startKey = Key(START_DAYTIME), endKey = Key(END_DAYTIME);
  const auto start = PlayerPrefsDateTime::GetDateTime(startKey, now);
  // The duration only matters while no end is stored: a stored end wins, even if the event's
  // duration changes later.
  const Span duration = _testing ? Span(std::chrono::minutes(1)) : Span(_eventInfo.Duration());
  _endTime = PlayerPrefsDateTime::GetDateTime(endKey, start + duration);
  // A date that did not read counts as absent, and is written afresh.
  if (PlayerPrefsDateTime::GetDateTime(endKey, {}) != _endTime) PlayerPrefsDateTime::SetDateTime(endKey, _endTime);
  // With an empty fallback, a stored start reads back equal and is left alone, while an absent one
  // reads as the epoch and gets written.
  if (PlayerPrefsDateTime::GetDateTime(startKey, {}) != start) PlayerPrefsDateTime::SetDateTime(startKey, start);
  _lastTime = std::make_unique<Property<Span>>(_endTime - now);
  // A wait that ran out while the game was closed goes straight to the reward state, without
  // publishing WaitingTimer.
  if (_lastTime->Value() < Span::zero()) return EnterWaitingReward();
  Every(
      _interval, 1,
      [this] {
        // Recomputed from the calendar rather than counted down, so late ticks add no drift.
        _lastTime->Set(_endTime - Time().Calendar());
        // This disposes _lastTime and ends the interval, so nothing after it may use either.
        if (_lastTime->Value() < Span::zero()) EnterWaitingReward();
      },
      TimeBase::Real);
  _statusChanged.Set(Status::WaitingTimer);
}

void EventElementController::EnterWaitingReward() {
  Reset();
  _rewardCount = std::make_unique<Property<int>>(_eventInfo.CurrentRewardCount());
  _statusChanged.Set(Status::WaitingReward);
}

void EventElementController::OnClickReward() {
  // The callback holds a bare `this`, so the controller must outlive the request.
  _advService.RewardRequest([this] { IncreaseRewardCount(); }, "EventUnlockReward:" + _eventInfo.InAppId);
}

void EventElementController::IncreaseRewardCount() {
  if (CurrentStatusValue() != Status::WaitingReward) return;
  _eventInfo.SetCurrentRewardCount(AddSaturated(_eventInfo.CurrentRewardCount(), 1));
  // Published before the unlock check, since Unlock disposes this property. With 3 needed and 2
  // counted, listeners see 3 and then the Unlocked status.
  if (_rewardCount) _rewardCount->Set(_eventInfo.CurrentRewardCount());
  if (_eventInfo.CurrentRewardCount() >= _eventInfo.NeededRewardCount) Unlock();
}

void EventElementController::OnLoadEvent() {
  if (CurrentStatusValue() != Status::Unlocked) return;
  // Written before loading, so that the scene can read them as it starts.
  for (const PrefsValue& value : _eventInfo.AdditionalKeys) value.Write();
  _sceneLoader.LoadScene(_eventInfo.SceneName);
}

void EventElementController::Dispose() {
  EndActivities();
  _statusChanged.Dispose();
  Reset();
}

namespace {
// The items of the brawl's robot event are unlocked under the event's name once more than this many of its stages
// are won.
constexpr int kStagesToUnlockBrawlItems = 4;

void UnlockBrawlItemsPastTheirStages() {
  const std::string stage = std::string(Consts::OCULLO_EVENT) + std::string(PlayerPrefsConsts::STAGE_SUFFIX);
  // Four won stages leave the items as they are; the fifth stores the 1.
  if (Prefs().GetInt(stage, 0) > kStagesToUnlockBrawlItems) Prefs().SetInt(Consts::OCULLO_EVENT, 1);
}
}  // namespace

void EventsService::Initialize() {
  UnlockBrawlItemsPastTheirStages();
  for (const MiniGameEventInfo& info : _miniGameEventsData.EventInfos) {
    auto controller =
        std::make_unique<EventElementController>(info, _sceneLoaderService, _advService, _miniGameEventsData.Test);
    auto& slot = _eventElementControllers[info.PrefsKey];
    // If two entries share a key, the second takes the slot and the first moves here, so it is not
    // destroyed by the assignment and Dispose still reaches it.
    if (slot) _displaced.push_back(std::move(slot));
    slot = std::move(controller);
  }
}

void EventsService::Dispose() {
  for (auto& [key, controller] : _eventElementControllers) controller->Dispose();
  for (auto& controller : _displaced) controller->Dispose();
}

}  // namespace frame
