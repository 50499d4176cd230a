#pragma once

// The strip of five dots toward a mode's sandbox reward: one dot and a fifth of the fill for each stage won, the dot of
// the stage being played lit too, and the reward's icon at the end, which darkens once the last dot is lit. Each
// mode's progress controller drives it from the mode's stage count.
//
//   AddController<meta::LevelProgressController>();   // in a HUD window whose scope has the mode's prefs controller
//
// ZorbinProgressController does the same and also hides the strip while the player has closed the interface.

#include <vector>

#include "engine/core/lifetime.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"

namespace engine {
class Graphic;
namespace ui {
class Image;
}
}  // namespace engine
namespace frame {
class IMiniGamePrefsController;
class IUiSettingsService;
}  // namespace frame

namespace meta {

using namespace engine;

// The stages a mode's event is won in to unlock its sandbox reward: the strip's five dots.
inline constexpr int kRewardStages = 5;

class LevelCounterView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // Unlit dots keep their designed colour.
  std::vector<Ref<ui::Image>> Dots;
  Ref<ui::Image> Progress;
  Ref<Graphic> Ico;
};

// Sets the strip once from the stored count and then follows each change of it: the fill slides to its new fifth in
// a second, and then the dots are lit again. A strip begun with more than four stages done is hidden for the scene.
class LevelProgressController final : public frame::UiController<LevelCounterView> {
 public:
  static constexpr float kFillPerStage = 1.0f / kRewardStages;
  static constexpr float kFillSeconds = 1;

  explicit LevelProgressController(const frame::IMiniGamePrefsController& prefsController)
      : _prefsController(prefsController) {}

  void PostStart() override;
  void Dispose() override { _disposable.EndActivities(); }

 private:
  const frame::IMiniGamePrefsController& _prefsController;
  Lifetime _disposable;
};

// The strip as LevelProgressController drives it, hidden while the interface is closed and each time its window shows
// with the reward won or the interface closed; one hidden at the start for a won reward stays hidden.
class ZorbinProgressController final : public frame::UiController<LevelCounterView> {
 public:
  ZorbinProgressController(const frame::IMiniGamePrefsController& prefsController,
                           const frame::IUiSettingsService& settingsService)
      : _prefsController(prefsController), _settingsService(settingsService) {}

  void PostStart() override;
  void Dispose() override { _disposable.EndActivities(); }

 protected:
  void OnShow() override;

 private:
  bool Won() const;

  const frame::IMiniGamePrefsController& _prefsController;
  const frame::IUiSettingsService& _settingsService;
  Lifetime _disposable;
};

}  // namespace meta
