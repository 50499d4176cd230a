/*
 * Keeps the keypad's number as text and ties it to one charge at a time. Opening copies the
 * charge's seconds and follows its countdown; keys stop the count and edit the text, and Activate
 * parses it and starts the charge. Closing only deactivates the view, while OnHide drops the two
 * watches on the charge.
 */
#include "sandbox/c4/c4_menu.h"

#include <charconv>

#include "combat/weapons/c4_weapon.h"
#include "engine/content/fields.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"

namespace sandbox {

REGISTER_TYPE(NumberButton);
REGISTER_TYPE(C4MenuView);

void NumberButton::Describe(Fields& fields) {
  REQUIRED_FIELD(_button);
  FIELD(_num);
  // OnDigit appends the number as text and relies on it being one character when it checks the
  // length limit.
  fields.Check(_num >= 0 && _num <= 9, "a number button types one digit, 0 to 9");
}

void NumberButton::StartStep() {
  _button->Clicked().Subscribe(_clicks, [this] { _onClick.Emit(_num); });
}

void C4MenuView::Describe(Fields& fields) {
  REQUIRED_FIELD(_timerText);
  FIELD(_numberButton);
  REQUIRED_FIELD(_clearButton);
  REQUIRED_FIELD(_activate);
}

void C4MenuController::Start() {
  for (const Ref<NumberButton>& button : View->_numberButton) {
    button->OnClick().Subscribe(_disposable, [this](int digit) { OnDigit(digit); });
  }
  View->_clearButton->Clicked().Subscribe(_disposable, [this] { OnClear(); });
  View->_activate->Clicked().Subscribe(_disposable, [this] { OnActivate(); });
  Bus().Subscribe<world::MessageC4Menu>(_disposable, [this](const world::MessageC4Menu& m) { OnOpen(m); });
  _dragHandler.OnBeginDragCmd.Subscribe(_disposable, [this] { Close(); });
  Close();
}

void C4MenuController::Dispose() {
  _timer.Dispose();
  _disposable.EndActivities();
  _onDestroy.Dispose();
}

void C4MenuController::OnHide() {
  _timer.Dispose();
  _onDestroy.Dispose();
}

void C4MenuController::OnOpen(const world::MessageC4Menu& message) {
  if (!message.C4Weapon) return Close();
  _c4 = message.C4Weapon;
  // Clearing the charge here makes later key presses harmless: StopCharge and OnActivate both test
  // it.
  _onDestroy = _c4->Self().Destroyed().Subscribe([this] {
    if (View) Close();
    _c4 = nullptr;
  });
  _currentTimer = std::to_string(_c4->CurrentTimer().Value());
  _timer = _c4->CurrentTimer().Subscribe([this](int seconds) {
    _currentTimer = std::to_string(seconds);
    ShowTimer();
  });
  ShowTimer();
  View->Self().SetActive(true);
}

// The watch on the charge's removal stays: the keypad closes when the charge goes, also after a digit or Clear.
void C4MenuController::OnDigit(int digit) {
  // Stopped before the text is edited, since a running count would write its seconds over what is
  // typed. This happens even when the digit is then refused for length.
  StopCharge();
  if (_currentTimer.size() >= kMaxDigits) return;
  // A lone 0 is replaced, not extended: 0, 5, 3 reads "53".
  _currentTimer = _currentTimer == "0" ? std::to_string(digit) : _currentTimer + std::to_string(digit);
  ShowTimer();
}

void C4MenuController::OnClear() {
  StopCharge();
  _currentTimer = "0";
  ShowTimer();
}

void C4MenuController::OnActivate() {
  int seconds = 0;
  const char* end = _currentTimer.data() + _currentTimer.size();
  const auto [at, error] = std::from_chars(_currentTimer.data(), end, seconds);
  // The whole text must parse to a number other than zero and a charge must be there; otherwise
  // the keypad stays open and nothing starts.
  if (error != std::errc() || at != end || seconds == 0 || !_c4) return;
  _c4->StartTimer(static_cast<float>(seconds));
  Close();
}

void C4MenuController::Close() {
  if (View) View->Self().SetActive(false);
}

void C4MenuController::ShowTimer() {
  if (View) View->_timerText->SetValue(_currentTimer);
}

void C4MenuController::StopCharge() {
  if (_c4) _c4->Stop();
}

}  // namespace sandbox
