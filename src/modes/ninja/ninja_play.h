#pragma once

// The play of a blade level: the launch loop, the cutting and the single life.
//
// The launch loop throws a head or a bomb every 0.75 s of game time from a random spawn point; each first touch of
// the blade cuts a head (the count of cuts still needed falls by one) or sets off a bomb, which shakes the camera,
// throws what is near away and takes the life.

#include "engine/container/scope.h"
#include "engine/core/lifetime.h"
#include "engine/reactive/signal.h"
#include "modes/ninja/ninja_data.h"

namespace engine {
class Camera;
class Collider;
class Rigidbody;
}  // namespace engine

namespace world {
class PaintLink;
}  // namespace world

namespace modes::ninja {

class IHeadFactory;
class NinjaKnife;
class NinjaLevel;

class BallsController final : public Service {
 public:
  static constexpr float kDelay = 0.75f;
  static constexpr float kForce = 500;

  explicit BallsController(IHeadFactory& headFactory) : _headFactory(headFactory) {}

  void SetLevel(Ref<NinjaLevel> level, const NinjaLevelInfo& levelInfo);
  // Starts a new run of the loop: the first launch comes one delay later. A run already going is ended first.
  void StartGame();
  void StopGame() { _cancellation.EndActivities(); }
  void Dispose() override { StopGame(); }

  void SpawnBall();
  void SpawnBomb();
  // A kind drawn by the entry's weights.
  HeadType GetHead() const;

  bool IsRunning() const { return _running.IsRunning(); }
  int Launches() const { return _launches; }

 private:
  Task<> Launch();
  // A spawn point's place and up.
  SceneObject& PickPoint() const;
  void Throw(Rigidbody& body, SceneObject& point);

  IHeadFactory& _headFactory;
  Lifetime _cancellation;
  ActivityHandle _running;
  Ref<NinjaLevel> _level;
  NinjaLevelInfo _levelInfo;
  int _launches = 0;
};

class INinjaHealthController : public Interface {
 public:
  // Back to full life.
  virtual void Heal() = 0;
  virtual bool IsDead() const = 0;
  // Takes one; the died signal fires when that leaves exactly none.
  virtual void GetDamage() = 0;
  virtual const Signal<>& OnDiedObservable() const = 0;
};

class NinjaHealthController final : public Service, public INinjaHealthController {
 public:
  static constexpr int MAX_HEALTH = 1;

  void Start() override { _currentHealth.Set(MAX_HEALTH); }
  void Dispose() override { _currentHealth.Dispose(); }

  void Heal() override { _currentHealth.Set(MAX_HEALTH); }
  bool IsDead() const override { return _currentHealth.Value() <= 0; }
  void GetDamage() override;
  const Signal<>& OnDiedObservable() const override { return _onDied; }
  int Health() const { return _currentHealth.Value(); }

 private:
  Property<int> _currentHealth{MAX_HEALTH};
  Signal<> _onDied;
};

class ICutController : public Interface {
 public:
  // The count of cuts still needed starts again at the entry's CountToWin.
  virtual void SetUp(const NinjaLevelInfo& levelInfo) = 0;
  // Cuts still needed: the current count, then each change; below 0 after the win.
  virtual const Property<int>& LastCutCount() const = 0;
};

class CutController final : public Service, public ICutController {
 public:
  // The push of a bomb's blast on what lies within its reach.
  static constexpr float kBlastRadius = 5;
  static constexpr float kBlastImpulse = 20;

  CutController(NinjaKnife& knife, INinjaHealthController& health, Camera& camera);

  // Takes the scene's painter, which the board's splats come from.
  void Inject(Scope& scope) override;
  void Start() override;
  void Dispose() override { _disposable.EndActivities(); }

  void SetUp(const NinjaLevelInfo& levelInfo) override;
  const Property<int>& LastCutCount() const override { return _lastCutCount; }
  int Cuts() const { return _cuts; }
  int Blasts() const { return _blasts; }
  // The way the last head was cut along, in screen pixels.
  Vec2 LastCut() const { return _lastCut; }

 private:
  void OnMet(const Ref<Collider>& other);
  // The way a head is cut: the last fast swipe's, else the blade's own last move, else the head's flight.
  Vec2 SliceOf(const Rigidbody& head) const;
  void Blast(Vec3 at);

  Ref<NinjaKnife> _knife;
  INinjaHealthController& _health;
  Camera& _camera;
  Ref<world::PaintLink> _paint;
  Lifetime _disposable;
  Property<int> _lastCutCount;
  int _cuts = 0;
  int _blasts = 0;
  Vec2 _lastCut{0};
};

}  // namespace modes::ninja
