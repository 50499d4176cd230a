#include "meta/menu/menu_window.h"

#include "frame/windows/window_messages.h"
#include "meta/menu/choose_level.h"
#include "meta/menu/coming_soon.h"
#include "meta/shop/shop.h"

namespace meta {

void MenuInitialize::PostStart() { frame::OpenWindow<MenuWindow>(); }

void MenuWindow::AddControllers() {
  AddController<ComingSoonController>();
  AddController<ChooseLevelController>();
  AddController<ShopButtonController>();
}

// The shop button is ordered within the level choice's row of buttons, always as its last.
void MenuWindow::SetState(const frame::UiWindowState& state) {
  const auto controllers = Controllers();
  int shopButtons = 0;
  for (size_t i = 0; i < controllers.size(); ++i) {
    const bool isShopButton = static_cast<bool>(controllers[i].As<ShopButtonController>());
    controllers[i]->SetState({state.IsActive, state.InFocus, isShopButton ? 0 : static_cast<int>(i) - shopButtons});
    shopButtons += isShopButton ? 1 : 0;
  }
  ProcessState();
}

}  // namespace meta
