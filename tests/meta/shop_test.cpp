#include "meta/shop/shop.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/adverts/adv_services.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/analytics.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "meta/events/event_cards.h"
#include "sandbox/inventory/widgets.h"
#include "support/world_test.h"

namespace meta {
namespace {

struct Events final : frame::IEventsService {
  const std::map<std::string, std::unique_ptr<frame::EventElementController>, std::less<>>& EventElementControllers()
      const override {
    return controllers;
  }
  std::map<std::string, std::unique_ptr<frame::EventElementController>, std::less<>> controllers;
};

// Grants the reward only while `earn` is set.
struct Adverts : Object, frame::IAdvService {
  void RewardRequest(std::function<void()> action, std::string reward) override {
    // Noted before the reward is decided, so an advert that earns nothing still counts as asked
    // for.
    asked.push_back(reward);
    // Runs inside the request, so a test can check the tickets straight after the tap.
    if (earn) action();
  }
  bool earn = true;
  std::vector<std::string> asked;
};

struct NoScenes : Object, frame::ISceneLoaderService {
  const std::string& LastScene() const override { return none; }
  void LoadChallenges() override {}
  void LoadGame() override {}
  void LoadLastScene() override {}
  void LoadMain() override {}
  void LoadScene(std::string) override {}
  const Signal<>& OnSceneChange() const override { return changed; }
  std::string none;
  Signal<> changed;
};

class ShopTest : public WorldTest {
 protected:
  // The parameter hides the member of the same name, which is why the map is reached through this.
  void Open(std::vector<std::string> events) {
    for (const std::string& key : events) {
      frame::MiniGameEventInfo& info = infos.emplace_back();
      info.PrefsKey = key;
      info.EventsDisplayName = key;
    }
    // Starts only when all the records are in: a vector that grows may move its elements, and a
    // reference to an earlier record would no longer hold.
    for (const frame::MiniGameEventInfo& info : infos) {
      this->events.controllers[info.PrefsKey] =
          std::make_unique<frame::EventElementController>(info, scenes, adverts, false);
    }
    shop = std::make_unique<ShopController>(tickets, adverts, this->events);
    shop->View = Make(R"({"components": {"Canvas": {}}, "children": {"Shop": {"extends": "ui/shop/shop"}}})")
                     ->Find("Shop")
                     ->Get<ShopView>();
    shop->Start();
    Show(true);
  }
  // Sets the state and processes it at once, so the shop has already changed when this returns.
  void Show(bool shown) {
    shop->SetState({shown, shown, 0});
    shop->ProcessState();
  }
  // What Find gives is used unchecked, so the name has to belong to an object in the shop's view
  // that has a Button.
  void Tap(const char* name) { shop->View->Self().Find(name)->Get<Button>()->OnClick(PointerEvent{}); }
  bool Shown(const char* name) { return shop->View->Self().Find(name)->IsActive(); }
  // The shop goes first, as it was given the events, and then the controllers. Both are done here
  // because the adverts and the scenes are declared after the events and so destroyed before them.
  ~ShopTest() override {
    if (shop) shop->Dispose();
    for (auto& [key, controller] : events.controllers) controller->Dispose();
  }

  std::vector<frame::MiniGameEventInfo> infos;
  Events events;
  NoScenes scenes;
  Adverts adverts;
  frame::Analytics analytics;
  frame::TicketService tickets{analytics};
  std::unique_ptr<ShopController> shop;
};

TEST_F(ShopTest, TheFreeTicketIsGrantedOnlyForAnAdvertWatchedToTheEnd) {
  Open({});
  Tap("FreeTicket");
  EXPECT_EQ(tickets.CurrentTicketsCount(), 1);
  EXPECT_EQ(shop->View->TicketCount->Value(), "1");
  adverts.earn = false;
  Tap("FreeTicket");
  // Still 1: the second advert was asked for, as the list below shows, but did not call back.
  EXPECT_EQ(tickets.CurrentTicketsCount(), 1);
  EXPECT_EQ(adverts.asked, (std::vector<std::string>{"TicketWatched", "TicketWatched"}));
}

TEST_F(ShopTest, TabsShowTheirOwnPageAndTheShopReopensOnTickets) {
  Open({});
  // Hides the fixture's ticket service for the rest of this test; here the name means the tab.
  ShopPanelButtonPresenter* const tickets = shop->View->TicketsPresenter.Get();
  ShopPanelButtonPresenter* const free = shop->View->CategoryFreePresenter.Get();
  EXPECT_EQ(shop->ActivePresenter(), tickets);
  EXPECT_TRUE(tickets->Content->IsActive());
  EXPECT_FALSE(free->Content->IsActive());
  free->Select();
  EXPECT_EQ(shop->ActivePresenter(), free);
  EXPECT_FALSE(tickets->Content->IsActive());
  EXPECT_TRUE(free->Content->IsActive());
  const Color selected = free->ButtonWidget->BG->Tint();
  // Selecting the tab that is already open changes nothing; it is not a switch that would close
  // the page.
  free->Select();
  EXPECT_EQ(free->ButtonWidget->BG->Tint(), selected);
  EXPECT_TRUE(free->Content->IsActive());
  // Closed with the free tab open, to show that the choice does not last until the next opening.
  Show(false);
  Show(true);
  EXPECT_EQ(shop->ActivePresenter(), tickets);
  EXPECT_TRUE(tickets->Content->IsActive());
}

TEST_F(ShopTest, TheFreeTabHoldsTheCardsOfItsEventsThatExistAndSaysSoWhenThereAreNone) {
  // Both events get a controller but only one gets a card, so having a controller is not enough
  // for an event to appear on this tab.
  Open({"Katana_event", "Dance_event"});
  const auto cards = shop->View->FreeHolder->GetAllInChildren<BigEventElement>();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]->Key(), "Katana_event");
  EXPECT_FALSE(shop->View->FreeEmpty->IsActiveSelf());
}

TEST_F(ShopTest, WithNoEventTheFreeTabSaysOneIsComing) {
  Open({});
  EXPECT_TRUE(shop->View->FreeHolder->GetAllInChildren<BigEventElement>().empty());
  // Asks for the object's own switch, since the shop opens on tickets and the free page is not
  // showing at this point.
  EXPECT_TRUE(shop->View->FreeEmpty->IsActiveSelf());
}

}  // namespace
}  // namespace meta
