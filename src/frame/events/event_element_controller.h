#pragma once

// One timed event's way to being unlocked: a wait of some days from a stored start, then a number of rewarded
// adverts or tickets, then unlocked for good. Every card of the event is a view of its controller.

#include <chrono>
#include <map>
#include <memory>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "frame/data/events_data.h"

namespace frame {

class ISceneLoaderService;
class IAdvService;

class EventElementController final : public Object {
 public:
  using Status = MiniGameEventInfo::MiniGameEventStatus;
  using Span = std::chrono::system_clock::duration;
  static constexpr std::string_view START_DAYTIME = "Start_DayTime";
  static constexpr std::string_view END_DAYTIME = "End_DayTime";
  // After an event's name, the key of its unlock (1 unlocked).
  static constexpr std::string_view UNLOCKED_SUFFIX = "IS_UNLOCKED";

  // Finds its place from what is stored at once.
  EventElementController(const MiniGameEventInfo& eventInfo, ISceneLoaderService& sceneLoader, IAdvService& advService,
                         bool testing);
  ~EventElementController() override;

  const Property<Status>& StatusChanged() const { return _statusChanged; }
  Status CurrentStatusValue() const { return _statusChanged.Value(); }
  // Made afresh at each entry to WaitingTimer; null otherwise.
  const Property<Span>* LastTime() const { return _lastTime.get(); }
  // Made afresh at each entry to WaitingReward; null otherwise.
  const Property<int>* RewardCount() const { return _rewardCount.get(); }
  const MiniGameEventInfo& EventInfo() const { return _eventInfo; }

  void OnClickReward();
  // Counts one advert or ticket; does nothing unless the event is waiting for one.
  void IncreaseRewardCount();
  // Writes the event's extra preferences and loads its scene, once it is unlocked.
  void OnLoadEvent();
  void ForceCheatsUnlock() { Unlock(); }
  void Dispose();

 private:
  void StartUp(Status status);
  void Reset();
  void Unlock();
  void EnterWaitingTimer();
  void EnterWaitingReward();
  std::string Key(std::string_view suffix) const { return _eventInfo.PrefsKey + std::string(suffix); }

  const MiniGameEventInfo& _eventInfo;
  std::string _eventName;
  bool _testing;
  Property<Status> _statusChanged;
  ISceneLoaderService& _sceneLoader;
  IAdvService& _advService;
  std::unique_ptr<Property<Span>> _lastTime;
  std::unique_ptr<Property<int>> _rewardCount;
  std::chrono::system_clock::time_point _endTime;
  Lifetime _interval;
};

class IEventsService : public Interface {
 public:
  virtual const std::map<std::string, std::unique_ptr<EventElementController>, std::less<>>& EventElementControllers()
      const = 0;
};

// One controller for each event of the data, made when the project starts and kept for the run. Starting also
// unlocks the items of an event whose stages are won, so that every scene after it finds them unlocked.
class EventsService final : public Service, public IEventsService {
 public:
  EventsService(const IMiniGameEventsData& miniGameEventsData, ISceneLoaderService& sceneLoaderService,
                IAdvService& advService)
      : _miniGameEventsData(miniGameEventsData), _sceneLoaderService(sceneLoaderService), _advService(advService) {}

  void Initialize() override;
  void Dispose() override;
  const std::map<std::string, std::unique_ptr<EventElementController>, std::less<>>& EventElementControllers()
      const override {
    return _eventElementControllers;
  }

 private:
  const IMiniGameEventsData& _miniGameEventsData;
  ISceneLoaderService& _sceneLoaderService;
  IAdvService& _advService;
  std::map<std::string, std::unique_ptr<EventElementController>, std::less<>> _eventElementControllers;
  // Controllers that a later one of the same key displaced; they live on until disposal.
  std::vector<std::unique_ptr<EventElementController>> _displaced;
};

}  // namespace frame
