#pragma once

// Cooperative tasks on the frame loop. A task starts when it is handed to Lifetime::Run or awaited by another task,
// and runs at once up to its first wait. Cancelling unwinds it at the wait it stands in: destructors run, and no
// code after that wait does. Give a coroutine its parameters by value, as references may not outlive a wait.

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class Fiber;

namespace detail {

struct PromiseBase {
  struct ReturnToCaller {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      return self.promise().Caller;
    }
    void await_resume() noexcept {}
  };

  std::suspend_always initial_suspend() noexcept { return {}; }
  ReturnToCaller final_suspend() noexcept { return {}; }
  void unhandled_exception() { Fault = std::current_exception(); }

  Fiber* Home = nullptr;
  std::coroutine_handle<> Caller = std::noop_coroutine();
  std::exception_ptr Fault;
};

template <class T>
struct Promise : PromiseBase {
  void return_value(T value) { Result = std::move(value); }
  T TakeResult() { return std::move(*Result); }

  std::optional<T> Result;
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
  void TakeResult() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::Promise<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };

  Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
  Task& operator=(Task&& other) noexcept {
    std::swap(_frame, other._frame);
    return *this;
  }
  ~Task() {
    if (_frame) _frame.destroy();
  }

  bool await_ready() const { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
    _frame.promise().Home = caller.promise().Home;
    _frame.promise().Caller = caller;
    return _frame;
  }
  T await_resume() {
    if (_frame.promise().Fault) std::rethrow_exception(_frame.promise().Fault);
    return _frame.promise().TakeResult();
  }

 private:
  friend class Fiber;
  explicit Task(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

  std::coroutine_handle<promise_type> _frame;
};

// What a task awaits: a condition that is looked at once in each run of a phase. Made by the functions below.
class [[nodiscard]] Wait {
 public:
  Wait(Phase phase, std::function<bool()> isOver, bool mayBeOverAlready = false)
      : _isOver(std::move(isOver)), _phase(phase), _mayBeOverAlready(mayBeOverAlready) {}

  bool await_ready() const { return _mayBeOverAlready && _isOver(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiter) {
    Park(*waiter.promise().Home, waiter);
  }
  void await_resume() const {}

 private:
  friend class Fiber;
  void Park(Fiber& fiber, std::coroutine_handle<> waiter);

  std::function<bool()> _isOver;
  Phase _phase;
  bool _mayBeOverAlready;
};

// Each of these really waits, so a loop round one cannot spin.
Wait Delay(float seconds, TimeBase base = TimeBase::Scaled);
inline Wait RealDelay(float seconds) { return Delay(seconds, TimeBase::Real); }
Wait NextFrame();
Wait NextPhysicsStep();
// The next late step, which may be this frame's.
Wait NextLateStep();

// These do not wait when there is nothing to wait for.
Wait DelayFrames(int frames);
Wait Until(std::function<bool()> condition, Phase phase = Phase::Frame);
// Awaiting a handle waits until its activity has finished or was cancelled.
Wait operator co_await(ActivityHandle handle);

// Gives the index of the first to end, and cancels the others.
Task<int> WhenAny(std::vector<Task<>> tasks);

// Lets a wait stand where a task is wanted, as in WhenAny(Tasks(Fly(), AsTask(Delay(2)))).
Task<> AsTask(Wait wait);

template <class... T>
std::vector<Task<>> Tasks(T... tasks) {
  std::vector<Task<>> list;
  (list.push_back(std::move(tasks)), ...);
  return list;
}

// Timers that end with their owner. `Every` first calls after one period.
ActivityHandle After(Lifetime& owner, float seconds, std::function<void()> action, TimeBase base = TimeBase::Scaled);
ActivityHandle Every(Lifetime& owner, float seconds, std::function<void()> action, TimeBase base = TimeBase::Scaled);

// Runs an action when it goes out of scope, so also when its task is cancelled.
class [[nodiscard]] Finally {
 public:
  explicit Finally(std::function<void()> action) : _action(std::move(action)) {}
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;
  ~Finally() { Guarded(nullptr, _action); }

 private:
  std::function<void()> _action;
};

template <std::invocable Body>
ActivityHandle Lifetime::Run(Body body) {
  return Run([](Body kept) -> Task<> { co_await kept(); }(std::move(body)));
}

}  // namespace engine
