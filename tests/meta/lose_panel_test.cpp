/*
 * Tests the panel shown after a loss, where a ticket or a paid advert revives the player. The
 * fixture wires a controller to its view, settings, adverts and tickets, and counts the revivals
 * it signals. A test shows the panel, clicks its buttons and, for an advert, decides whether and
 * when it pays.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "frame/adverts/adv_services.h"
#include "frame/services/analytics.h"
#include "frame/services/tickets.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/lose_controller.h"
#include "sandbox/inventory/widgets.h"
#include "support/world_test.h"

namespace meta {
namespace {

// An advert that pays, or not, when it is told to; it remembers where it was asked for.
struct Adverts final : Object, frame::IAdvService {
  void RewardRequest(std::function<void()> action, std::string reward) override {
    placements.push_back(std::move(reward));
    pending = std::move(action);
  }
  void Pay() {
    // The action is taken out before it runs, so a second Pay() does nothing, and a new request
    // made from inside the action isn't wiped.
    if (auto paid = std::exchange(pending, {})) paid();
  }

  std::vector<std::string> placements;
  std::function<void()> pending;
};

class LosePanel : public WorldTest {
 protected:
  LosePanel() {
    lose.View = Make(R"({"extends": "ui/kit/lose"})")->Get<LoseView>();
    lose.Start();
    lose.Revived().Subscribe(lose, [this] { ++revives; });
    // This name comes back as the advert's placement and at the end of the ticket's analytics
    // record.
    lose.GetMeta = "Survival";
  }
  // Runs before the members are destroyed, so the services are still there while the controller is
  // disposed.
  ~LosePanel() override { lose.Dispose(); }

  void Show() {
    // SetState is followed by ProcessState here, and Back is in Hide(), so each helper returns
    // with the change processed.
    lose.SetState({.IsActive = true, .InFocus = true});
    lose.ProcessState();
  }
  void Hide() {
    lose.Back();
    lose.ProcessState();
  }
  static void Click(const Ref<Button>& button) { button->OnClick(PointerEvent{}); }
  const std::deque<std::string>& Sent() const { return analytics.Sent(); }

  frame::UiSettingsService settings;
  Adverts adverts;
  frame::Analytics analytics;
  frame::TicketService tickets{analytics};
  // Declared after the services it is given, so it is built after them and destroyed before them.
  LoseController lose{settings, adverts, tickets};
  int revives = 0;
};

TEST_F(LosePanel, ATicketRevivesOnceAndIsRecordedUnderTheModesMeta) {
  tickets.SetCurrentTicketsCount(1);
  Show();
  Click(lose.View->TicketWidget->Button);
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(tickets.CurrentTicketsCount(), 0);
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().back(), "TicketUsage:Revive:Survival");
  // Out of tickets: the panel stays as it is.
  Click(lose.View->TicketWidget->Button);
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(Sent().back(), "TicketUsage:Revive:Survival");
}

TEST_F(LosePanel, AnAdvertRevivesOnlyOnceItHasPaid) {
  Show();
  Click(lose.View->Continue);
  EXPECT_EQ(adverts.placements, std::vector<std::string>{"Survival"});
  EXPECT_EQ(revives, 0);
  adverts.Pay();
  EXPECT_EQ(revives, 1);
  // An advert that never pays revives nothing, and the panel offers it again.
  Click(lose.View->Continue);
  adverts.pending = {};
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(adverts.placements.size(), 2u);
}

TEST_F(LosePanel, AnAdvertThatPaysAfterThePanelHasGoneRevivesNothing) {
  // Declared outside the block to outlive the controller: it still holds the action from
  // Continue() when Pay() runs it, with `gone` already disposed and destroyed. The test then wants
  // no error to have been logged.
  Adverts late;
  Ref<LoseView> view = lose.View;
  {
    LoseController gone(settings, late, tickets);
    gone.View = view;
    gone.Start();
    gone.Continue();
    gone.Dispose();
  }
  late.Pay();
  EXPECT_TRUE(TakeErrors().empty());
}

// A button bound once for each Show() would ask for several adverts on one click, so the count of
// placements gives a double binding away.
TEST_F(LosePanel, ShowingTwiceBindsEachButtonOnce) {
  Show();
  Hide();
  Show();
  Show();
  Click(lose.View->Continue);
  EXPECT_EQ(adverts.placements.size(), 1u);
  // Hidden, the panel's buttons answer nothing.
  Hide();
  Hide();
  Click(lose.View->Continue);
  EXPECT_EQ(adverts.placements.size(), 1u);
}

// The setting reaches a panel that is already shown, the alpha going 0, 1, 0 with no second
// Show(). The click at alpha 0 must still lead to a revival.
TEST_F(LosePanel, InvisibleButtonsFadeThePanelOutAndKeepItWorking) {
  settings.SetInvisibleButtons(true);
  Show();
  EXPECT_EQ(lose.View->CanvasGroup->Alpha(), 0);
  settings.SetInvisibleButtons(false);
  EXPECT_EQ(lose.View->CanvasGroup->Alpha(), 1);
  settings.SetInvisibleButtons(true);
  EXPECT_EQ(lose.View->CanvasGroup->Alpha(), 0);
  Click(lose.View->Continue);
  adverts.Pay();
  EXPECT_EQ(revives, 1);
}

}  // namespace
}  // namespace meta
