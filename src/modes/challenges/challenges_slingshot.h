#pragma once

// The slingshot, its preview line, and the throws around it.
//
// The slingshot holds the loaded character by its hands on two joints and draws its bands to them; a pull shows the
// flight the pull would give, and letting go throws the character by a velocity change proportional to the pull
// when the pull is long enough. The provider counts the throws (unless the pack gives endless ones) and runs what
// follows each: the camera runs to the targets, the next character hangs in the slingshot, the camera comes back a
// second later and the thrown one is gone. Out of throws, it says so 2 s after the camera arrived.

#include <optional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/container/scope.h"
#include "engine/physics/rigidbody.h"
#include "engine/reactive/command.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Collider;
class Joint;
class LineRenderer;
}  // namespace engine

namespace sandbox {
class DraggableRayCastController;
}

namespace modes::challenges {

using namespace engine;

class ChallengesCameraController;
class LevelRepository;
class ThrowCharFactory;
class ThrowableCharacter;

class TrajectoryRenderer final : public Component {
 public:
  static constexpr int kPoints = 100;
  static constexpr float kPointSeconds = 0.1f;
  // The line ends at its first point below this height.
  static constexpr float kLowest = -1;

  void Describe(Fields& fields) override;
  void Show();
  void Hide();
  bool IsShown() const;
  // The flight from `origin` at `velocity` under the physics' gravity, a point every 0.1 s.
  void ShowTrajectory(Vec3 origin, Vec3 velocity);

 private:
  Ref<LineRenderer> _lineRenderer;
};

class SlingShot final : public Component {
 public:
  static constexpr float kBandReturn = 10;

  void Describe(Fields& fields) override;
  void StartStep() override;
  void PhysicsStep() override;
  void FrameStep() override;

  // Hangs the character in the bands by its hands.
  void ConnectChar(ThrowableCharacter& character);
  // Throws when the pull is long enough; otherwise the character stays loaded.
  bool TryThrow();
  void Throw(Vec3 force);
  // From the reference body to the rest point, not normalised; zero with nothing loaded.
  Vec3 GetForceDirection() const;
  Vec3 CalculateForce() const;
  bool IsValidDistance() const;
  // How far the reference body is pulled from the rest point; 0 with nothing loaded.
  float Distance() const;
  void OnBeginDrag(ThrowableCharacter& character);

  const Ref<ThrowableCharacter>& CurrentCharacter() const { return _currentCharacter; }
  const Ref<TrajectoryRenderer>& Trajectory() const { return _trajectoryRenderer; }
  bool IsStretching() const { return _stratch && _stratch->IsPlaying(); }
  // The farthest the last thrown character's reference body strayed from the drawn curve before its first contact.
  float FlightGap() const { return _flight.Gap; }
  // The velocity of the last throw.
  Vec3 LaunchVelocity() const { return _flight.Velocity; }
  // The last character thrown, until it is taken away.
  const Ref<ThrowableCharacter>& LastThrown() const { return _flight.Character; }

 private:
  Vec3 ReferencePosition() const;
  void DrawBand();

  engine::ForceMode ForceMode = engine::ForceMode::VelocityChange;
  float Force = 4;
  Ref<TrajectoryRenderer> _trajectoryRenderer;
  Ref<SceneObject> _target;
  Ref<Joint> _leftHand;
  Ref<Joint> _rightHand;
  Ref<SceneObject> _slingL;
  Ref<SceneObject> _slingR;
  Vec3 _offset;
  float _minDistanceToShoot = 1;
  Ref<AudioSource> _shootSound;
  Ref<AudioSource> _stratch;
  std::vector<Ref<Collider>> _collidersToDisable;
  // The band as drawn: from the far prong's tip through both ends to the near prong's tip.
  Ref<LineRenderer> _band;
  Ref<SceneObject> _prongFar;
  Ref<SceneObject> _prongNear;

  Ref<ThrowableCharacter> _currentCharacter;
  ActivityHandle _beginDrag;
  struct Flight {
    Ref<ThrowableCharacter> Character;
    Vec3 Origin;
    Vec3 Velocity;
    float Seconds = 0;
    float Gap = 0;
  } _flight;
};

class SlingShotProvider final : public Service {
 public:
  static constexpr float kTriesEndDelay = 2;
  static constexpr float kBackDelay = 1;

  SlingShotProvider(SlingShot& slingShot, ThrowCharFactory& charFactory,
                    sandbox::DraggableRayCastController& draggableController,
                    ChallengesCameraController& challengesCameraController, LevelRepository& levelRepository)
      : _slingShot(&slingShot),
        _charFactory(charFactory),
        _draggableController(draggableController),
        _challengesCameraController(challengesCameraController),
        _levelRepository(levelRepository) {}

  void Start() override;
  // Ends the counter and every throw's sequence where it stands; a second call does nothing.
  void Dispose() override;

  // The throws left; none when the pack's throws are endless.
  const Property<int>* TriesChanged() const { return _triesCount ? &*_triesCount : nullptr; }
  // When the throws have run out, 2 s after the last one's camera run.
  const Command<>& OnTriesEnd() const { return _onTriesEnd; }
  void RestoreTries();
  // Characters thrown and not yet taken away.
  int InFlight() const { return _inFlight; }
  bool IsDisposed() const { return _disposed; }

 private:
  void ConnectNew();
  void OnShoot(Ref<ThrowableCharacter> character);
  Task<> CreateWithWaiting(Ref<ThrowableCharacter> character);

  Ref<SlingShot> _slingShot;
  ThrowCharFactory& _charFactory;
  sandbox::DraggableRayCastController& _draggableController;
  ChallengesCameraController& _challengesCameraController;
  LevelRepository& _levelRepository;
  // The throws' sequences and the end-of-throws call.
  Lifetime _cancellationDisposable;
  ActivityHandle _shootSub;
  Command<> _onTriesEnd;
  std::optional<Property<int>> _triesCount;
  int _inFlight = 0;
  bool _disposed = false;
};

}  // namespace modes::challenges
