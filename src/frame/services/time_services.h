#pragma once

// Who owns the game's speed: the pause around adverts and lost focus, and the speed the player chooses.

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "engine/tween/tween.h"

namespace frame {

using namespace engine;

struct IPauseData;
class ISceneLoaderService;

// The application's focus, which the application tells of: one for the run, in the project's scope.
class AppFocus final : public Object {
 public:
  const Signal<bool>& Changed() const { return _changed; }
  void Tell(bool focused) { _changed.Emit(focused); }

 private:
  Signal<bool> _changed;
};

class IPauseService : public Interface {
 public:
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
  virtual bool IsPaused() const = 0;
};

// Stops game time around adverts and while the application is in the background, and gives back the speed that
// held before, whatever it was (0 included). Writes the clock's scale directly, so the chosen speed stays as it is.
class PauseService final : public Service, public IPauseService {
 public:
  PauseService(const IPauseData& pauseData, AppFocus& focus) : _pauseData(pauseData), _focus(focus) {}

  void Initialize() override;
  void Pause() override;
  // Does nothing unless paused, so a stray call cannot undo a speed chosen since.
  void UnPause() override;
  bool IsPaused() const override { return _isPaused; }

 private:
  const IPauseData& _pauseData;
  AppFocus& _focus;
  float _currentTimeScale = 1;
  bool _isPaused = false;
};

class ITimeScaleService : public Interface {
 public:
  // Eases the speed and the physics step together, linearly over a quarter second of real time, from wherever the
  // speed stands. Await the tween to know when it is done; a newer change, or a scene change, kills it.
  virtual Tween SmoothScaleChange(float value) = 0;
  virtual const Property<float>& TimeScale() const = 0;
};

class TimeScaleService final : public Service, public ITimeScaleService {
 public:
  static constexpr float kEaseSeconds = 0.25f;

  explicit TimeScaleService(ISceneLoaderService& loaderService);

  void Initialize() override;
  void Dispose() override;
  Tween SmoothScaleChange(float value) override;
  const Property<float>& TimeScale() const override { return _timeScale; }

 private:
  void ChangeScale(float value);

  ISceneLoaderService& _loaderService;
  Property<float> _timeScale;
  float _initialFixedTime = 0.02f;
  Tween _tweener;
};

}  // namespace frame
