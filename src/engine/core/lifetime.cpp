/*
 * Ends activities on behalf of their owners and logs what callbacks throw. A Lifetime shares an
 * activity with the handle it returns, so either can end it. ReportSlip remembers the texts it has
 * logged and skips repeats until ForgetSlips.
 */
#include "engine/core/lifetime.h"

#include <set>

#include "engine/core/log.h"

namespace engine {
namespace {

std::set<std::string> reportedSlips;

std::string CurrentExceptionText() {
  try {
    // Rethrows the exception being handled, so this works only during a catch; elsewhere it would
    // terminate the program.
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

void ActivityHandle::Cancel() {
  // Moved out first, so the handle is already empty if End leads back here.
  if (const auto activity = std::move(_activity)) activity->End();
}

Subscription& Subscription::operator=(Subscription&& other) {
  if (this != &other) {
    Dispose();
    _handle = std::move(other._handle);
  }
  return *this;
}

ActivityHandle Lifetime::Own(std::shared_ptr<Activity> activity) {
  // Sweeping only when the vector is full keeps a long-lived owner small at no cost per call.
  if (_activities.size() == _activities.capacity()) {
    std::erase_if(_activities, [](const auto& owned) { return owned->HasEnded(); });
  }
  _activities.push_back(activity);
  return ActivityHandle(std::move(activity));
}

void Lifetime::EndActivities() {
  while (!_activities.empty()) {
    // Taken off the list before End runs, so End may change the list; whatever it adds is ended
    // too.
    const auto activity = std::move(_activities.back());
    _activities.pop_back();
    activity->End();
  }
}

void ReportSlip(const Lifetime* owner) {
  const std::string name = owner ? owner->DebugName() : "";
  const std::string text = (name.empty() ? "" : name + ": ") + CurrentExceptionText();
  if (reportedSlips.insert(text).second) Log(LogLevel::Error, text);
}

void ForgetSlips() { reportedSlips.clear(); }

}  // namespace engine
