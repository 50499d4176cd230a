#pragma once

// How a mode's hero hears the player's thumbs. FightingInputController, in the hero's own scope, reads the on-screen
// stick and buttons (and the keys that stand in for them) once a frame and tells the hero's body; InputController
// is the HUD piece that shows their art, hides it while the player has closed the interface, and locks the special
// button while a special move cools down. A scene picks its stick and buttons by the event it plays.
//
//   input.OnJoystickInput().Subscribe(*this, [this](float x, float y) { Steer({x, y}); });
//   input.OnAttackButton().Subscribe(*this, [this] { state->OnAttack(); });

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"
#include "frame/windows/ui_controller.h"

namespace engine {
class Button;
class Graphic;
class Joystick;
class Text;
}  // namespace engine
namespace frame {
class IUiSettingsService;
}

namespace meta {

using namespace engine;

class IInputController : public Interface {
 public:
  // The stick's two axes, each -1 to 1, every frame, at rest too.
  virtual const Signal<float, float>& OnJoystickInput() const = 0;
  // Each frame a button is held, not only the first: a held button repeats whenever the hero can act again.
  virtual const Signal<>& OnAttackButton() const = 0;
  virtual const Signal<>& OnHeaveAttackButton() const = 0;
  virtual const Signal<>& OnJumpButton() const = 0;
};

// How a walking hero reads the stick, by the sum of its axes' sizes: below kStickAtRest it stands (and a walk slower
// than that, squared, is standing); below kStickSteers it walks on without turning, so a stick let go keeps the last
// heading.
inline constexpr float kStickAtRest = 0.0001f;
inline constexpr float kStickSteers = 0.01f;
inline bool StickMoves(float x, float y) { return std::abs(x) + std::abs(y) >= kStickAtRest; }
inline bool StickSteers(float x, float y) { return std::abs(x) + std::abs(y) >= kStickSteers; }

class FightingInputController final : public Service, public IInputController {
 public:
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";
  static constexpr std::string_view kLightAttack = "LightAttack";
  static constexpr std::string_view kHardAttack = "HardAttack";
  static constexpr std::string_view kJump = "Jump";

  // The stick first; then the heavy button alone, which keeps the light one and the jump from being read that frame;
  // otherwise the light button, then the jump.
  void Tick() override;
  void Dispose() override;

  const Signal<float, float>& OnJoystickInput() const override { return _onJoystickInput; }
  const Signal<>& OnAttackButton() const override { return _onAttackButton; }
  const Signal<>& OnHeaveAttackButton() const override { return _onHeaveAttackButton; }
  const Signal<>& OnJumpButton() const override { return _onJumpButton; }

 private:
  float _lastHorizontal = 0;
  float _lastVertical = 0;
  Signal<float, float> _onJoystickInput;
  Signal<> _onAttackButton;
  Signal<> _onHeaveAttackButton;
  Signal<> _onJumpButton;
};

class InputView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Joystick> Joystick;
  // The stick's base and knob, switched off with the interface.
  Ref<Graphic> Bg;
  Ref<Graphic> Foreground;
  // The buttons' art, faded out with the interface and back to its designed alpha.
  std::vector<Ref<Graphic>> ImageToHide;
  Ref<engine::Text> CooldownText;
  // Over the special button while it cools down.
  Ref<SceneObject> CooldonwBack;
  Ref<engine::Button> SpecialButton;
};

class InputController final : public frame::UiController<InputView> {
 public:
  explicit InputController(frame::IUiSettingsService& settingsService) : _settingsService(settingsService) {}

  void Start() override;
  void Dispose() override { _disposable.EndActivities(); }

  // Shows or hides the art; the stick and the buttons go on working either way.
  void HideArt(bool hide);
  // The special button feeds nothing while locked.
  void LockSpecial();
  void UnlockSpecial();

 private:
  frame::IUiSettingsService& _settingsService;
  Lifetime _disposable;
  // The designed alpha of each of ImageToHide, in its order.
  std::vector<float> _chacheAlpha;
};

// One stick and set of buttons, for the event of that name.
struct InputViewBundle {
  void Describe(Fields& fields);

  Template View;
  std::string Name;
};

// The view of the first bundle named after the event, else of the first bundle; none, logged, when there is none.
const Template* ChooseInputView(std::span<const InputViewBundle> bundles, std::string_view eventName);

}  // namespace meta
