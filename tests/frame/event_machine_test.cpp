/*
 * A timed event moves from waiting for its date, to counting adverts, to unlocked, and these tests
 * walk it through those states. The fixture pins the calendar, describes an event lasting two days
 * and needing two rewards, and supplies an advert service that pays at once. Progress lives in
 * preferences, so a new controller must resume where stored keys put it. The last test covers a
 * separate unlock made when the events service initializes.
 */
#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "frame/adverts/adv_services.h"
#include "frame/events/event_element_controller.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/scene_loader.h"
#include "support/world_test.h"

namespace frame {
namespace {

using Status = EventElementController::Status;
using namespace std::chrono_literals;

// Runs the action inside the request, so the reward is already counted when the click returns.
struct PayingAdverts : Object, IAdvService {
  void RewardRequest(std::function<void()> action, std::string reward) override {
    placements.push_back(reward);
    action();
  }
  std::vector<std::string> placements;
};

class EventMachine : public WorldTest {
 protected:
  EventMachine() {
    // Set before any controller exists, so that end dates are worked out from a fixed moment. Two
    // days from 31 January also crosses the end of a month.
    Time().SetCalendar(kNow);
    info.PrefsKey = "Katana_event";
    info.InAppId = "katana";
    info.EventsDisplayName = "Katana";
    info.Days = 2;
    info.SceneName = "Yard";
    info.NeededRewardCount = 2;
  }
  std::unique_ptr<EventElementController> Make(bool testing = false) {
    return std::make_unique<EventElementController>(info, loader, adverts, testing);
  }

  static inline const Clock::Date kNow = std::chrono::sys_days{std::chrono::year{2030} / 1 / 31} + 10h;
  MiniGameEventInfo info;
  SceneLoaderService loader;
  PayingAdverts adverts;
};

struct StartCase {
  const char* name;
  // Before the controller is made.
  std::function<void(MiniGameEventInfo&)> prepare;
  Status expect;
};

TEST_F(EventMachine, StartsWhereTheStoredKeysPutIt) {
  // Being unlocked, by key or by flag, wins over an initial Hidden status. An end date already
  // past leads to the adverts, and one that cannot be read starts the wait afresh.
  const StartCase cases[] = {
      {"FreshInstall", [](MiniGameEventInfo&) {}, Status::WaitingTimer},
      {"WaitOver",
       [](MiniGameEventInfo& i) { PlayerPrefsDateTime::SetDateTime(i.PrefsKey + "End_DayTime", kNow - 1s); },
       Status::WaitingReward},
      {"UnlockKey", [](MiniGameEventInfo&) { Prefs().SetInt("KatanaIS_UNLOCKED", 1); }, Status::Unlocked},
      {"UnlockedFromTheStart", [](MiniGameEventInfo& i) { i.IsUnlocked = true; }, Status::Unlocked},
      {"HiddenButUnlocked",
       [](MiniGameEventInfo& i) {
         i.InitStatus = Status::Hidden;
         i.IsUnlocked = true;
       },
       Status::Unlocked},
      {"Hidden", [](MiniGameEventInfo& i) { i.InitStatus = Status::Hidden; }, Status::Hidden},
      {"EndDateNotANumber", [](MiniGameEventInfo& i) { Prefs().SetString(i.PrefsKey + "End_DayTime", "soon"); },
       Status::WaitingTimer},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs().DeleteAll();
    // Each case edits the shared info, and the controller reports its status there too. The copy
    // is put back at the end, and the stored keys are wiped first, so no case sees the one before.
    MiniGameEventInfo saved = info;
    c.prepare(info);
    const auto controller = Make();
    EXPECT_EQ(controller->CurrentStatusValue(), c.expect);
    EXPECT_EQ(info.CurrentStatus(), c.expect);
    controller->Dispose();
    info = saved;
  }
}

TEST_F(EventMachine, WaitsItsDaysThenCountsAdvertsThenUnlocks) {
  auto controller = Make();
  ASSERT_EQ(controller->CurrentStatusValue(), Status::WaitingTimer);
  EXPECT_EQ(controller->LastTime()->Value(), std::chrono::system_clock::duration(48h));
  // Not waiting for adverts yet: counting one does nothing.
  controller->IncreaseRewardCount();
  EXPECT_EQ(info.CurrentRewardCount(), 0);

  // One second past the 48 hours. Moving the calendar is not enough: time must also run for the
  // controller to notice.
  Time().SetCalendar(kNow + 48h + 1s);
  RunFor(1.1f);
  ASSERT_EQ(controller->CurrentStatusValue(), Status::WaitingReward);
  // Two rewards are needed. The click brings the first through an advert, whose placement ends in
  // the event's InAppId, and the direct call below brings the second and unlocks.
  controller->OnClickReward();
  EXPECT_EQ(adverts.placements, std::vector<std::string>{"EventUnlockReward:katana"});
  EXPECT_EQ(controller->RewardCount()->Value(), 1);
  controller->IncreaseRewardCount();
  EXPECT_EQ(controller->CurrentStatusValue(), Status::Unlocked);
  EXPECT_EQ(Prefs().GetInt("KatanaIS_UNLOCKED"), 1);

  // Counting once unlocked changes nothing.
  controller->IncreaseRewardCount();
  EXPECT_EQ(info.CurrentRewardCount(), 2);
}

TEST_F(EventMachine, AWaitBegunKeepsItsEndAcrossARestartAndTheTestFlag) {
  // Made and disposed only to leave the end date in the preferences. An hour later 48 - 1 = 47
  // hours remain: neither the new controller nor its testing flag restarts or shortens the wait.
  Make()->Dispose();
  Time().SetCalendar(kNow + 1h);
  const auto controller = Make(/*testing=*/true);
  EXPECT_EQ(controller->LastTime()->Value(), std::chrono::system_clock::duration(47h));
}

TEST_F(EventMachine, StartingWritesTheExtraKeysAndLoadsOnlyOnceUnlocked) {
  info.AdditionalKeys.push_back({"CURRENT_EVENT_NAME", PrefsType::String, "Katana_event", 0, 0});
  info.SceneName = "Nowhere";
  auto controller = Make();
  controller->OnLoadEvent();
  // While the event is locked, the load request returns without writing any of the extra keys.
  // After the forced unlock the same call writes them.
  EXPECT_FALSE(Prefs().HasKey("CURRENT_EVENT_NAME"));
  controller->ForceCheatsUnlock();
  controller->OnLoadEvent();
  EXPECT_EQ(PlayerPrefsConsts::CurrentEvent(), "Katana_event");
  // The scene does not exist: the loader says so and stays.
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(EventMachine, StartingUnlocksTheBrawlItemsOncePastTheirFourthStage) {
  // The stage must be beyond 4: a stored 4 leaves the key at 0, and 5 sets it to 1. The keys are
  // written first because initialization reads them.
  for (const auto& [stage, unlocked] : {std::pair{4, 0}, {5, 1}}) {
    Prefs().SetInt("Ocullo_event", 0);
    Prefs().SetInt("Ocullo_event_STAGE", stage);
    IMiniGameEventsData none;
    EventsService events(none, loader, adverts);
    events.Initialize();
    EXPECT_EQ(Prefs().GetInt("Ocullo_event", -1), unlocked) << stage;
    events.Dispose();
  }
}

}  // namespace
}  // namespace frame
