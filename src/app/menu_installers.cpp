/*
 * Registers the menu scene's entry point, advert service, views and windows with a ScopeBuilder.
 * MenuInstaller adds the two services, while MenuUiInstaller makes one canvas, puts its views
 * there and registers the windows along with the controller for them. Everything goes into the
 * builder during Install, before the scope is built.
 */
#include "app/menu_installers.h"

#include "engine/content/fields.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/progression.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/windows/register_ui.h"
#include "meta/menu/choose_level.h"
#include "meta/menu/coming_soon.h"
#include "meta/menu/menu_window.h"
#include "meta/menu/promo.h"
#include "meta/shop/shop.h"

namespace app {

using namespace meta;

REGISTER_TYPE(MenuInstaller);
REGISTER_TYPE(MenuUiInstaller);

void MenuInstaller::Install(engine::ScopeBuilder& builder) {
  builder.Add<MenuInitialize>();
  builder.Add<frame::MiniGameAdvService, frame::IAdvService>();
}

void MenuUiInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_chooseLevel);
  REQUIRED_FIELD(_comingSoon);
  REQUIRED_FIELD(_promo);
  REQUIRED_FIELD(_shopButton);
  REQUIRED_FIELD(_shop);
}

void MenuUiInstaller::Install(engine::ScopeBuilder& builder) {
  // Made at install time, so that each view registered below and the windows controller share the
  // same canvas.
  const Ref<SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("MenuCanvas");
  frame::RegisterUiView<ChooseLevelController, ChooseLevelView>(builder, _chooseLevel, canvas);
  // RegisterUiView gives back a handle to the view, through which its object gets a fixed name
  // here.
  frame::RegisterUiView<ShopButtonController, ShopButtonView>(builder, _shopButton, canvas)
      ->Self()
      .SetName("ShopButton");
  frame::RegisterUiView<ShopController, ShopView>(builder, _shop, canvas);
  frame::RegisterUiView<ComingSoonController, ComingSoonView>(builder, _comingSoon, canvas);
  frame::RegisterUiView<PromoController, PromoView>(builder, _promo, canvas);
  frame::RegisterWindow<MenuWindow>(builder);
  frame::RegisterWindow<ShopWindow>(builder);
  frame::RegisterWindow<PromoWindow>(builder);
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace app
