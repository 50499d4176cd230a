#include "meta/kit/level_counter.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "frame/prefs/mini_game_prefs.h"
#include "frame/settings/graphic_settings.h"

namespace meta {

REGISTER_TYPE(LevelCounterView);

void LevelCounterView::Describe(Fields& fields) {
  REQUIRED_FIELD(Dots);
  REQUIRED_FIELD(Progress);
  REQUIRED_FIELD(Ico);
  fields.Check(!Dots.empty(), "a level strip has at least one dot");
}

namespace {
// Lights dots 0 to `count`, as far as there are dots; true when the last dot is among them.
bool LightDots(LevelCounterView& view, int count) {
  const int last = std::min(count, static_cast<int>(view.Dots.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    if (view.Dots[i]) view.Dots[i]->SetTint(Color{});
  }
  return last == static_cast<int>(view.Dots.size()) - 1;
}

// Sets the strip from the stored count; false, hiding it, once the reward is won.
bool SetUp(LevelCounterView& view, const frame::IMiniGamePrefsController& prefsController) {
  const int count = prefsController.CompletedEventCount();
  if (count >= kRewardStages) {
    view.Self().SetActive(false);
    return false;
  }
  view.Progress->SetFillAmount(LevelProgressController::kFillPerStage * count);
  // At the start the icon keeps its colour even with every dot lit: only a win that lights the last dot darkens it.
  LightDots(view, count);
  return true;
}

// Slides the fill to the count's fifth in a second, then lights the dots again.
void SlideTo(LevelCounterView& view, const frame::IMiniGamePrefsController& prefsController, int count) {
  const Ref<ui::Image> fill = view.Progress;
  const Ref<LevelCounterView> strip = &view;
  TweenTo(
      view, [fill] { return fill->FillAmount(); }, [fill](float value) { fill->SetFillAmount(value); },
      LevelProgressController::kFillPerStage * count, LevelProgressController::kFillSeconds)
      .OnComplete([strip, &prefsController] {
        if (LightDots(*strip, prefsController.CompletedEventCount())) strip->Ico->SetTint({0, 0, 0, 1});
      });
}
}  // namespace

void LevelProgressController::PostStart() {
  if (!SetUp(*View, _prefsController)) return;
  _prefsController.OnEventLevelChanged().Changed().Subscribe(
      _disposable, [this](int changed) { SlideTo(*View, _prefsController, changed); });
}

bool ZorbinProgressController::Won() const { return _prefsController.CompletedEventCount() >= kRewardStages; }

void ZorbinProgressController::PostStart() {
  _settingsService.OnCloseUi().Subscribe(_disposable,
                                         [this](bool closed) { View->Self().SetActive(!closed && !Won()); });
  if (!SetUp(*View, _prefsController)) return;
  _prefsController.OnEventLevelChanged().Changed().Subscribe(
      _disposable, [this](int changed) { SlideTo(*View, _prefsController, changed); });
}

void ZorbinProgressController::OnShow() {
  if (Won() || _settingsService.CloseUi()) View->Self().SetActive(false);
}

}  // namespace meta
