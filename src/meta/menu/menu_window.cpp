#include "meta/menu/menu_window.h"

#include "frame/windows/window_messages.h"
#include "meta/menu/choose_level.h"
#include "meta/menu/coming_soon.h"

namespace meta {

void MenuInitialize::PostStart() { frame::OpenWindow<MenuWindow>(); }

void MenuWindow::AddControllers() {
  AddController<ComingSoonController>();
  AddController<ChooseLevelController>();
}

}  // namespace meta
