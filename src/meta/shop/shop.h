#pragma once

// The shop: a pop-up of two tabs. The tickets tab shows the player's count and a tile that grants a ticket for a
// watched advert; the free tab shows the big cards of two fixed events. A plain HUD button opens it.

#include <memory>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"
#include "frame/prefs/player_prefs.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "frame/windows/window_base.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/scene/game_hud_window.h"

namespace engine {
class Button;
class Icon;
class Text;
}  // namespace engine
namespace frame {
class IAdvService;
class IEventsService;
class ITicketService;
}  // namespace frame
namespace sandbox {
class ButtonWidget;
}

namespace meta {

using namespace engine;

// One tab: its button, and the page it shows.
class ShopPanelButtonPresenter final : public Component {
 public:
  void Describe(Fields& fields) override;
  // A click on the button selects the tab; the background's colour now is what Hide restores.
  void Enable();
  void Select() { _onClickSelect.Emit(this); }
  // The background opaque, the page shown.
  void Show();
  void Hide();
  const Signal<ShopPanelButtonPresenter*>& OnClickSelect() const { return _onClickSelect; }

  Ref<sandbox::ButtonWidget> ButtonWidget;
  Ref<SceneObject> Content;

 private:
  Color _bgColor;
  Signal<ShopPanelButtonPresenter*> _onClickSelect;
};

// One tile of the shop.
class ShopElement final : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Icon> Ico;
  Ref<SceneObject> Bg;
  Ref<Text> Price;
  Ref<Text> Name;
  Ref<Button> BuyButton;
  Ref<SceneObject> BestSeller;
};

class ShopView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<Button> CloseButton;
  Template RewardTicketPrefab;
  Ref<ShopPanelButtonPresenter> TicketsPresenter;
  Ref<ShopPanelButtonPresenter> CategoryFreePresenter;
  Ref<SceneObject> TicketHolder;
  Ref<Text> TicketCount;
  Ref<SceneObject> FreeHolder;
  Template BigEventElementPrefab;
  // Shown on the free tab while it holds no card.
  Ref<SceneObject> FreeEmpty;
};

// The free ticket: each advert watched to the end grants one.
class FreeRewardTicketElementPresenter {
 public:
  FreeRewardTicketElementPresenter(ShopElement& shopElement, frame::IAdvService& advService,
                                   frame::ITicketService& ticketService)
      : _shopElement(&shopElement), _advService(advService), _ticketService(ticketService) {}
  ~FreeRewardTicketElementPresenter() { _disposable.EndActivities(); }

  void Enable();
  void OnClick();
  void WatchForTicket();

 private:
  Ref<ShopElement> _shopElement;
  frame::IAdvService& _advService;
  frame::ITicketService& _ticketService;
  Lifetime _disposable;
};

class ShopController final : public frame::UiController<ShopView> {
 public:
  // The events of the free tab, in order.
  static constexpr std::string_view kFreeEvents[] = {frame::Consts::FLAMETHROWER_EVENT, frame::Consts::KATANA_EVENT};

  ShopController(frame::ITicketService& ticketService, frame::IAdvService& advService,
                 frame::IEventsService& eventService)
      : _ticketService(ticketService), _advService(advService), _eventService(eventService) {}

  void Start() override;
  void Dispose() override;
  // Nothing when the tab is already the selected one.
  void PresenterSelected(ShopPanelButtonPresenter* tab);
  void CloseShop();
  ShopPanelButtonPresenter* ActivePresenter() const { return _activePresenter.Get(); }

 protected:
  void OnShow() override;

 private:
  frame::ITicketService& _ticketService;
  frame::IAdvService& _advService;
  frame::IEventsService& _eventService;
  Ref<ShopPanelButtonPresenter> _activePresenter;
  std::unique_ptr<FreeRewardTicketElementPresenter> _freeTicket;
  Lifetime _lifetime;
};

class ShopWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "ShopWindow"; }

 protected:
  void AddControllers() override { AddController<ShopController>(); }
};

class ShopButtonView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<Button> Button;
};

// The HUD's shop button, which lives in the inventory's row of buttons.
class ShopButtonController final : public frame::UiController<ShopButtonView>,
                                   public sandbox::IInventoryButtonController,
                                   public sandbox::IHudPiece {
 public:
  int Order() const override { return 10; }
  // In the HUD's row it comes after the restart button.
  int HudPlace() const override { return 85; }
  int HudOrder() const override { return Order(); }
  void SetParent(Ref<SceneObject> parent) override { View->SetParent(parent); }
  void Dispose() override { _click.EndActivities(); }

 protected:
  void OnShow() override;
  void OnHide() override { _click.EndActivities(); }

 private:
  Lifetime _click;
};

}  // namespace meta
