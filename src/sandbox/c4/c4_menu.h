#pragma once

// The detonator keypad: a double tap on a timed charge opens it instead of an action menu. It shows the charge's
// countdown, takes up to eight digits of seconds (each digit or Clear stops a running count), and Activate starts
// the count and closes it. Any drag on the scene closes it too, as does the charge's removal while it is watched.

#include <string>
#include <vector>

#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "world/messages/bus_messages.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace cast {
class C4Weapon;
}

namespace sandbox {

using namespace engine;
class DragHandler;

// One digit key of the keypad.
class NumberButton final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;
  int Number() const { return _num; }
  const Signal<int>& OnClick() const { return _onClick; }

 private:
  Ref<engine::Button> _button;
  int _num = 0;
  Signal<int> _onClick;
  Lifetime _clicks;
};

class C4MenuView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Text> _timerText;
  std::vector<Ref<NumberButton>> _numberButton;
  Ref<engine::Button> _clearButton;
  Ref<engine::Button> _activate;
};

class C4MenuController final : public frame::UiController<C4MenuView> {
 public:
  // The longest number the keypad shows.
  static constexpr size_t kMaxDigits = 8;

  explicit C4MenuController(DragHandler& dragHandler) : _dragHandler(dragHandler) {}
  void Start() override;
  void Dispose() override;

  bool IsOpen() const { return View && View->Self().IsActiveSelf(); }
  const std::string& Shown() const { return _currentTimer; }
  Ref<cast::C4Weapon> Charge() const { return _c4; }

  void OnOpen(const world::MessageC4Menu& message);
  void OnDigit(int digit);
  void OnClear();
  void OnActivate();

 protected:
  void OnHide() override;

 private:
  void Close();
  void ShowTimer();
  void StopCharge();

  DragHandler& _dragHandler;
  Lifetime _disposable;
  std::string _currentTimer = "0";
  Subscription _timer;
  Subscription _onDestroy;
  Ref<cast::C4Weapon> _c4;
};

}  // namespace sandbox
