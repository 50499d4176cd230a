#pragma once

// The speed panel of a HUD: a button that steps through the speeds, a pause and play button, and a slim bar that
// shows the speed. The button that holds the game's state, running or paused, is the amber one.

#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "frame/windows/ui_controller.h"

namespace engine {
class Button;
class CanvasGroup;
class Icon;
class Slider;
namespace ui {
class Image;
}
}  // namespace engine

namespace frame {

class ITimeScaleService;
class IUiSettingsService;

class TimeScaleView final : public UiView {
 public:
  void Describe(engine::Fields& fields) override;

  Ref<engine::Slider> Slider;
  Ref<engine::Button> SwitchTimeScale;
  // The switch shows the step nearest the speed, by the glyph of the same place in StepIcons.
  Ref<engine::Icon> SwitchIco;
  std::vector<float> States;
  std::vector<std::string> StepIcons;
  Ref<engine::Button> PausePlay;
  Ref<engine::Icon> PausePlayIco;
  // Glyph names.
  std::string Pause = "pause", Play = "play";
  Ref<engine::CanvasGroup> CanvasGroup;
  engine::Color ActiveColor, IdleColor, ActiveIconColor, IdleIconColor;
};

class PausePlayPresenter;

// Each click eases to the next of the steps, in turn, and wakes a paused panel.
class SwitchTimeScalePresenter {
 public:
  SwitchTimeScalePresenter(ITimeScaleService& timeScaleService, engine::Button& button, std::vector<float> viewStates);

  // The next click selects the step after `index`.
  void SetIndex(int index);
  void SetPausePlayPresenter(PausePlayPresenter& presenter) { _pausePresenter = &presenter; }
  const std::vector<float>& ViewStates() const { return _viewStates; }
  int Index() const { return _index; }
  void Click();

 private:
  ITimeScaleService& _timeScaleService;
  std::vector<float> _viewStates;
  int _index = 0;
  PausePlayPresenter* _pausePresenter = nullptr;
  engine::Lifetime _clicks;
};

// Pauses the game by easing to 0, and plays it again at 1.
class PausePlayPresenter {
 public:
  PausePlayPresenter(engine::Button& pausePlay, engine::Icon& icon, std::string pauseIco, std::string playIco,
                     ITimeScaleService& timeScaleService, SwitchTimeScalePresenter& switchTimeScalePresenter);

  // Shows the pause icon again if the panel had paused; the speed is left as it is.
  void UnPause();
  // The index of the step nearest `timescale`, the later on a tie; 0 without steps.
  int FindClosestState(float timescale) const;
  bool IsPaused() const { return _state; }
  void Click();

 private:
  Ref<engine::Icon> _icon;
  std::string _pauseIco, _playIco;
  ITimeScaleService& _timeScaleService;
  SwitchTimeScalePresenter& _switchTimeScalePresenter;
  bool _state = false;
  engine::Lifetime _clicks;
};

class TimeScaleController final : public UiController<TimeScaleView> {
 public:
  TimeScaleController(IUiSettingsService& uiSettings, ITimeScaleService& timeScaleService)
      : _uiSettings(uiSettings), _timeScaleService(timeScaleService) {}
  ~TimeScaleController() override;

  void Start() override;
  void Dispose() override;

  SwitchTimeScalePresenter* Switch() { return _switchTimeScale.get(); }
  PausePlayPresenter* PausePlay() { return _pausePlayPresenter.get(); }

 private:
  void ShowSpeed(float speed);

  IUiSettingsService& _uiSettings;
  ITimeScaleService& _timeScaleService;
  std::unique_ptr<SwitchTimeScalePresenter> _switchTimeScale;
  std::unique_ptr<PausePlayPresenter> _pausePlayPresenter;
};

}  // namespace frame
