/*
 * Tests a card that shows a stat's level as a row of checks and offers ways to raise it: a free
 * button, or an advert with an optional ticket. The fixture builds the card from JSON, and the
 * tests set a level, switch between the ways, and read back tints and active flags. Reaching the
 * top level overrides the switches, so the tests of switching start below it.
 */
#include "meta/kit/boost_card.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "sandbox/inventory/widgets.h"
#include "support/world_test.h"

namespace meta {
namespace {

class BoostCardTest : public WorldTest {
 protected:
  // A card of five checks, with or without a ticket.
  Ref<BoostCard> Card(bool ticket) {
    // The repeat makes five children, which the card's `_checks` list below names as Check0 to
    // Check4.
    const std::string checks = R"("Checks": {"children": {"Check": {"repeat": {"count": 5, "step": [50, 0, 0]},
                                    "components": {"RectBox": {}, "Icon": {"_glyph": "check-circle"}}}}})";
    const std::string ways = R"("Free": {"extends": "ui/button"}, "Advert": {"extends": "ui/button"},
                                "Maxed": {"active": false}, "Picture": {"components": {"Icon": {"_glyph": "star"}}},
                                "Name": {"components": {"Text": {}}})";
    const std::string card =
        R"("FreeButton": "Free", "RewardButton": "Advert", "MaxedImage": "Maxed", "Icon": "Picture",
                                "Name": "Name", "_checks": ["Checks/Check0", "Checks/Check1", "Checks/Check2",
                                "Checks/Check3", "Checks/Check4"])";
    const std::string widget =
        R"("Ticket": {"extends": "ui/labelled_button",
                                   "components": {"ButtonWidget": {"Button": ".", "BG": ".", "Ico": "Icon"}}},)";
    // The commas travel with the optional pieces: `widget` ends in one and the "Ticket" field
    // begins with one. Without a ticket both pieces drop out whole, the JSON stays valid and the
    // card gets no ticket field.
    return Make("{\"components\": {\"BoostCard\": {" + card + (ticket ? R"(, "Ticket": "Ticket")" : "") +
                "}}, \"children\": {" + (ticket ? widget : "") + ways + ", " + checks + "}}")
        ->Get<BoostCard>();
  }
  static bool Shown(const Ref<Button>& button) { return button->Self().IsActiveSelf(); }
  // Walks the children by name up to the card's own count, so the result has one tint for each
  // check the card still keeps.
  static std::vector<Color> Checks(const BoostCard& card) {
    std::vector<Color> tints;
    for (int i = 0; i < card.Checks(); ++i) {
      tints.push_back(card.Self().Find("Checks/Check" + std::to_string(i))->Get<Icon>()->Tint());
    }
    return tints;
  }
};

// A level lights that many checks from the start of the row: 2 gives two lit and three unlit.
// Level 5 equals the number of checks, and that makes the card maxed.
TEST_F(BoostCardTest, LevelsLightTheirChecksAndTheLastMaxesTheCard) {
  const Ref<BoostCard> card = Card(true);
  ASSERT_EQ(card->Checks(), 5);
  const Color lit = BoostCard::kLit;
  const Color unlit = BoostCard::kUnlit;
  struct Case {
    int level;
    std::vector<Color> checks;
    bool max;
  };
  // One card goes through all the levels in turn, so each row also starts from what the row before
  // left.
  for (const Case& c : {Case{0, {unlit, unlit, unlit, unlit, unlit}, false},
                        Case{2, {lit, lit, unlit, unlit, unlit}, false}, Case{5, {lit, lit, lit, lit, lit}, true}}) {
    card->SetFillAmount(c.level);
    EXPECT_EQ(Checks(*card), c.checks) << "level " << c.level;
    EXPECT_EQ(card->IsMax(), c.max) << "level " << c.level;
  }
  // Maxed, both ways give way to the badge, and neither switch brings them back.
  for (const bool reward : {true, false}) {
    if (reward) {
      card->SwitchToReward();
    } else {
      card->SwitchToFree();
    }
    EXPECT_FALSE(Shown(card->FreeButton));
    EXPECT_FALSE(Shown(card->RewardButton));
    EXPECT_FALSE(card->Ticket->Self().IsActiveSelf());
    EXPECT_TRUE(card->MaxedImage->IsActiveSelf());
  }
}

// Cutting the row to 3 hides Check3 and lowers the top, so level 3 maxes a card that was built
// with five checks.
TEST_F(BoostCardTest, AStatOfFewerLevelsKeepsThatManyChecksAndMaxesAtItsTop) {
  const Ref<BoostCard> card = Card(true);
  card->KeepChecks(3);
  EXPECT_EQ(card->Checks(), 3);
  EXPECT_FALSE(card->Self().Find("Checks/Check3")->IsActiveSelf());
  card->SetFillAmount(3);
  EXPECT_TRUE(card->IsMax());
  EXPECT_FALSE(Shown(card->FreeButton));
}

// Level 1 of 5 leaves the card short of its top, so the switches take effect. The ticket goes with
// the advert button, shown and hidden together. On a card without one the same calls must still
// work, and the test doesn't touch its Ticket.
TEST_F(BoostCardTest, SwitchesOfferFreeOrAdvertAndTicketWithOrWithoutATicket) {
  for (const bool ticket : {true, false}) {
    const Ref<BoostCard> card = Card(ticket);
    card->SetFillAmount(1);
    card->SwitchToReward();
    EXPECT_FALSE(Shown(card->FreeButton));
    EXPECT_TRUE(Shown(card->RewardButton));
    if (ticket) EXPECT_TRUE(card->Ticket->Self().IsActiveSelf());
    card->SwitchToFree();
    EXPECT_TRUE(Shown(card->FreeButton));
    EXPECT_FALSE(Shown(card->RewardButton));
    if (ticket) EXPECT_FALSE(card->Ticket->Self().IsActiveSelf());
    card->SetFillAmount(5);
    EXPECT_TRUE(card->MaxedImage->IsActiveSelf());
    EXPECT_FALSE(Shown(card->FreeButton));
  }
}

}  // namespace
}  // namespace meta
