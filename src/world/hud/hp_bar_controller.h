#pragma once

// The layer of health bars over a fight: it makes a bar for a target bound to that target's health, keeps the live
// ones in the order they were made, forgets those that went with their health or target, and hides them all while
// the player has closed the interface. Each bar follows its target by itself.
//
//   const Ref<HpBarElement> bar = hpBars.AddHpBar(hero.Self(), hero.Health(), false);
//   bar->Force = true;  // after moving the hero in one jump

#include <vector>

#include "engine/content/template.h"
#include "engine/core/lifetime.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"

namespace frame {
class IUiSettingsService;
}

namespace world {

class HpBarElement;
class IHealth;

class HpBarView final : public frame::UiView {
 public:
  void Describe(engine::Fields& fields) override;

  // Every bar is a copy of it, made under the view.
  engine::Template HpBarPrefab;
};

class HpBarController final : public frame::UiController<HpBarView> {
 public:
  // A bar sits this far over its target's point unless told otherwise.
  static constexpr engine::Vec3 kDefaultOffset{0, 2, 0};

  explicit HpBarController(frame::IUiSettingsService& uiSettingsService) : _uiSettingsService(uiSettingsService) {}

  void Initialize() override;
  void Tick() override;
  void Dispose() override;

  // Red for an enemy, green otherwise; with native size its width follows the maximum health. The health must
  // outlive the bar, and a caller that destroys the target sets the bar's Remove first.
  engine::Ref<HpBarElement> AddHpBar(engine::SceneObject& target, const IHealth& health, bool isEnemy,
                                     engine::Vec3 offset = kDefaultOffset, bool nativeSize = false);
  // The live bars, oldest first.
  const std::vector<engine::Ref<HpBarElement>>& Bars() const { return _hpBarElements; }

 private:
  void Prune();

  frame::IUiSettingsService& _uiSettingsService;
  std::vector<engine::Ref<HpBarElement>> _hpBarElements;
  engine::Lifetime _disposable;
};

}  // namespace world
