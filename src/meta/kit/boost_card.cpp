/*
 * Shows a level against the number of checks, which is also the maximum that IsMax tests.
 * SetFillAmount stores the level first, and the two Switch methods then do nothing on a maxed
 * card, so a late call cannot bring a button back over the badge.
 */
#include "meta/kit/boost_card.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "sandbox/inventory/widgets.h"

namespace meta {

REGISTER_TYPE(BoostCard);

void BoostCard::Describe(Fields& fields) {
  REQUIRED_FIELD(FreeButton);
  REQUIRED_FIELD(RewardButton);
  FIELD(Ticket);
  REQUIRED_FIELD(MaxedImage);
  REQUIRED_FIELD(Icon);
  REQUIRED_FIELD(Name);
  REQUIRED_FIELD(_checks);
  fields.Check(!_checks.empty(), "an upgrade card has a check for each level");
}

void BoostCard::SetFillAmount(int fillAmount) {
  _fillAmount = fillAmount;
  // Below the maximum the buttons and badge stay as they are; the caller picks a way with a Switch
  // method.
  if (IsMax()) {
    FreeButton->Self().SetActive(false);
    RewardButton->Self().SetActive(false);
    MaxedImage->SetActive(true);
    ShowTicket(false);
  }
  for (size_t i = 0; i < _checks.size(); ++i) {
    if (_checks[i]) _checks[i]->SetTint(static_cast<int>(i) < fillAmount ? kLit : kUnlit);
  }
}

void BoostCard::SwitchToReward() {
  if (IsMax()) return;
  FreeButton->Self().SetActive(false);
  RewardButton->Self().SetActive(true);
  ShowTicket(true);
}

void BoostCard::SwitchToFree() {
  if (IsMax()) return;
  FreeButton->Self().SetActive(true);
  RewardButton->Self().SetActive(false);
  ShowTicket(false);
}

// Belongs before SetFillAmount, as it changes the maximum without redrawing buttons or badge. Five
// checks and `levels` 3 leave three; 0 still leaves one, so a card at level 0 is not maxed.
void BoostCard::KeepChecks(int levels) {
  while (static_cast<int>(_checks.size()) > std::max(levels, 1)) {
    if (_checks.back()) _checks.back()->Self().SetActive(false);
    _checks.pop_back();
  }
}

void BoostCard::ShowTicket(bool shown) {
  if (Ticket) Ticket->Self().SetActive(shown);
}

}  // namespace meta
