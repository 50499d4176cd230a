/*
 * Lists which controllers each window brings up and binds the remaining cut count to its text. The
 * controllers named here are registered with their views by NinjaUiInstaller, and the views
 * declare the fields their templates must fill.
 */
#include "modes/ninja/ninja_windows.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/level_counter.h"
#include "modes/ninja/ninja_play.h"
#include "sandbox/scene/hud_controllers.h"

namespace modes::ninja {

REGISTER_TYPE(LastHitCountView);
REGISTER_TYPE(NinjaHeart);
REGISTER_TYPE(NinjaHealthView);

void NinjaHUD::AddControllers() {
  AddController<sandbox::HomeController>();
  AddController<NinjaUIHealthController>();
  AddController<LastHitCountController>();
  AddController<meta::LevelProgressController>();
}

void NinjaWinWindow::AddControllers() {
  // The home button belongs to the HUD as well, so it stays in reach on the win screen.
  AddController<sandbox::HomeController>();
  AddController<meta::EndMiniGameLevelController>();
  AddController<meta::SandboxUnlockController>();
}

void LastHitCountView::Describe(Fields& fields) { REQUIRED_FIELD(CountText); }

void LastHitCountController::Start() {
  // Subscribing delivers the current count at once, so the text is right before the first cut.
  // CutController goes on subtracting after the win, so a count of -2 is shown as 0.
  _cutController.LastCutCount().Subscribe(
      *this, [this](int remaining) { View->CountText->SetValue(std::to_string(std::max(remaining, 0))); });
}

void NinjaHeart::Describe(Fields& fields) {
  REQUIRED_FIELD(Image);
  REQUIRED_FIELD(EnabledIcon);
  REQUIRED_FIELD(DisabledIcon);
}

void NinjaHealthView::Describe(Fields& fields) {
  REQUIRED_FIELD(NinjaHeartPrefab);
  REQUIRED_FIELD(HeartHolder);
}

}  // namespace modes::ninja
