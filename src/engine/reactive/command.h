#pragma once

#include "engine/reactive/signal.h"

namespace engine {

// Something the player or the game can ask for, such as a button's press. It tells its subscribers each time it is
// executed and never replays. It can be switched off, by hand or by a Property<bool> it follows; a disposed command
// does nothing for good.
template <class... Args>
class Command {
 public:
  Command() = default;
  // Follows `canExecute` until either of them ends.
  explicit Command(const Property<bool>& canExecute) { EnableWhen(canExecute); }

  // False, and nothing heard, when it is disabled or disposed.
  bool Execute(const Args&... args) {
    if (_disposed || !_canExecute.Value()) return false;
    _executed.Emit(args...);
    return true;
  }

  const Property<bool>& CanExecute() const { return _canExecute; }
  void SetEnabled(bool enabled) {
    if (!_disposed) _canExecute.Set(enabled);
  }
  void EnableWhen(const Property<bool>& canExecute) {
    _follow = canExecute.Subscribe([this](bool value) { SetEnabled(value); });
  }

  template <class F>
  ActivityHandle Subscribe(Lifetime& owner, F handler) const {
    return _executed.Subscribe(owner, std::move(handler));
  }
  template <class F>
  Subscription Subscribe(F handler) const {
    return _executed.Subscribe(std::move(handler));
  }

  // Ends every subscription and switches it off for good. Safe to call twice.
  void Dispose() {
    if (std::exchange(_disposed, true)) return;
    _follow.Dispose();
    _canExecute.Set(false);
    _executed.Dispose();
    _canExecute.Dispose();
  }

 private:
  Signal<Args...> _executed;
  Property<bool> _canExecute{true};
  Subscription _follow;
  bool _disposed = false;
};

}  // namespace engine
