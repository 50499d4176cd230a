/*
 * Drives a camera in two parts that share _targetAngle: the Sweep task chooses the angle and the
 * cone's colour each frame, and FrameStep turns the view and the camera object toward it at the
 * watcher's rotate speed. SeesHero joins the view test to the alarm. StartStep makes the cone
 * renderer both parts use, so it has to run before either.
 */
#include "modes/hide_n_seek/seeker_camera.h"

#include <cmath>

#include "engine/content/fields.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"

namespace modes::hide_n_seek {

REGISTER_TYPE(SeekerCamera);

SeekerCamera::SeekerCamera() = default;
SeekerCamera::~SeekerCamera() = default;

void SeekerCamera::Describe(Fields& fields) {
  _watcher.Describe(fields);
  REQUIRED_FIELD(_meshRenderer);
  REQUIRED_FIELD(_camera);
  FIELD(_lookAroundAngel);
  FIELD(_startAngle);
  FIELD(_lookSpeed);
}

void SeekerCamera::Inject(Scope& scope) { scope.Fill(_playerSpawnService, _alarmService, _winService); }

void SeekerCamera::StartStep() {
  _fovMeshRenderer = std::make_unique<FovMeshRenderer>(_meshRenderer, *this, _watcher);
  _fovMeshRenderer->Init();
  _angelsFov = hide_n_seek::HalfConeAngle(_watcher._resolution, _watcher._segmentsOfView);
  // Sweep waits for a frame before it does anything, so the angles and colour set below are in
  // place by its first look.
  Run(Sweep());
  _watcher._angle = _targetAngle = _startAngle;
  SetConeColor(_watcher._patrolColor);
  if (_winService) _winService->OnWin().Subscribe(*this, [this] { Self().SetActive(false); });
}

void SeekerCamera::FrameStep() {
  _watcher._angle = TurnToward(_watcher._angle, _targetAngle, Time().Delta(), _watcher._rotateSpeed);
  _fovMeshRenderer->SetAngel(_watcher._angle);
  _camera->SetRotation(FacingRotation(_watcher._angle));
}

Task<> SeekerCamera::Sweep() {
  float sweep = 0;
  while (true) {
    co_await NextFrame();
    // Setting the sweep to 0 makes the swing begin again from the start angle once the hero is
    // lost. SeesHero has already found the service and the hero, so neither is tested again.
    if (SeesHero()) {
      sweep = 0;
      const Ref<HideNSeekPlayerScope> hero = _playerSpawnService->Player();
      _targetAngle = ViewAngle(hero->Self().Position() - Self().Position());
      SetConeColor(_watcher._seeColor);
    } else {
      SetConeColor(_watcher._patrolColor);
      // With the default speed of 30 and swing of 45, 1.5 seconds bring sweep to 45, the sine of
      // 90 degrees is 1 and the target is 45 past the start angle; a full swing takes 6 seconds.
      _targetAngle =
          std::fmod(_startAngle + std::sin(Radians(2 * sweep)) * static_cast<float>(_lookAroundAngel), 360.0f);
      sweep += _lookSpeed * Time().Delta();
    }
  }
}

bool SeekerCamera::SeesHero() {
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService ? _playerSpawnService->Player() : nullptr;
  if (!hero) return false;
  const Vec3 at = hero->Self().Position();
  const Sighting sighting = Look(_watcher, _angelsFov, Self().Position(), at, hero->Health().IsDead());
  if (sighting == Sighting::InCone && _alarmService) _alarmService->WakeUp(at);
  return sighting != Sighting::None;
}

void SeekerCamera::SetConeColor(Color color) {
  _coneColor = color;
  _fovMeshRenderer->SetColor(color);
}

}  // namespace modes::hide_n_seek
