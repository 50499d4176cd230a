#pragma once

// The blade: a small kinematic body on the play plane that follows the finger, meets what it passes over between two
// steps (docs/engine.md), and leaves a trail. It cuts along the way of the last fast swipe.
//
//   knife.MoveTo(camera.PointOnPlane(finger.Position));   // put down where the finger lands, then swept along

#include "engine/container/scope.h"
#include "engine/core/lifetime.h"
#include "engine/physics/collision.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Collider;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace modes::ninja {

using namespace engine;

class NinjaKnife final : public Component, public ICollisionListener {
 public:
  // The trail shows this long after the blade goes down (real time), so that it never streaks from where the blade
  // was put down.
  static constexpr float kTrailDelay = 0.1f;

  void Describe(Fields& fields) override;
  void CollisionEnter(const Collision& collision) override;

  void Enable();
  void Disable();
  bool IsEnabled() const;
  // While the blade is up, it is put there; while it is down, it travels there and meets what lies on its way.
  void MoveTo(Vec3 point);

  // The way of the last fast swipe, in screen pixels; zero until the first.
  Vec2 SliceDir{0};
  // The way the blade last moved at all since it went down, in screen pixels: a cut with no fast swipe yet runs
  // along it.
  Vec2 LastMove{0};

  // Each body the blade begins to touch, by its collider.
  const Signal<Ref<engine::Collider>>& Met() const { return _met; }

  Ref<engine::Collider> Collider;

 private:
  Ref<engine::Rigidbody> _body;
  Ref<TrailRenderer> _trailRenderer;
  // The pending switch-on of the trail.
  Lifetime _tween;
  Signal<Ref<engine::Collider>> _met;
};

// Moves the blade with the first finger on the scene, each frame: down, it follows; a move of more than 20 pixels a
// frame sets the slice's way; lifted, the blade is switched off and forgets its ways.
class KnifeController final : public Service {
 public:
  static constexpr float kFastSwipe = 20;

  KnifeController(NinjaKnife& knife, Camera& camera) : _knife(&knife), _camera(camera) {}

  void Tick() override;

 private:
  Ref<NinjaKnife> _knife;
  Camera& _camera;
  Vec2 _mousePos{0};
  Vec2 _swipeDelta{0};
  Vec2 _lastMousePos{0};
  Vec2 _sliceDirection{0};
};

}  // namespace modes::ninja
