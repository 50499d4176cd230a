#pragma once

// The HUD's roulette button: out of sight beside the screen's edge until the roulette is offered, when it slides in
// with a chime. A tap opens the roulette.

#include "engine/content/asset.h"
#include "engine/reactive/signal.h"
#include "engine/tween/tween.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "sandbox/scene/game_hud_window.h"

namespace engine {
class Button;
class Icon;
class RectBox;
class SoundClip;
}  // namespace engine
namespace frame {
class IAudioService;
}

namespace meta {

using namespace engine;

class RouletteButtonView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<Button> Button;
  Asset<SoundClip> Sound;
  // Glyphs of the icon while offered and while hidden.
  std::string OpenedIco = "dice-5";
  std::string ClosedIco = "gift";
  Ref<Icon> IcoImg;
};

class RouletteButtonController final : public frame::UiController<RouletteButtonView>, public sandbox::IHudPiece {
 public:
  explicit RouletteButtonController(frame::IAudioService& audio) : _audio(audio) {}

  int HudPlace() const override { return 40; }
  int HudOrder() const override { return 3; }

  void Start() override;
  void Dispose() override { _lifetime.EndActivities(); }
  void Show();
  void Hide();
  // Before the roulette window opens.
  const Signal<>& OnOpen() const { return _onOpen; }
  // The HUD's focus: the roulette counts down only while nothing covers the HUD.
  const Signal<bool>& OnFocusChanged() const { return _onFocusChanged; }

 protected:
  void OnHasFocus(bool inFocus) override { _onFocusChanged.Emit(inFocus); }

 private:
  void SlideTo(float x);

  frame::IAudioService& _audio;
  float _defaultPos = 0;
  Tween _slide;
  Signal<> _onOpen;
  Signal<bool> _onFocusChanged;
  Lifetime _lifetime;
};

}  // namespace meta
