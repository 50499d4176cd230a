/*
 * Advances real and scaled time once per frame and cuts the scaled time into fixed physics steps.
 * BeginFrame adds to _unsimulated, and BeginPhysicsStep takes one step from it per call until it
 * returns false. After a true result, Delta gives the step's length until EndPhysicsStep.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// A stall is not caught up in full: the game slows down rather than spiralling.
constexpr float kLongestScaledFrame = 0.1f;
constexpr int kMaxStepsPerFrame = 5;

Clock::Date::duration Span(double seconds) {
  return std::chrono::duration_cast<Clock::Date::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void Clock::SetScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) throw std::invalid_argument("the time scale must be 0 or more");
  _scale = scale;
}

void Clock::SetPhysicsStep(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) throw std::invalid_argument("the physics step must be positive");
  _unsimulated *= seconds / _physicsStep;  // Keeps the drawn pose where it is.
  _physicsStep = seconds;
}

float Clock::StepFraction() const { return std::clamp(static_cast<float>(_unsimulated / _physicsStep), 0.0f, 1.0f); }

Clock::Date Clock::Calendar() const {
  return _calendarAtStart ? *_calendarAtStart + Span(_realTime) : std::chrono::system_clock::now();
}

// Stores the date at real time 0: noon set after 30 seconds is kept as 11:59:30, and Calendar adds
// the 30 back.
void Clock::SetCalendar(Date now) { _calendarAtStart = now - Span(_realTime); }

void Clock::BeginFrame(float realSeconds) {
  ++_frame;
  _realDelta = realSeconds;
  _realTime += realSeconds;
  _delta = std::min(realSeconds, kLongestScaledFrame) * _scale;
  _time += _delta;
  _unsimulated += _delta;
  _stepsThisFrame = 0;
}

bool Clock::BeginPhysicsStep() {
  // The small tolerance lets a step run when rounding leaves the sum just short of it.
  if (_scale == 0 || _unsimulated < _physicsStep * 0.9999) return false;
  if (++_stepsThisFrame > kMaxStepsPerFrame) {
    // Past the limit, whole steps are dropped and the fraction is kept: with a step of 0.01, a
    // remaining 0.055 becomes 0.005.
    _unsimulated = std::fmod(_unsimulated, _physicsStep);
    return false;
  }
  _unsimulated -= _physicsStep;
  _inPhysicsStep = true;
  return true;
}

}  // namespace engine
