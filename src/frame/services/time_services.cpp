/*
 * Two services write the clock's scale. The pause saves the scale and sets it to 0, then puts it
 * back; the speed service eases it and keeps the physics step in proportion, returning to 1 on a
 * scene change or disposal.
 */
#include "frame/services/time_services.h"

#include "engine/scene/world.h"
#include "frame/data/tuning_data.h"
#include "frame/services/scene_loader.h"

namespace frame {

void PauseService::Initialize() {
  _focus.Changed().Subscribe(*this, [this](bool focused) { focused ? UnPause() : Pause(); });
}

void PauseService::Pause() {
  // A second pause would save the scale 0 and lose the speed to return to.
  if (_isPaused) return;
  if (_pauseData.StopGameOnPause) {
    _currentTimeScale = Time().Scale();
    Time().SetScale(0);
  }
  _isPaused = true;
}

void PauseService::UnPause() {
  if (!_isPaused) return;
  if (_pauseData.StopGameOnPause) Time().SetScale(_currentTimeScale);
  _isPaused = false;
}

TimeScaleService::TimeScaleService(ISceneLoaderService& loaderService)
    : _loaderService(loaderService), _timeScale(Time().Scale()) {}

void TimeScaleService::Initialize() {
  // The base for every later step, so it must be read before ChangeScale first alters the step.
  _initialFixedTime = Time().PhysicsStep();
  _loaderService.OnSceneChange().Subscribe(*this, [this] {
    // Killed first, or the running ease would overwrite the reset on its next update.
    _tweener.Kill();
    ChangeScale(1);
  });
}

void TimeScaleService::Dispose() {
  _tweener.Kill();
  ChangeScale(1);
  _timeScale.Dispose();
}

// Scaling the step with the speed keeps the number of steps per real second: from a base of 0.02,
// speed 0.5 gives steps of 0.01, still 50 a second.
void TimeScaleService::ChangeScale(float value) {
  value = std::max(value, 0.0f);
  // At speed 0 no steps run, and a step of no length is meaningless: the last one stands.
  if (value > 0) Time().SetPhysicsStep(_initialFixedTime * value);
  Time().SetScale(value);
  _timeScale.Set(value);
}

Tween TimeScaleService::SmoothScaleChange(float value) {
  _tweener.Kill();
  // Starts at the clock's present scale and runs on real time, since game time stands still at
  // scale 0 and the ease could never leave it.
  _tweener = TweenValue(*this, Time().Scale(), value, kEaseSeconds, [this](float scale) { ChangeScale(scale); })
                 .SetEase(Ease::Linear)
                 .SetTimeBase(TimeBase::Real);
  return _tweener;
}

}  // namespace frame
