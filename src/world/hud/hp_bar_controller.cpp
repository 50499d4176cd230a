#include "world/hud/hp_bar_controller.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "frame/settings/graphic_settings.h"
#include "world/hud/hp_bar_element.h"

namespace world {

using namespace engine;

REGISTER_TYPE(HpBarView);

void HpBarView::Describe(Fields& fields) { REQUIRED_FIELD(HpBarPrefab); }

void HpBarController::Initialize() {
  // The replay applies the current choice to the bars there are, and later bars ask for it when they are made.
  _uiSettingsService.OnCloseUi().Subscribe(_disposable, [this](bool closed) {
    Prune();
    for (const Ref<HpBarElement>& bar : _hpBarElements) bar->Hide(closed);
  });
}

void HpBarController::Tick() { Prune(); }

void HpBarController::Dispose() { _disposable.EndActivities(); }

Ref<HpBarElement> HpBarController::AddHpBar(SceneObject& target, const IHealth& health, bool isEnemy, Vec3 offset,
                                            bool nativeSize) {
  Prune();
  const Ref<HpBarElement> bar = View->HpBarPrefab.Instantiate<HpBarElement>({.Parent = &View->Self()});
  // The bar leaves the view to follow from the top of the scene, so it shows whether or not the view does.
  bar->Init(health, isEnemy, &target, offset, nativeSize);
  if (_uiSettingsService.CloseUi()) bar->Hide(true);
  _hpBarElements.push_back(bar);
  return bar;
}

void HpBarController::Prune() {
  std::erase_if(_hpBarElements, [](const Ref<HpBarElement>& bar) { return !bar || bar->Remove; });
}

}  // namespace world
