/*
 * Tests a presenter that puts a ticket price on a button's action. The fixture builds the widget
 * and the ticket service, and a test sets the balance it needs before making its own presenter
 * over them. Clicks go straight to the button, and the results are read from the run counter, the
 * balance and the widget's offset.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_box.h"
#include "frame/services/analytics.h"
#include "frame/services/tickets.h"
#include "meta/ticket/action_ticket_presenter.h"
#include "sandbox/inventory/widgets.h"
#include "support/world_test.h"

namespace meta {
namespace {

class ActionTicket : public WorldTest {
 protected:
  ActionTicket() {
    widget = Make(R"({
      "components": {"RectBox": {"_offset": [120, -40]}, "Image": {}, "Button": {},
                     "ButtonWidget": {"Button": ".", "BG": ".", "Ico": "Ico"}},
      "children": {"Ico": {"components": {"RectBox": {}, "Icon": {"_glyph": "ticket"}}}}
    })")
                 ->Get<sandbox::ButtonWidget>();
    RunFrames(1);
  }
  void Click() { widget->Button->OnClick(PointerEvent{}); }
  Vec2 Offset() const { return widget->Self().Get<RectBox>()->Offset(); }

  Ref<sandbox::ButtonWidget> widget;
  // Declared before `tickets`, which is built from it.
  frame::Analytics analytics;
  frame::TicketService tickets{analytics};
  int runs = 0;
};

// The first click takes the balance from 1 to 0 and runs the action. The second finds 0, so
// neither number moves.
TEST_F(ActionTicket, RunsTheActionOnlyWhenATicketWasSpent) {
  tickets.SetCurrentTicketsCount(1);
  ActionTicketPresenter presenter(
      *widget, tickets, [this] { ++runs; }, "Roulette:Spin");
  Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(tickets.CurrentTicketsCount(), 0);
  Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(tickets.CurrentTicketsCount(), 0);
}

// The condition is asked at each click: it captures `ready` by reference, so flipping the flag is
// enough to let the second click spend.
TEST_F(ActionTicket, AClickWhileItsConditionIsFalseSpendsNothing) {
  tickets.SetCurrentTicketsCount(2);
  bool ready = false;
  ActionTicketPresenter presenter(
      *widget, tickets, [this] { ++runs; }, "Roulette:Take");
  presenter.SetCondition([&] { return ready; });
  Click();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(tickets.CurrentTicketsCount(), 2);
  ready = true;
  Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(tickets.CurrentTicketsCount(), 1);
}

// Three tickets are left in hand, so an empty balance can't be what stops the click.
TEST_F(ActionTicket, ClicksAfterDisposalDoNothing) {
  tickets.SetCurrentTicketsCount(3);
  ActionTicketPresenter presenter(
      *widget, tickets, [this] { ++runs; }, "EventUnlock:Katana_event");
  presenter.Dispose();
  Click();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(tickets.CurrentTicketsCount(), 3);
}

// Centring clears x and keeps y, (120, -40) to (0, -40). The move to (300, 10) shows that the
// return uses a remembered offset, not the current one.
TEST_F(ActionTicket, ComesBackFromTheCentreToWhereItWasMade) {
  ActionTicketPresenter presenter(
      *widget, tickets, [] {}, "Roulette:Take");
  presenter.MoveToCenter();
  EXPECT_EQ(Offset(), Vec2(0, -40));
  widget->Self().Get<RectBox>()->SetOffset({300, 10});
  presenter.ReturnFromCenter();
  EXPECT_EQ(Offset(), Vec2(120, -40));
  presenter.SetState(false);
  EXPECT_FALSE(widget->Self().IsActiveSelf());
  presenter.SetState(true);
  EXPECT_TRUE(widget->Self().IsActiveSelf());
}

}  // namespace
}  // namespace meta
