#pragma once

// The inside of tasks: only the world and task.cpp include this.

#include "engine/tasks/task.h"

namespace engine {

// A task that was handed to Run, together with the chain of tasks it is awaiting.
class Fiber final : public Activity, public std::enable_shared_from_this<Fiber> {
 public:
  Fiber(Task<> root, Ref<Object> owner);

  void Resume();
  void Park(const Wait& wait, std::coroutine_handle<> waiter);
  // Resumes the fiber if its wait is over. False when it must be asked again.
  bool Poll();

  void End() override;
  bool HasEnded() const override { return _ended; }

 private:
  // Calls game code, which may cancel this very fiber; the unwinding then waits until that code has returned.
  void Enter(const std::function<void()>& code);

  std::optional<Task<>> _root;
  Ref<Object> _owner;
  std::coroutine_handle<> _next;
  const Wait* _wait = nullptr;
  bool _inside = false;
  bool _ended = false;
};

class Scheduler final : public Object {
 public:
  void Park(Phase phase, std::shared_ptr<Fiber> fiber);
  // Wakes, in the order they began to wait, the fibers whose wait in this phase is over.
  void Resume(Phase phase);

 private:
  std::array<std::vector<std::shared_ptr<Fiber>>, static_cast<size_t>(Phase::Presentation) + 1> _waiting;
};

}  // namespace engine
