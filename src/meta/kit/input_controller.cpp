/*
 * Turns held controls into signals and keeps the HUD art in step with the interface setting. Tick
 * reads the axes and buttons and emits at once, in a fixed order. On the HUD side, Start saves the
 * designed alphas and then subscribes HideArt, which restores from them; locking the special
 * button is independent of that hiding.
 */
#include "meta/kit/input_controller.h"

#include "engine/content/fields.h"
#include "engine/input/virtual_controls.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "frame/settings/graphic_settings.h"

namespace meta {

REGISTER_TYPE(InputView);

void FightingInputController::Tick() {
  const VirtualControls& controls = SystemOf<VirtualControls>();
  _lastVertical = controls.Axis(kVertical);
  _lastHorizontal = controls.Axis(kHorizontal);
  _onJoystickInput.Emit(_lastHorizontal, _lastVertical);
  // The return comes after the stick's signal, so steering goes on while the heavy button is held.
  if (controls.Held(kHardAttack)) {
    _onHeaveAttackButton.Emit();
    return;
  }
  if (controls.Held(kLightAttack)) _onAttackButton.Emit();
  if (controls.Held(kJump)) _onJumpButton.Emit();
}

void FightingInputController::Dispose() {
  _onJoystickInput.Dispose();
  _onAttackButton.Dispose();
  _onHeaveAttackButton.Dispose();
  _onJumpButton.Dispose();
}

void InputView::Describe(Fields& fields) {
  REQUIRED_FIELD(Joystick);
  REQUIRED_FIELD(Bg);
  REQUIRED_FIELD(Foreground);
  FIELD(ImageToHide);
  FIELD(CooldownText);
  FIELD(CooldonwBack);
  FIELD(SpecialButton);
}

void InputController::Start() {
  // Saved before subscribing, because HideArt writes alpha 0 into these same tints and a value
  // read after that would never bring the art back.
  for (const Ref<Graphic>& image : View->ImageToHide) _chacheAlpha.push_back(image->Tint().A);
  _settingsService.OnCloseUi().Subscribe(_disposable, [this](bool closed) { HideArt(closed); });
}

void InputController::HideArt(bool hide) {
  View->Bg->SetEnabled(!hide);
  View->Foreground->SetEnabled(!hide);
  for (size_t i = 0; i < View->ImageToHide.size() && i < _chacheAlpha.size(); ++i) {
    const Ref<Graphic>& image = View->ImageToHide[i];
    // Works from the saved alpha, not the present one, so hiding twice loses nothing: 0.6 goes to
    // 0, stays 0, then returns to 0.6.
    image->SetTint(image->Tint().WithAlpha(hide ? 0 : _chacheAlpha[i]));
  }
}

void InputController::LockSpecial() {
  if (View->SpecialButton) View->SpecialButton->SetInteractable(false);
  if (View->CooldonwBack) View->CooldonwBack->SetActive(true);
  if (View->CooldownText) View->CooldownText->SetValue("");
}

void InputController::UnlockSpecial() {
  if (View->SpecialButton) View->SpecialButton->SetInteractable(true);
  if (View->CooldonwBack) View->CooldonwBack->SetActive(false);
  if (View->CooldownText) View->CooldownText->SetValue("");
}

void InputViewBundle::Describe(Fields& fields) {
  REQUIRED_FIELD(View);
  REQUIRED_FIELD(Name);
}

const Template* ChooseInputView(std::span<const InputViewBundle> bundles, std::string_view eventName) {
  if (bundles.empty()) {
    LogError("no stick and buttons to choose from for {}", eventName);
    return nullptr;
  }
  for (const InputViewBundle& bundle : bundles) {
    if (bundle.Name == eventName) return &bundle.View;
  }
  // The pointer leads into the caller's bundles and is good only as long as they are.
  return &bundles.front().View;
}

}  // namespace meta
