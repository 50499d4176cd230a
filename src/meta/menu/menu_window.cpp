#include "meta/menu/menu_window.h"

#include "meta/menu/choose_level.h"
#include "meta/menu/coming_soon.h"

namespace meta {

void MenuWindow::AddControllers() {
  AddController<ComingSoonController>();
  AddController<ChooseLevelController>();
}

}  // namespace meta
