/*
 * Turns the first finger that is not over the UI into the blade's motion and its cutting
 * direction. Each tick the controller moves the blade, records the swipe on it, and then switches
 * it on or off. The blade passes its collisions on through Met, which CutController listens to.
 */
#include "modes/ninja/ninja_knife.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"

namespace modes::ninja {

REGISTER_TYPE(NinjaKnife);

namespace {
// A last position within 0.00001 pixel of the screen's origin counts as none, since a lift resets
// it to zero.
constexpr float kLeastSquaredPosition = 1e-10f;
}

void NinjaKnife::Describe(Fields& fields) {
  REQUIRED_FIELD(Collider);
  fields.Required("_body", _body);
  fields.Required("_trailRenderer", _trailRenderer);
  fields.Check(Collider && _body && _body->IsKinematic(), "the blade is a kinematic body");
}

void NinjaKnife::CollisionEnter(const Collision& collision) {
  if (collision.Other) _met.Emit(collision.Other);
}

void NinjaKnife::Enable() {
  Collider->SetEnabled(true);
  // Drops a switch-on still pending from an earlier Enable, so that the trail restarts once.
  _tween.EndActivities();
  const Ref<TrailRenderer> trail = _trailRenderer;
  After(
      _tween, kTrailDelay,
      [trail] {
        if (!trail) return;
        trail->SetEnabled(true);
        trail->Restart();
      },
      TimeBase::Real);
}

void NinjaKnife::Disable() {
  // Without this, a lift within 0.1 s of the touch would let the pending task show the trail on a
  // blade already up.
  _tween.EndActivities();
  Collider->SetEnabled(false);
  _trailRenderer->SetEnabled(false);
}

bool NinjaKnife::IsEnabled() const { return Collider->IsEnabled(); }

void NinjaKnife::MoveTo(Vec3 point) {
  if (IsEnabled()) {
    _body->MovePosition(point);
  } else {
    Self().SetPosition(point);
  }
}

void KnifeController::Tick() {
  if (!_knife) return;
  const Finger* finger = nullptr;
  for (const Finger& candidate : SystemOf<Input>().Fingers()) {
    if (!candidate.OverUi) {
      finger = &candidate;
      break;
    }
  }
  if (!finger) return;
  if (!finger->WentUp) {
    // Where the finger's ray gives no point on the plane, the blade stays where it is, but the
    // swipe is still measured.
    if (const std::optional<Vec3> point = _camera.PointOnPlane(finger->Position)) _knife->MoveTo(*point);
    const Vec2 current = finger->Position;
    _swipeDelta = current - _lastMousePos;
    // On the first frame of a touch the last position is zero, so the delta is the finger's whole
    // screen position and must not count as a swipe.
    const bool placed = glm::dot(_lastMousePos, _lastMousePos) >= kLeastSquaredPosition;
    if (placed && _swipeDelta != Vec2(0)) _knife->LastMove = _swipeDelta;
    // A move of (15, 15) is about 21.2 pixels long and sets the slice; a move of (15, 0) sets
    // LastMove alone.
    if (placed && Length(_swipeDelta) > kFastSwipe) {
      _sliceDirection = _swipeDelta;
      _knife->SliceDir = _sliceDirection;
    }
    _lastMousePos = current;
    _mousePos = current;
  }
  if (finger->WentUp) {
    _mousePos = _lastMousePos = _sliceDirection = Vec2(0);
    _knife->LastMove = Vec2(0);
    _knife->Disable();
  } else if (finger->WentDown) {
    // Comes after MoveTo, which has just placed the blade directly because its collider was off.
    // Enabled earlier, the blade would sweep from its old place and meet things the finger never
    // crossed.
    _knife->Enable();
  }
}

}  // namespace modes::ninja
