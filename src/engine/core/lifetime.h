#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T = void>
class Task;

// Something under way that can be stopped: a subscription, a running task, a tween.
class Activity {
 public:
  virtual ~Activity() = default;
  // Safe to call twice, and from inside the activity itself.
  virtual void End() = 0;
  virtual bool HasEnded() const = 0;
};

// Watches an activity without owning it. An empty handle is not running.
class ActivityHandle {
 public:
  ActivityHandle() = default;
  explicit ActivityHandle(std::shared_ptr<Activity> activity) : _activity(std::move(activity)) {}

  bool IsRunning() const { return _activity && !_activity->HasEnded(); }
  void Cancel();

 private:
  std::shared_ptr<Activity> _activity;
};

// Owns one activity, and ends it when destroyed or assigned another.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<Activity> activity) : _handle(std::move(activity)) {}
  Subscription(Subscription&&) = default;
  Subscription& operator=(Subscription&& other);
  ~Subscription() { Dispose(); }

  bool IsActive() const { return _handle.IsRunning(); }
  void Dispose() { _handle.Cancel(); }

 private:
  ActivityHandle _handle;
};

// The owner of subscriptions, tasks and tweens: they all end when it is cleared or destroyed. Every Object is one.
// As a member it serves as a subscription bag or a cancellation source; declare it after whatever its tasks use.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { EndActivities(); }

  ActivityHandle Own(std::shared_ptr<Activity> activity);
  // Ends everything owned, newest first. The lifetime can be used again.
  void EndActivities();

  // Runs the task at once, up to its first wait.
  ActivityHandle Run(Task<> task);
  // The same for a coroutine lambda, whose captures are kept alive for as long as it runs.
  template <std::invocable Body>
  ActivityHandle Run(Body body);

  // What the log calls this owner when one of its activities throws.
  virtual std::string DebugName() const { return {}; }

 private:
  std::vector<std::shared_ptr<Activity>> _activities;
};

// Logs the exception being handled, once for each distinct text and owner. `owner` may be null.
void ReportSlip(const Lifetime* owner);
// Lets every slip be logged again; a new world starts with this.
void ForgetSlips();

// The boundary round every callback: a slip costs this call, never the game. False when it threw.
template <class Call>
bool Guarded(const Lifetime* owner, Call&& call) {
  try {
    call();
    return true;
  } catch (...) {
    ReportSlip(owner);
    return false;
  }
}

}  // namespace engine
