/*
 * Counts crystals and shows the count against a target that grows with the event's stored level.
 * The service owns both properties; the controller subscribes to them and keeps the last value of
 * each, so a change in either can rewrite the whole text. PostStart attaches the controller before
 * it sets the target from the preferences, so that change reaches the counter.
 */
#include "modes/survival/survival_crystals.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/ui/text.h"
#include "modes/survival/survival_prefs_controller.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalCrystalView);

std::string CrystalText(int crystals, int target) { return fmt::format("{}/{}", crystals, target); }

int CrystalTarget(int level) { return 10 * level + 10; }

void SurvivalCrystalView::Describe(Fields& fields) { REQUIRED_FIELD(Text); }

void SurvivalCrystalController::Attach(const Property<int>& crystals, const Property<int>& target) {
  crystals.Subscribe(_disposed, [this](int count) {
    _current = count;
    Write();
  });
  target.Subscribe(_disposed, [this](int count) {
    _target = count;
    Write();
  });
}

void SurvivalCrystalController::Write() { View->Text->SetValue(CrystalText(_current, _target)); }

void SurvivalCrystalController::Hide() {
  _hidden = true;
  View->Self().SetActive(false);
}

void SurvivalCrystalController::OnShow() {
  if (_hidden) View->Self().SetActive(false);
}

// The event is read once, here, so the key of the stored level stays the same for the service's
// whole life.
SurvivalCrystalService::SurvivalCrystalService(SurvivalCrystalController& controller,
                                               SurvivalPrefsController& prefsController)
    : _controller(controller), _type(prefsController.CurrentEvent()) {}

void SurvivalCrystalService::PostStart() {
  _controller.Attach(_crystals, _targetCount);
  _targetCount.Set(CrystalTarget(Prefs().GetInt(UpKey(), 0)));
}

void SurvivalCrystalService::Dispose() {
  _crystals.Dispose();
  _targetCount.Dispose();
}

void SurvivalCrystalService::Up() {
  // From level 1 this stores 2 and sets the target to 30; a further call leaves both as they are.
  const int level = std::min(Prefs().GetInt(UpKey(), 0) + 1, kMaxCrystalUp);
  Prefs().SetInt(UpKey(), level);
  _targetCount.Set(CrystalTarget(level));
}

}  // namespace modes::survival
