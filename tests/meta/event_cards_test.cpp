#include "meta/events/event_cards.h"

#include <gtest/gtest.h>

#include "engine/reactive/signal.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "frame/adverts/adv_services.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/analytics.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "meta/events/scroll_events_holder.h"
#include "support/world_test.h"

namespace meta {
namespace {

using namespace std::chrono;
using frame::EventElementController;

// Hours are never folded into days, so 49 stays 49, and they have at least two digits but may take
// three. Parts of a second are dropped, 1999 ms showing as one second, and a time already past
// shows as zero.
TEST(Countdown, ShowsWholeHoursThenMinutesAndSeconds) {
  const struct {
    system_clock::duration left;
    const char* shown;
  } cases[] = {
      {hours(49) + minutes(5) + seconds(7), "49:05:07"},
      {hours(3), "03:00:00"},
      {hours(100), "100:00:00"},
      {seconds(59), "00:00:59"},
      {milliseconds(1999), "00:00:01"},
      {-seconds(3), "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCountdown(c.left), c.shown);
}

// Runs the action inside the request, so a tap on the advert button has had its whole effect when
// it returns.
struct GrantingAdverts : Object, frame::IAdvService {
  void RewardRequest(std::function<void()> action, std::string reward) override {
    rewards.push_back(reward);
    action();
  }
  std::vector<std::string> rewards;
};

// Keeps the names given to LoadScene and loads nothing, so a test can tell whether an event was
// started.
struct RecordingLoader : Object, frame::ISceneLoaderService {
  const std::string& LastScene() const override { return last; }
  void LoadChallenges() override {}
  void LoadGame() override {}
  void LoadLastScene() override {}
  void LoadMain() override {}
  void LoadScene(std::string scene) override { loaded.push_back(scene); }
  const Signal<>& OnSceneChange() const override { return changed; }
  std::string last;
  std::vector<std::string> loaded;
  Signal<> changed;
};

class EventCardTest : public WorldTest {
 protected:
  EventCardTest() {
    info.PrefsKey = "Flamethrower_event";
    info.InAppId = "flamethrower";
    info.EventsDisplayName = "Flamethrower";
    info.SceneName = "Yard";
    info.NeededRewardCount = 2;
  }
  // The carousel tests keep controllers of their own and leave this one null, hence the check.
  ~EventCardTest() override {
    if (controller) controller->Dispose();
  }
  // The shipped big card, following a fresh controller of `info`.
  Ref<BigEventElement> Card(bool onlySelected = false) {
    // A second call replaces the controller and destroys the first, so a test that wants another
    // card disposes the old controller beforehand.
    controller = std::make_unique<EventElementController>(info, loader, adverts, false);
    const Ref<BigEventElement> card = Make(fmt::format(R"({{"extends": "ui/events/big_card",
                               "components": {{"BigEventElement": {{"_onClickOnlySelected": {}}}}}}})",
                                                       onlySelected))
                                          ->Get<BigEventElement>();
    card->SetUp(*controller, tickets);
    RunFrames(1);
    return card;
  }
  bool Shown(const Ref<BigEventElement>& card, const char* name) { return card->Self().Find(name)->IsActive(); }
  std::string TextOf(const Ref<BigEventElement>& card, const char* name) {
    return card->Self().Find(name)->Get<Text>()->Value();
  }
  void Tap(const Ref<BigEventElement>& card, const char* name) {
    card->Self().Find(name)->Get<Button>()->OnClick(PointerEvent{});
  }

  frame::MiniGameEventInfo info;
  RecordingLoader loader;
  GrantingAdverts adverts;
  frame::Analytics analytics;
  frame::TicketService tickets{analytics};
  std::unique_ptr<EventElementController> controller;
};

// `Days` keeps its default here, which shows as 24 hours to wait.
TEST_F(EventCardTest, WaitingForItsDaysShowsTheCountdownAndNoButtons) {
  const Ref<BigEventElement> card = Card();
  EXPECT_EQ(TextOf(card, "EventTimer"), "24:00:00");
  EXPECT_EQ(TextOf(card, "EventName"), "Flamethrower");
  EXPECT_FALSE(Shown(card, "EventAdvert"));
  EXPECT_FALSE(Shown(card, "EventTicket"));
  EXPECT_FALSE(Shown(card, "EventPlay"));
}

TEST_F(EventCardTest, AnAdvertAndATicketEachCountOneAndTheLastUnlocksIt) {
  // `Days` must be set before Card(), which makes the controller from `info`.
  info.Days = 0;
  tickets.SetCurrentTicketsCount(1);
  const Ref<BigEventElement> card = Card();
  // With no days to wait, the event is asking for its rewards by the time 1.1 seconds have run.
  RunFor(1.1f);
  ASSERT_EQ(controller->CurrentStatusValue(), EventElementController::Status::WaitingReward);
  EXPECT_EQ(TextOf(card, "EventCount"), "0/2");
  EXPECT_EQ(TextOf(card, "EventTimer"), "UNLOCK");
  // The advert takes the count from 0/2 to 1/2. The ticket is the second of the two needed, so it
  // spends the balance of 1 and unlocks the event.
  Tap(card, "EventAdvert");
  EXPECT_EQ(adverts.rewards, std::vector<std::string>{"EventUnlockReward:flamethrower"});
  EXPECT_EQ(TextOf(card, "EventCount"), "1/2");
  Tap(card, "EventTicket");
  EXPECT_EQ(tickets.CurrentTicketsCount(), 0);
  EXPECT_EQ(controller->CurrentStatusValue(), EventElementController::Status::Unlocked);
  EXPECT_TRUE(Shown(card, "EventPlay"));
  EXPECT_TRUE(Shown(card, "Border"));
  EXPECT_FALSE(Shown(card, "EventAdvert"));
  EXPECT_FALSE(Shown(card, "EventTicket"));
}

TEST_F(EventCardTest, ATapStartsOnlyAnUnlockedEventAndACardThatAsksForSelectionFirstOnlyTells) {
  const Ref<BigEventElement> locked = Card();
  Tap(locked, "Content");
  EXPECT_TRUE(loader.loaded.empty());
  controller->Dispose();

  info.IsUnlocked = true;
  const Ref<BigEventElement> card = Card(true);
  int told = 0;
  // The comparison adds 1 only when the card reported is this one, so a signal naming another card
  // would leave `told` at 0.
  card->OnClickNotSelected().Subscribe(*card, [&](BigEventElement* tapped) { told += tapped == card.Get(); });
  Tap(card, "Content");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(loader.loaded.empty());
  // Once selected, the same tap loads the scene and tells no one: `told` stays at 1.
  card->Select();
  Tap(card, "Content");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(loader.loaded, std::vector<std::string>{"Yard"});
}

class CarouselTest : public EventCardTest {
 protected:
  // The shipped carousel on a 1920-unit canvas, with a card for each of `events` events.
  Ref<ScrollEventsHolder> Carousel(int events) {
    // The fixed canvas width is what the 1920 in Centred() stands on.
    view = Make(R"({"components": {"Canvas": {}, "RectBox": {"_size": [1920, 1080]}},
                    "children": {"View": {"extends": "ui/events/carousel"}}})")
               ->Find("View")
               ->Get<ScrollEventsHolder>();
    for (int i = 0; i < events; ++i) {
      frame::MiniGameEventInfo& event = infos.emplace_back();
      event.PrefsKey = fmt::format("event{}", i);
    }
    // The cards wait for a second loop because adding to `infos` may move the entries already in
    // it, and a reference taken earlier would then dangle.
    for (const frame::MiniGameEventInfo& event : infos) {
      controllers.push_back(std::make_unique<EventElementController>(event, loader, adverts, false));
      const Ref<BigEventElement> card =
          Template("ui/events/big_card").Instantiate<BigEventElement>({.Parent = Ref(&view->Content().Self())});
      card->SetUp(*controllers.back(), tickets);
      view->AddEvent(card);
    }
    view->Setup();
    return view;
  }
  ~CarouselTest() override {
    for (auto& made : controllers) made->Dispose();
  }
  // Where the card at `index` stands when it is in the middle.
  float Centred(int index) const { return (1920.f - 480) / 2 - 480.f * static_cast<float>(index); }

  Ref<ScrollEventsHolder> view;
  std::vector<frame::MiniGameEventInfo> infos;
  std::vector<std::unique_ptr<EventElementController>> controllers;
};

// One event makes three elements: a spacer at 0, the card at 1 and a spacer at 2. Every index
// asked for, in range or not, therefore ends at 1, where the content stands at 720 - 480 = 240.
TEST_F(CarouselTest, SpacersKeepEveryScrollOnARealCard) {
  Carousel(1);
  EXPECT_EQ(view->ElementCount(), 3);
  for (int index : {-4, 0, 1, 2, 9}) {
    view->ScrollTo(index, 0);
    EXPECT_EQ(view->CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(view->Content().Offset().x, Centred(1));
    EXPECT_TRUE(view->Element(1)->Selected());
  }
  // An unknown key falls back to the first real card.
  EXPECT_EQ(view->FindArrayIndex("no such event"), 1);
  // The row is narrower than the screen, which once divided by nothing.
  view->SetNormalizedScrollPosition(0.5f);
  // Three places of 480 make 1440 units, less than the 1920 of the screen.
  EXPECT_FLOAT_EQ(view->Content().Offset().x, Centred(1));
}

// Four events take indexes 1 to 4 between the spacers, so "event3", counted from zero, is at 4 and
// Right has nowhere to go.
TEST_F(CarouselTest, OpensOnTheLastCardByKeyAndStepsBetweenTheRealCards) {
  Carousel(4);
  view->ScrollTo("event3", 0);
  EXPECT_EQ(view->CurrentIndex(), 4);
  view->Right();
  EXPECT_EQ(view->CurrentIndex(), 4);
  view->Left();
  EXPECT_EQ(view->CurrentIndex(), 3);
  EXPECT_FALSE(view->Element(4)->Selected());
  // Left changes the index and the selection at once, but the content is given half a second to
  // arrive. It ends at 720 - 3 * 480 = -720.
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(view->Content().Offset().x, Centred(3));
}

// The expected indexes fit moving half a card the drag's way, then rounding to the nearest with
// halves to even. Going forward, 2.2 becomes 2.7 and snaps to 3; going back it becomes 1.7 and
// snaps to 2. On whole cards the tie decides: 2 gives 2.5 or 1.5, both rounding to 2, while 3
// gives 3.5 or 2.5 and so moves to 4 or 2.
TEST_F(CarouselTest, ASnapLeansTheDragsWayAndRoundsHalvesToEven) {
  Carousel(6);
  // Content moves left as the row advances, so 2.2 cards is 720 - 1056 = -336.
  const auto at = [&](float cards) { return Centred(0) - 480 * cards; };
  // Content x in cards from the start, the drag's way, and the card it snaps to.
  const struct {
    float cards;
    bool towardsStart;
    int index;
  } cases[] = {{2, false, 2}, {2, true, 2},    {2.2f, false, 3}, {2.2f, true, 2}, {3, true, 2},
               {3, false, 4}, {2.8f, true, 2}, {2.9f, false, 3}, {3.4f, true, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(view->SnapIndex(at(c.cards), c.towardsStart), c.index) << c.cards << (c.towardsStart ? " back" : "");
  }
}

}  // namespace
}  // namespace meta
