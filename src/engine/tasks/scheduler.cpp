/*
 * Runs coroutine tasks in turns. A fiber resumes its innermost coroutine, which parks it in the
 * scheduler under the phase of its next wait; the world then has that phase polled. Code is run
 * through Enter, which turns an exception into a report and an ended fiber.
 */
#include "engine/tasks/scheduler.h"

namespace engine {

Fiber::Fiber(Task<> root, Ref<Object> owner) : _root(std::move(root)), _owner(owner), _next(_root->_frame) {
  _root->_frame.promise().Home = this;
}

void Fiber::Enter(const std::function<void()>& code) {
  _inside = true;
  try {
    code();
  } catch (...) {
    ReportSlip(_owner.Get());
    _ended = true;
  }
  _inside = false;
  if (_ended) End();
}

void Fiber::Resume() {
  Enter([this] {
    _next.resume();
    if (!_root->_frame.done()) return;
    _ended = true;
    // Rethrows what the root task threw, for Enter to catch.
    _root->await_resume();
  });
}

void Fiber::Park(const Wait& wait, std::coroutine_handle<> waiter) {
  // Only a pointer is kept, so the Wait must live until the fiber resumes, as a temporary in a
  // co_await expression does.
  _wait = &wait;
  _next = waiter;
  SystemOf<Scheduler>().Park(wait._phase, shared_from_this());
}

bool Fiber::Poll() {
  bool over = false;
  if (!_ended) Enter([&] { over = _wait->_isOver(); });
  if (over && !_ended) Resume();
  return over || _ended;
}

void Fiber::End() {
  _ended = true;
  // Taken out first, because the destructors that unwinding runs may end this fiber again.
  if (!_inside) std::exchange(_root, std::nullopt);
}

void Scheduler::Park(Phase phase, std::shared_ptr<Fiber> fiber) {
  _waiting[static_cast<size_t>(phase)].push_back(std::move(fiber));
}

void Scheduler::Resume(Phase phase) {
  auto& waiting = _waiting[static_cast<size_t>(phase)];
  if (waiting.empty()) return;
  // Taken out because a polled fiber may park in this phase again. Such fibers go behind those
  // still waiting and are first asked in the next run.
  auto asked = std::exchange(waiting, {});
  std::erase_if(asked, [](const auto& fiber) { return fiber->Poll(); });
  asked.insert(asked.end(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
  waiting = std::move(asked);
}

}  // namespace engine
