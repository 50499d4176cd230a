/*
 * Decides whether a gift is on offer, shows the day tiles and carries out the claim.
 * ShowDailyRewardService waits until the panel is hidden, while a tap on the claim button runs
 * Claim, which stores the progress, unlocks the item and redraws the tiles. The stored index is
 * that of the next item to give, so an index equal to the item count means that all are taken.
 * Start must run before an offer, since it builds the tiles and hands the items their inventory.
 */
#include "meta/daily_reward/daily_reward.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/data/catalogue_data.h"
#include "frame/prefs/player_prefs.h"
#include "sandbox/inventory/inventory_controller.h"

namespace meta {

REGISTER_TYPE(DailyRewardPanel);
REGISTER_TYPE(DailyRewardView);

namespace {

using frame::Consts::DAILY_REWARD_CURRENT;
using frame::Consts::DAILY_REWARD_CURRENT_DAY;

// A claim is due once the hours since the last one, plus that claim's hour of the day, pass a day.
constexpr double kDayHours = 24;

bool ClaimIsDue() { return frame::PlayerPrefsDateTime::CanClaimToday(DAILY_REWARD_CURRENT_DAY, kDayHours); }

}  // namespace

void RewardItem::Describe(Fields& fields) { REQUIRED_FIELD(Item); }

void RewardItem::Unlock() {
  const frame::ObjectData& data = Item->ObjectData();
  if (_inventoryController) _inventoryController->TryEnable(data.FactoryId);
  if (!data.UnlockKey.empty()) Prefs().SetInt(data.UnlockKey, 1);
}

void DailyRewardPanel::Describe(Fields& fields) {
  REQUIRED_FIELD(_preview);
  REQUIRED_FIELD(_selected);
  REQUIRED_FIELD(_taked);
  REQUIRED_FIELD(_dayText);
}

void DailyRewardPanel::SetUp(const RewardItem& item, int num) {
  // Only a pointer is kept. Start passes elements of View->Items, so growing that vector later
  // would leave the tiles pointing at freed memory.
  _item = &item;
  _dayText->SetValue(fmt::format("Day {0}", num + 1));
  DefaultState();
}

void DailyRewardPanel::DefaultState() {
  if (_item) _preview->SetGlyph(_item->Item->ObjectData().Ico);
  _selected->SetActive(false);
  _taked->SetActive(false);
}

void DailyRewardPanel::SetSelected() {
  // Clears both marks first, so that a tile cannot show as taken and selected at once.
  DefaultState();
  _selected->SetActive(true);
}

void DailyRewardPanel::SetTaked() {
  DefaultState();
  _taked->SetActive(true);
}

void DailyRewardView::Describe(Fields& fields) {
  FIELD(Items);
  REQUIRED_FIELD(PanelRoot);
  REQUIRED_FIELD(Close);
  REQUIRED_FIELD(Claim);
  REQUIRED_FIELD(PanelPrefab);
}

void DailyRewardController::Start() {
  View->Close->Clicked().Subscribe(_lifetime, [this] { Hide(); });
  for (size_t i = 0; i < View->Items.size(); ++i) {
    RewardItem& item = View->Items[i];
    item.SetUp(_controller);
    const Ref<DailyRewardPanel> panel = View->PanelPrefab.Instantiate<DailyRewardPanel>({.Parent = View->PanelRoot});
    panel->SetUp(item, static_cast<int>(i));
    _panels.push_back(panel);
  }
}

void DailyRewardController::Show(int currentSelect) {
  View->Show();
  // With 7 items all taken, index 7 arrives here: the view is shown and hidden in one call, and
  // WaitClose finds it closed.
  if (currentSelect >= static_cast<int>(_panels.size())) {
    Hide();
    return;
  }
  for (int i = 0; i < static_cast<int>(_panels.size()); ++i) {
    if (i < currentSelect) {
      _panels[i]->SetTaked();
    } else if (i == currentSelect) {
      _panels[i]->SetSelected();
    } else {
      _panels[i]->DefaultState();
    }
  }
}

// OnShow calls this as well, so opening the window leaves the panel hidden until Show is called
// with a day.
void DailyRewardController::Hide() { View->Hide(); }

Wait DailyRewardController::WaitClose() const {
  // The condition holds the view and not the controller; an empty view ref counts as closed.
  return Until([view = View] { return !view || !view->IsShow(); });
}

int DailyRewardService::CurrentIndex() const {
  const int stored = Prefs().GetInt(DAILY_REWARD_CURRENT, 0);
  const int count = _dailyRewardController.ItemCount();
  if (stored < 0 || stored > count) {
    LogWarning("the stored day of the daily gift, {}, is outside 0..{}", stored, count);
  }
  return std::clamp(stored, 0, count);
}

Task<> DailyRewardService::ShowDailyRewardService() {
  const int current = CurrentIndex();
  if (!ClaimIsDue() || _inGamePrefs.GetBool(SHOWED_DAILY)) co_return;
  _dailyRewardController.Show(current);
  // Set before the wait: while the flag stands, another call ends at once, even if the panel was
  // closed without a claim.
  _inGamePrefs.SetBool(SHOWED_DAILY, true);
  // Ends the subscription of an earlier offer; otherwise one tap would run Claim once for each
  // offer made.
  _claim.EndActivities();
  _dailyRewardController.View->Claim->Clicked().Subscribe(_claim, [this] { Claim(); });
  co_await _dailyRewardController.WaitClose();
}

void DailyRewardService::Claim() {
  const int a = CurrentIndex();
  if (!ClaimIsDue() || a >= _dailyRewardController.ItemCount()) return;
  frame::PlayerPrefsDateTime::ClaimToday(DAILY_REWARD_CURRENT_DAY);
  // From here CurrentIndex gives the next day, so the item to unlock is taken from the index read
  // at the start.
  Prefs().SetInt(DAILY_REWARD_CURRENT, a + 1);
  _dailyRewardController.Item(a).Unlock();
  const Ref<Button> claim = _dailyRewardController.View->Claim;
  claim->Self().SetActive(false);
  claim->SetInteractable(false);
  // With 7 items, claiming index 2 marks tiles 0 to 2 as taken and selects 3, and the panel stays
  // open. Claiming index 6 leads to Show(7), which hides it and so ends the offer.
  _dailyRewardController.Show(a + 1);
}

}  // namespace meta
