#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/object.h"

namespace engine {

// The untyped half of a signal, so that each Signal<...> compiles to very little.
class SignalCore {
 public:
  using Handler = std::function<void(const void* arguments)>;

  SignalCore() = default;
  SignalCore(const SignalCore&) = delete;
  SignalCore& operator=(const SignalCore&) = delete;
  ~SignalCore() { Dispose(); }

  // `replay`, unless null, is handed to the new handler at once, after `owner` (which may be null) has taken it.
  std::shared_ptr<Activity> Connect(Lifetime* owner, Handler handler, const void* replay);
  // With `latestOnly`, an event fired from a handler cuts short the one that was being handed out, so that nobody
  // hears an outdated value after a newer one.
  void Emit(const void* arguments, bool latestOnly = false) const;
  void Dispose();
  bool HasSubscribers() const;

 private:
  struct Slot;
  struct State;
  std::shared_ptr<State> _state;
  bool _disposed = false;
};

// A stream of events. Handlers run at once, in the order they subscribed, each behind its own guard. A handler may
// subscribe, unsubscribe, fire again or destroy the signal; one added during an event does not hear that event.
// Subscribing is const and firing is not, so hand out `const Signal&` to keep the firing private.
// A handler takes the first arguments, as many as it wants, or none.
template <class... Args>
class Signal {
 public:
  // Listens for as long as `owner` lives.
  template <class F>
  ActivityHandle Subscribe(Lifetime& owner, F handler) const {
    return ActivityHandle(_core.Connect(&owner, Adapt(std::move(handler)), nullptr));
  }
  // Listens for as long as the result is kept.
  template <class F>
  Subscription Subscribe(F handler) const {
    return Subscription(_core.Connect(nullptr, Adapt(std::move(handler)), nullptr));
  }

  void Emit(const Args&... args) {
    const Packed packed(args...);
    _core.Emit(&packed);
  }
  // Drops every subscriber for good: later subscriptions and events do nothing.
  void Dispose() { _core.Dispose(); }
  bool HasSubscribers() const { return _core.HasSubscribers(); }

 private:
  template <class>
  friend class Property;
  using Packed = std::tuple<const Args&...>;

  // How many of the first arguments the handler takes: as many as it can.
  template <class F, size_t N = sizeof...(Args)>
  static constexpr size_t Taken() {
    constexpr bool fits = []<size_t... I>(std::index_sequence<I...>) {
      return std::is_invocable_v<F&, const std::tuple_element_t<I, std::tuple<Args...>>&...>;
    }
    (std::make_index_sequence<N>());
    if constexpr (fits || N == 0) {
      return N;
    } else {
      return Taken<F, N - 1>();
    }
  }

  template <class F>
  static SignalCore::Handler Adapt(F handler) {
    static_assert(Taken<F>() > 0 || std::is_invocable_v<F&>,
                  "a handler takes the first arguments of its signal, or none");
    return [handler = std::move(handler)]([[maybe_unused]] const void* arguments) mutable {
      [&]<size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(*static_cast<const Packed*>(arguments))...); }
      (std::make_index_sequence<Taken<F>()>());
    };
  }

  mutable SignalCore _core;
};

// A value that tells of its changes. A new subscriber hears the current value at once; equal values are skipped. A
// change made by a handler is the last that every handler hears.
template <class T>
class Property {
 public:
  Property() = default;
  explicit Property(T value) : _value(std::move(value)) {}

  const T& Value() const { return _value; }
  void Set(T value) {
    if (_value == value) return;
    _value = value;
    const typename Signal<T>::Packed packed(value);
    _changed._core.Emit(&packed, true);
  }

  template <class F>
  ActivityHandle Subscribe(Lifetime& owner, F handler) const {
    return ActivityHandle(Connect(&owner, Signal<T>::Adapt(std::move(handler))));
  }
  template <class F>
  Subscription Subscribe(F handler) const {
    return Subscription(Connect(nullptr, Signal<T>::Adapt(std::move(handler))));
  }
  // The changes alone, without the replay.
  const Signal<T>& Changed() const { return _changed; }
  void Dispose() { _changed.Dispose(); }

 private:
  std::shared_ptr<Activity> Connect(Lifetime* owner, SignalCore::Handler handler) const {
    const T current = _value;
    const typename Signal<T>::Packed replay(current);
    return _changed._core.Connect(owner, std::move(handler), &replay);
  }

  T _value{};
  Signal<T> _changed;
};

}  // namespace engine
