/*
 * Builds the waits, timers and combinators that tasks use. A Wait pairs a phase with a condition,
 * and Lifetime::Run wraps a task in a fiber that its owner holds. The timers are themselves tasks,
 * looping over or awaiting Delay.
 */
#include "engine/tasks/task.h"

#include <algorithm>

#include "engine/tasks/scheduler.h"

namespace engine {
namespace {

// Frame lengths are floats, so thirty of them may fall a hair short of a second.
constexpr double kDelayTolerance = 1e-5;

std::vector<ActivityHandle> RunAll(Lifetime& owner, std::vector<Task<>> tasks) {
  std::vector<ActivityHandle> handles;
  for (Task<>& task : tasks) handles.push_back(owner.Run(std::move(task)));
  return handles;
}

}  // namespace

ActivityHandle Lifetime::Run(Task<> task) {
  const auto fiber = std::make_shared<Fiber>(std::move(task), dynamic_cast<Object*>(this));
  // Owned before it first runs, so that code in the first stretch can already cancel it through
  // its owner.
  const ActivityHandle handle = Own(fiber);
  fiber->Resume();
  return handle;
}

void Wait::Park(Fiber& fiber, std::coroutine_handle<> waiter) { fiber.Park(*this, waiter); }

Wait Delay(float seconds, TimeBase base) {
  // Counted from this call, not from the co_await. Made at 10 s for 2 s, the wait is over once the
  // clock reaches 11.99999.
  const double end = Time().Now(base) + seconds - kDelayTolerance;
  return {Phase::Frame, [end, base] { return Time().Now(base) >= end; }};
}

Wait NextFrame() { return DelayFrames(1); }

Wait NextPhysicsStep() {
  return {Phase::Physics, [] { return true; }};
}

Wait NextLateStep() {
  return {Phase::Late, [] { return true; }};
}

Wait DelayFrames(int frames) {
  return Until([end = Time().Frame() + frames] { return Time().Frame() >= end; });
}

Wait Until(std::function<bool()> condition, Phase phase) { return {phase, std::move(condition), true}; }

Wait operator co_await(ActivityHandle handle) {
  return Until([handle] { return !handle.IsRunning(); });
}

// If tasks 1 and 2 have both ended by the same look, the result is 1, the lower index. An empty
// list gives 0 without waiting.
Task<int> WhenAny(std::vector<Task<>> tasks) {
  Lifetime children;
  const std::vector<ActivityHandle> handles = RunAll(children, std::move(tasks));
  const auto firstEnded = [&] {
    return std::find_if_not(handles.begin(), handles.end(), std::mem_fn(&ActivityHandle::IsRunning));
  };
  co_await Until([&] { return handles.empty() || firstEnded() != handles.end(); });
  co_return static_cast<int>(firstEnded() - handles.begin());
}

Task<> AsTask(Wait wait) { co_await wait; }

ActivityHandle After(Lifetime& owner, float seconds, std::function<void()> action, TimeBase base) {
  return owner.Run([=]() -> Task<> {
    co_await Delay(seconds, base);
    action();
  });
}

ActivityHandle Every(Lifetime& owner, float seconds, std::function<void()> action, TimeBase base) {
  return owner.Run([=, &owner]() -> Task<> {
    const Ref<Object> named = dynamic_cast<Object*>(&owner);
    // Counting from the due time, not from the frame that noticed it, keeps the timer from drifting.
    for (double due = Time().Now(base) + seconds;; due = std::max(due + seconds, Time().Now(base))) {
      co_await Delay(static_cast<float>(due - Time().Now(base)), base);
      try {
        action();
      } catch (...) {
        ReportSlip(named.Get());
      }
    }
  });
}

}  // namespace engine
