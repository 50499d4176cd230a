#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// Scaled time follows the game speed and stops at 0; real time does not.
enum class TimeBase { Scaled, Real };

// The one source of scaled time, real time and the calendar. All spans are seconds.
class Clock {
 public:
  using Date = std::chrono::system_clock::time_point;
  static constexpr float kDefaultPhysicsStep = 0.02f;

  double Now(TimeBase base = TimeBase::Scaled) const { return base == TimeBase::Real ? _realTime : _time; }
  // The length of this frame; inside a physics step, the scaled length is the step's.
  float Delta(TimeBase base = TimeBase::Scaled) const {
    return base == TimeBase::Real ? _realDelta : _inPhysicsStep ? _physicsStep : _delta;
  }
  int64_t Frame() const { return _frame; }

  float Scale() const { return _scale; }
  void SetScale(float scale);
  // In scaled time. A length that is not positive is refused.
  float PhysicsStep() const { return _physicsStep; }
  void SetPhysicsStep(float seconds);
  // How far this frame lies between the last physics step and the next, 0..1: what drawn poses interpolate by.
  float StepFraction() const;

  // The system's date until it is set; from then on it advances with real time.
  Date Calendar() const;
  void SetCalendar(Date now);

 private:
  friend class World;
  void BeginFrame(float realSeconds);
  bool BeginPhysicsStep();
  void EndPhysicsStep() { _inPhysicsStep = false; }

  double _time = 0;
  double _realTime = 0;
  double _unsimulated = 0;
  float _delta = 0;
  float _realDelta = 0;
  float _scale = 1;
  float _physicsStep = kDefaultPhysicsStep;
  int64_t _frame = 0;
  int _stepsThisFrame = 0;
  bool _inPhysicsStep = false;
  std::optional<Date> _calendarAtStart;
};

}  // namespace engine
