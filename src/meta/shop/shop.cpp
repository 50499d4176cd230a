/*
 * Builds the shop's two tabs and the HUD button that opens it. Start wires the tabs, the ticket
 * count, the free ticket tile and the event cards, then hides both pages. From then on
 * PresenterSelected is the one place that changes the active tab, reached from a tab's click and
 * from OnShow. A click on the tile asks for an advert, the reward grants a ticket, and the count
 * on screen follows the ticket service's signal.
 */
#include "meta/shop/shop.h"

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/adverts/adv_services.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/tickets.h"
#include "frame/utils/reactive_utils.h"
#include "frame/windows/window_messages.h"
#include "meta/events/event_cards.h"
#include "sandbox/inventory/widgets.h"

namespace meta {

REGISTER_TYPE(ShopPanelButtonPresenter);
REGISTER_TYPE(ShopElement);
REGISTER_TYPE(ShopView);
REGISTER_TYPE(ShopButtonView);

// Both are used unchecked below, so they are required; the widget's BG may be absent and is tested
// at each use.
void ShopPanelButtonPresenter::Describe(Fields& fields) {
  REQUIRED_FIELD(ButtonWidget);
  REQUIRED_FIELD(Content);
}

void ShopPanelButtonPresenter::Enable() {
  ButtonWidget->Button->Clicked().Subscribe(*this, [this] { Select(); });
  // Sampled before any Show or Hide, which is why the controller enables a tab before it hides it;
  // otherwise Hide would paint a colour that was never read.
  if (ButtonWidget->BG) _bgColor = ButtonWidget->BG->Tint();
}

void ShopPanelButtonPresenter::Show() {
  // Only the opacity marks the selected tab: a background stored with alpha 0.4 is drawn at 1 here
  // and returns to 0.4 in Hide.
  if (ButtonWidget->BG) ButtonWidget->BG->SetTint(_bgColor.WithAlpha(1));
  Content->SetActive(true);
}

void ShopPanelButtonPresenter::Hide() {
  Content->SetActive(false);
  if (ButtonWidget->BG) ButtonWidget->BG->SetTint(_bgColor);
}

void ShopElement::Describe(Fields& fields) {
  REQUIRED_FIELD(BuyButton);
  FIELD(Ico);
  FIELD(Bg);
  FIELD(Price);
  FIELD(Name);
  FIELD(BestSeller);
}

void ShopView::Describe(Fields& fields) {
  REQUIRED_FIELD(CloseButton);
  REQUIRED_FIELD(RewardTicketPrefab);
  REQUIRED_FIELD(TicketsPresenter);
  REQUIRED_FIELD(CategoryFreePresenter);
  REQUIRED_FIELD(TicketHolder);
  REQUIRED_FIELD(TicketCount);
  REQUIRED_FIELD(FreeHolder);
  REQUIRED_FIELD(BigEventElementPrefab);
  FIELD(FreeEmpty);
}

void FreeRewardTicketElementPresenter::Enable() {
  _shopElement->BuyButton->Clicked().Subscribe(_disposable, [this] { OnClick(); });
}

void FreeRewardTicketElementPresenter::OnClick() {
  // The click itself grants nothing; the ticket comes from the callback that the advert service
  // runs for the reward.
  _advService.RewardRequest([this] { WatchForTicket(); }, "TicketWatched");
}

void FreeRewardTicketElementPresenter::WatchForTicket() { _ticketService.OnPurchaseTickets(1); }

void ShopController::Start() {
  View->CloseButton->Clicked().Subscribe(*View, [this] { CloseShop(); });
  for (ShopPanelButtonPresenter* tab : {View->TicketsPresenter.Get(), View->CategoryFreePresenter.Get()}) {
    tab->Enable();
    tab->OnClickSelect().Subscribe(_lifetime, [this](ShopPanelButtonPresenter* chosen) { PresenterSelected(chosen); });
  }
  frame::ReactiveUtils::SubscribeToText(*View, _ticketService.TicketCountChanged(), *View->TicketCount);
  const Ref<ShopElement> tile = View->RewardTicketPrefab.Instantiate<ShopElement>({.Parent = View->TicketHolder});
  // Kept in a member because its destructor ends the tile's click subscription; a local one would
  // leave the tile dead after Start.
  _freeTicket = std::make_unique<FreeRewardTicketElementPresenter>(*tile, _advService, _ticketService);
  _freeTicket->Enable();

  const auto& controllers = _eventService.EventElementControllers();
  int cards = 0;
  for (std::string_view key : kFreeEvents) {
    const auto found = controllers.find(key);
    if (found == controllers.end()) {
      // The events come with their modes; until one is in, its card is left out.
      LogWarning("the shop has no card for event {}: it has no controller", key);
      continue;
    }
    View->BigEventElementPrefab.Instantiate<BigEventElement>({.Parent = View->FreeHolder})
        ->SetUp(*found->second, _ticketService);
    ++cards;
  }
  // The notice depends on the cards really made, not on the events listed: with both controllers
  // missing it shows, with one found it is hidden.
  if (View->FreeEmpty) View->FreeEmpty->SetActive(cards == 0);
  // Both pages start hidden, so the first selection shows only its own.
  View->TicketsPresenter->Hide();
  View->CategoryFreePresenter->Hide();
}

void ShopController::Dispose() {
  _lifetime.EndActivities();
  _freeTicket.reset();
}

// A shop left on the free tab opens on tickets again. If tickets was still the active tab, the
// call returns early and the page stays as it was.
void ShopController::OnShow() { PresenterSelected(View->TicketsPresenter.Get()); }

void ShopController::PresenterSelected(ShopPanelButtonPresenter* tab) {
  if (!tab || _activePresenter == tab) return;
  // Null only before the first selection, when Start has already hidden both pages.
  if (_activePresenter) _activePresenter->Hide();
  tab->Show();
  _activePresenter = tab;
}

void ShopController::CloseShop() { frame::BackWindow(); }

void ShopButtonView::Describe(Fields& fields) { REQUIRED_FIELD(Button); }

void ShopButtonController::OnShow() {
  // Ends the subscription of an earlier show, so two shows without a hide between them still open
  // one window per click.
  _click.EndActivities();
  View->Button->Clicked().Subscribe(_click, [] { frame::OpenWindow<ShopWindow>(); });
}

}  // namespace meta
