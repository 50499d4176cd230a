/*
 * Ties two buttons and the speed display to the shared time scale. A click on either button asks
 * the service for an eased change, and the controller repaints from its TimeScale() subscription,
 * so the colours follow the reported speed and not the click. The presenters also call each other:
 * pausing or playing moves the switch's place among the steps, and a switch click clears the
 * pause. Start therefore creates and joins both before it subscribes ShowSpeed.
 */
#include "frame/speed/time_scale_controller.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/utils/reactive_utils.h"

namespace frame {

REGISTER_TYPE(TimeScaleView);

namespace {

// (index + n + 1) mod n: the step after `index`.
int After(int index, size_t count) {
  // Signed arithmetic lets -1 count as "before the first": with three steps, (-1 + 3 + 1) % 3 is
  // 0, and index 2 wraps to 0 too. The zero test keeps the modulo from dividing by zero.
  const int n = static_cast<int>(count);
  return n == 0 ? 0 : (index + n + 1) % n;
}

void Paint(engine::Button& button, engine::Icon& icon, bool active, const TimeScaleView& view) {
  if (const Ref<engine::ui::Image> background = button.Self().Get<engine::ui::Image>())
    background->SetTint(active ? view.ActiveColor : view.IdleColor);
  icon.SetTint(active ? view.ActiveIconColor : view.IdleIconColor);
}

}  // namespace

void TimeScaleView::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(Slider);
  REQUIRED_FIELD(SwitchTimeScale);
  REQUIRED_FIELD(SwitchIco);
  REQUIRED_FIELD(States);
  REQUIRED_FIELD(StepIcons);
  REQUIRED_FIELD(PausePlay);
  REQUIRED_FIELD(PausePlayIco);
  FIELD(Pause);
  FIELD(Play);
  REQUIRED_FIELD(CanvasGroup);
  REQUIRED_FIELD(ActiveColor);
  REQUIRED_FIELD(IdleColor);
  REQUIRED_FIELD(ActiveIconColor);
  REQUIRED_FIELD(IdleIconColor);
  fields.Check(!States.empty(), "the speed panel needs at least one step");
  // ShowSpeed finds an index in States and reads StepIcons with it, so the lengths have to match.
  fields.Check(States.size() == StepIcons.size(), "each speed step needs an icon");
}

SwitchTimeScalePresenter::SwitchTimeScalePresenter(ITimeScaleService& timeScaleService, engine::Button& button,
                                                   std::vector<float> viewStates)
    : _timeScaleService(timeScaleService), _viewStates(std::move(viewStates)) {
  button.Clicked().Subscribe(_clicks, [this] { Click(); });
}

void SwitchTimeScalePresenter::SetIndex(int index) { _index = After(index, _viewStates.size()); }

void SwitchTimeScalePresenter::Click() {
  if (_viewStates.empty()) return;
  const float step = _viewStates[static_cast<size_t>(_index)];
  // _index names the step the next click will take, so it moves on after the read and wraps below.
  // From the start, steps 1, 2 and 3 are asked for as 1, 2, 3, 1.
  ++_index;
  (void)_timeScaleService.SmoothScaleChange(step);
  // Clears only the flag and icon. PausePlayPresenter::Click would ask for speed 1 and override
  // the step just chosen.
  if (_pausePresenter) _pausePresenter->UnPause();
  if (_index >= static_cast<int>(_viewStates.size())) _index = 0;
}

PausePlayPresenter::PausePlayPresenter(engine::Button& pausePlay, engine::Icon& icon, std::string pauseIco,
                                       std::string playIco, ITimeScaleService& timeScaleService,
                                       SwitchTimeScalePresenter& switchTimeScalePresenter)
    : _icon(&icon),
      _pauseIco(std::move(pauseIco)),
      _playIco(std::move(playIco)),
      _timeScaleService(timeScaleService),
      _switchTimeScalePresenter(switchTimeScalePresenter) {
  pausePlay.Clicked().Subscribe(_clicks, [this] { Click(); });
  _icon->SetGlyph(_pauseIco);
}

void PausePlayPresenter::Click() {
  // Flips the flag and keeps its old value, which decides both the speed and the glyph: the icon
  // shows what the next click will do.
  const bool wasPaused = std::exchange(_state, !_state);
  const float speed = wasPaused ? 1.0f : 0.0f;
  (void)_timeScaleService.SmoothScaleChange(speed);
  if (_icon) _icon->SetGlyph(wasPaused ? _pauseIco : _playIco);
  // Realigns the switch with the new speed. With steps 0.5, 1 and 2, playing at 1 finds index 1,
  // so the next switch click takes 2.
  _switchTimeScalePresenter.SetIndex(FindClosestState(speed));
}

void PausePlayPresenter::UnPause() {
  if (!_state) return;
  if (_icon) _icon->SetGlyph(_pauseIco);
  _state = false;
}

int PausePlayPresenter::FindClosestState(float timescale) const {
  const std::vector<float>& states = _switchTimeScalePresenter.ViewStates();
  int closest = 0;
  float best = INFINITY;
  for (size_t i = 0; i < states.size(); ++i) {
    const float difference = std::abs(states[i] - timescale);
    // Accepting an equal difference makes the later step win: for 1.5 between steps 1 and 2, the
    // result is index 1.
    if (difference <= best) {
      best = difference;
      closest = static_cast<int>(i);
    }
  }
  return closest;
}

TimeScaleController::~TimeScaleController() = default;

void TimeScaleController::Start() {
  TimeScaleView& view = *View;
  ReactiveUtils::SubscribeToSlider(*this, _timeScaleService.TimeScale(), *view.Slider);
  _uiSettings.OnCloseUi().Subscribe(*this, [this](bool hidden) { View->CanvasGroup->SetAlpha(hidden ? 0 : 1); });
  _switchTimeScale = std::make_unique<SwitchTimeScalePresenter>(_timeScaleService, *view.SwitchTimeScale, view.States);
  // The pause presenter takes the switch by reference, so the switch is built first and gets its
  // pointer back afterwards.
  _pausePlayPresenter = std::make_unique<PausePlayPresenter>(*view.PausePlay, *view.PausePlayIco, view.Pause, view.Play,
                                                             _timeScaleService, *_switchTimeScale);
  _switchTimeScale->SetPausePlayPresenter(*_pausePlayPresenter);
  _timeScaleService.TimeScale().Subscribe(*this, [this](float speed) { ShowSpeed(speed); });
}

// While the game runs the switch is amber and shows the nearest step; at 0 the pause button is.
void TimeScaleController::ShowSpeed(float speed) {
  TimeScaleView& view = *View;
  const bool running = speed > 0;
  // At 0 the glyph is left alone, so a paused switch still shows the last running step.
  if (running)
    view.SwitchIco->SetGlyph(view.StepIcons[static_cast<size_t>(_pausePlayPresenter->FindClosestState(speed))]);
  Paint(*view.SwitchTimeScale, *view.SwitchIco, running, view);
  Paint(*view.PausePlay, *view.PausePlayIco, !running, view);
}

void TimeScaleController::Dispose() {
  // Goes first because it holds a reference to the switch.
  _pausePlayPresenter.reset();
  _switchTimeScale.reset();
}

}  // namespace frame
