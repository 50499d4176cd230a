/*
 * Takes a character from loading through the pull to the flight, and then loads the next.
 * SlingShotProvider counts the throws and makes the characters; SlingShot holds one, draws the
 * band and the preview, and launches it. ConnectNew loads a character, its shoot signal leads to
 * OnShoot and TryThrow, and CreateWithWaiting moves the view and calls ConnectNew again. Preview
 * and launch both use ReferencePosition and CalculateForce, so a change to either moves the drawn
 * curve and the flight together.
 */
#include "modes/challenges/challenges_slingshot.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/world.h"
#include "modes/challenges/challenges_camera.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_thrown.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"

namespace modes::challenges {

REGISTER_TYPE(TrajectoryRenderer);
REGISTER_TYPE(SlingShot);

void TrajectoryRenderer::Describe(Fields& fields) { REQUIRED_FIELD(_lineRenderer); }

void TrajectoryRenderer::Show() {
  if (_lineRenderer) _lineRenderer->SetEnabled(true);
}

void TrajectoryRenderer::Hide() {
  if (_lineRenderer) _lineRenderer->SetEnabled(false);
}

bool TrajectoryRenderer::IsShown() const { return _lineRenderer && _lineRenderer->IsEnabled(); }

void TrajectoryRenderer::ShowTrajectory(Vec3 origin, Vec3 velocity) {
  if (!_lineRenderer) return;
  const Vec3 gravity = SystemOf<PhysicsWorld>().Gravity();
  std::array<Vec3, kPoints> points;
  int count = kPoints;
  for (int i = 0; i < kPoints; ++i) {
    const float t = static_cast<float>(i) * kPointSeconds;
    // Position under constant gravity at equal time steps. With gravity -10 and an upward velocity
    // of 10, the point at 1 s lies 10 - 5 = 5 above the origin.
    points[static_cast<size_t>(i)] = origin + velocity * t + 0.5f * gravity * t * t;
    if (points[static_cast<size_t>(i)].y < kLowest) {
      // The first point below the limit is kept, so the line crosses that height instead of ending
      // above it: a stop at i = 4 draws 5 points.
      count = i + 1;
      break;
    }
  }
  _lineRenderer->SetPoints(std::span(points.data(), static_cast<size_t>(count)));
}

void SlingShot::Describe(Fields& fields) {
  FIELD(ForceMode);
  FIELD(Force);
  REQUIRED_FIELD(_trajectoryRenderer);
  REQUIRED_FIELD(_target);
  REQUIRED_FIELD(_leftHand);
  REQUIRED_FIELD(_rightHand);
  REQUIRED_FIELD(_slingL);
  REQUIRED_FIELD(_slingR);
  FIELD(_offset);
  FIELD(_minDistanceToShoot);
  FIELD(_shootSound);
  FIELD(_stratch);
  FIELD(_collidersToDisable);
  FIELD(_band);
  FIELD(_prongFar);
  FIELD(_prongNear);
  fields.Check(Force > 0, "a slingshot needs a force");
}

void SlingShot::StartStep() {
  // The keyboard's throw is a finger's: the same release, the same pull test and the same count.
  SystemOf<Input>().Keys().Subscribe(*this, [this](Key key, bool down) {
    if (key == Key::Space && down && _currentCharacter) _currentCharacter->RaiseShoot();
  });
}

void SlingShot::ConnectChar(ThrowableCharacter& character) {
  _trajectoryRenderer->Hide();
  _currentCharacter = &character;
  if (_leftHand) _leftHand->SetConnectedBody(character.LeftHand());
  if (_rightHand) _rightHand->SetConnectedBody(character.RightHand());
  // Throw switches these off to let the body go; the next character needs them back.
  for (const Ref<Collider>& collider : _collidersToDisable) {
    if (collider) collider->SetEnabled(true);
  }
  _beginDrag = character.OnBegin().Subscribe(*this, [this](const Ref<ThrowableCharacter>& pulled) {
    if (pulled) OnBeginDrag(*pulled);
  });
}

void SlingShot::OnBeginDrag(ThrowableCharacter&) {
  _trajectoryRenderer->Show();
  if (_stratch) _stratch->Play();
}

Vec3 SlingShot::ReferencePosition() const {
  if (!_currentCharacter || _currentCharacter->Rigidbodies().empty() || !_currentCharacter->Rigidbodies()[0]) {
    // With no body to measure, the rest point stands in and the pull comes out as zero.
    return _target->Position();
  }
  return _currentCharacter->Rigidbodies()[0]->Self().Position();
}

// Points from the body back to the rest point, against the pull, and is as long as the pull.
Vec3 SlingShot::GetForceDirection() const { return _target->Position() - ReferencePosition(); }

// The force grows in proportion to the pull, and dropping z keeps the flight in the XY plane. With
// Force 5, a body 2 to the left of the rest point and 1 below it gets {10, 5, 0}.
Vec3 SlingShot::CalculateForce() const {
  const Vec3 d = GetForceDirection();
  return {d.x * Force, d.y * Force, 0};
}

// Compares squares to spare the root, so _minDistanceToShoot is a squared length: a value of 4
// asks for a pull of more than 2.
bool SlingShot::IsValidDistance() const { return _minDistanceToShoot < LengthSquared(GetForceDirection()); }

float SlingShot::Distance() const { return _currentCharacter ? Length(GetForceDirection()) : 0; }

// Measures how far the flight strays from the previewed curve, keeping the largest gap until the
// character lands.
void SlingShot::PhysicsStep() {
  const Ref<ThrowableCharacter>& flying = _flight.Character;
  if (!flying || flying->HasLanded() || flying->Rigidbodies().empty() || !flying->Rigidbodies()[0]) return;
  // Before the step's simulation: the pose of the time flown so far.
  const float t = _flight.Seconds;
  const Vec3 drawn = _flight.Origin + _flight.Velocity * t + 0.5f * SystemOf<PhysicsWorld>().Gravity() * t * t;
  _flight.Gap = std::max(_flight.Gap, engine::Distance(flying->Rigidbodies()[0]->Self().Position(), drawn));
  // Advanced after the comparison, so the first step compares the body with the launch point at
  // time 0.
  _flight.Seconds += Time().Delta();
}

void SlingShot::FrameStep() {
  if (!_currentCharacter) {
    // The band's ends close this share of the remaining way each frame: 0.2 moves them a fifth.
    // The clamp stops a long frame from carrying them past the rest point.
    const float share = Clamp01(Time().Delta() * kBandReturn);
    for (const Ref<SceneObject>& end : {_slingR, _slingL}) {
      if (end) end->SetPosition(Lerp(end->Position(), _target->Position(), share));
    }
    DrawBand();
    return;
  }
  // The right band follows the left hand, and the left band the right.
  if (const Ref<Rigidbody>& hand = _currentCharacter->LeftHand()) {
    // The offset is turned with the hand, so the band stays at the same spot of the palm however
    // the arm twists.
    _slingR->SetPosition(hand->Self().Position() + hand->Self().Rotation() * _offset);
  }
  if (const Ref<Rigidbody>& hand = _currentCharacter->RightHand()) {
    _slingL->SetPosition(hand->Self().Position() + hand->Self().Rotation() * _offset);
  }
  DrawBand();
  // Updated while hidden as well, so Show has just to enable a line that is already current.
  _trajectoryRenderer->ShowTrajectory(ReferencePosition(), CalculateForce());
}

void SlingShot::DrawBand() {
  if (!_band || !_prongFar || !_prongNear) return;
  // The order is the line's course: from the far prong to the two hands and back to the near
  // prong.
  const std::array<Vec3, 4> points{_prongFar->Position(), _slingR->Position(), _slingL->Position(),
                                   _prongNear->Position()};
  _band->SetPoints(points);
}

// The sound and the preview stop even when the pull is too short; the character then stays loaded
// and can be pulled again.
bool SlingShot::TryThrow() {
  if (_stratch) _stratch->Stop();
  _trajectoryRenderer->Hide();
  if (!_currentCharacter || !IsValidDistance()) return false;
  Throw(CalculateForce());
  return true;
}

void SlingShot::Throw(Vec3 force) {
  // A reference of its own, as _currentCharacter is cleared at the end of this method.
  const Ref<ThrowableCharacter> character = _currentCharacter;
  if (!character) return;
  for (const Ref<Collider>& collider : _collidersToDisable) {
    if (collider) collider->SetEnabled(false);
  }
  if (_leftHand) _leftHand->SetConnectedBody({});
  if (_rightHand) _rightHand->SetConnectedBody({});
  // Touching the flying body starts no preview and no stretching.
  _beginDrag.Cancel();
  if (_shootSound) _shootSound->Play();
  if (const Ref<Puppet>& rig = character->RagdollRig()) {
    rig->SetState(PuppetState::Puppet);
    rig->SetMuscleWeight(1);
  }
  // Recorded while the character is still current; afterwards ReferencePosition would give the
  // rest point. The force serves as the starting velocity, which holds when ForceMode adds it as a
  // change of velocity regardless of mass.
  _flight = {character, ReferencePosition(), force, 0, 0};
  // Without drag, and from a standstill, the flight is the preview's curve: the pull's own jerks and the band's
  // last tug would send the body off it.
  for (const Ref<Rigidbody>& body : character->Rigidbodies()) {
    if (!body) continue;
    body->SetDrag(0);
    body->SetVelocity({});
    body->AddForce(force, ForceMode);
  }
  // From here on FrameStep lets the band return, and ConnectNew may load the next character.
  _currentCharacter = {};
}

void SlingShotProvider::Start() {
  // The counter exists just for limited throws. Without it nothing is counted down, OnTriesEnd is
  // not raised and RestoreTries does nothing. The level must have been built by now, since the
  // numbers come from the repository.
  if (!_levelRepository.IsInfinityLevel && !_levelRepository.InfinityTries) {
    _triesCount.emplace(_levelRepository.AllTriesCount);
  }
  ConnectNew();
}

void SlingShotProvider::Dispose() {
  if (std::exchange(_disposed, true)) return;
  // Ended before the signal is disposed, so a waiting lose timer cannot raise it afterwards.
  _cancellationDisposable.EndActivities();
  _shootSub.Cancel();
  _onTriesEnd.Dispose();
  if (_triesCount) _triesCount->Dispose();
}

// Called at the start, after each throw's run to the targets, and at a revive. It loads a
// character, or with no throws left starts the delay before the lose signal.
void SlingShotProvider::ConnectNew() {
  if (_disposed || !_slingShot) return;
  if (_triesCount && _triesCount->Value() <= 0) {
    After(
        _cancellationDisposable, kTriesEndDelay, [this] { _onTriesEnd.Execute(); }, TimeBase::Real);
    return;
  }
  // A character already waiting stays, so a repeated call makes no second one.
  if (_slingShot->CurrentCharacter()) return;
  const Ref<ThrowableCharacter> character = _charFactory.Create();
  if (!character) return;
  _shootSub = character->OnShoot().Subscribe(*this, [this](const Ref<ThrowableCharacter>& shot) { OnShoot(shot); });
  _slingShot->ConnectChar(*character);
}

void SlingShotProvider::OnShoot(Ref<ThrowableCharacter> character) {
  // Ignores a signal from a character that is no longer the loaded one.
  if (_disposed || !character || _slingShot->CurrentCharacter() != character) return;
  // A pull that is too short ends here: it costs no throw, and the subscription stays for the next
  // attempt.
  if (!_slingShot->TryThrow()) return;
  _draggableController.Release();
  character->SetUpFly();
  _shootSub.Cancel();
  if (_triesCount) _triesCount->Set(_triesCount->Value() - 1);
  _cancellationDisposable.Run(CreateWithWaiting(character));
}

// The character is taken by value because the coroutine outlives the call that started it.
Task<> SlingShotProvider::CreateWithWaiting(Ref<ThrowableCharacter> character) {
  ++_inFlight;
  // Counted down whether the sequence ends or is cut short at the win.
  Finally landed([this] { --_inFlight; });
  co_await _challengesCameraController.GoByForwardPath(_cancellationDisposable);
  // The next character is loaded while the view is at the targets, so it is in place when the view
  // returns. After the last throw the count is 0 and this starts the lose delay instead.
  ConnectNew();
  co_await Delay(kBackDelay);
  co_await _challengesCameraController.GoByBackPath(_cancellationDisposable);
  // Removed after the way back, so it stays in the scene while the view can still show it; it may
  // be gone already.
  if (character) character->Self().Destroy();
}

void SlingShotProvider::RestoreTries() {
  if (_disposed || !_triesCount) return;
  _triesCount->Set(_levelRepository.AllTriesCount);
  // After the last throw nothing is loaded and no sequence will load anything, so the revive has
  // to do it.
  ConnectNew();
}

}  // namespace modes::challenges
