#include "meta/kit/level_counter.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "frame/prefs/mini_game_prefs.h"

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
}  // namespace

void LevelProgressController::PostStart() {
  const int count = _prefsController.CompletedEventCount();
  if (count > 4) {
    View->Self().SetActive(false);
    return;
  }
  View->Progress->SetFillAmount(kFillPerStage * count);
  // At the start the icon keeps its colour even with every dot lit: only a win that lights the last dot darkens it.
  LightDots(*View, count);
  _prefsController.OnEventLevelChanged().Changed().Subscribe(_disposable, [this](int changed) { Update(changed); });
}

void LevelProgressController::Update(int count) {
  const Ref<ui::Image> fill = View->Progress;
  TweenTo(
      *View, [fill] { return fill->FillAmount(); }, [fill](float value) { fill->SetFillAmount(value); },
      kFillPerStage * count, kFillSeconds)
      .OnComplete([this] {
        if (LightDots(*View, _prefsController.CompletedEventCount())) View->Ico->SetTint({0, 0, 0, 1});
      });
}

}  // namespace meta
