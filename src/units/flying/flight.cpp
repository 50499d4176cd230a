#include "units/flying/flight.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace cast {

namespace {
constexpr float kDamping = 0.98f;
}  // namespace

void Hovering::Frame(Rigidbody& body, float height) {
  _frame = Time().Frame();
  _height = height;
  Vec3 velocity = body.Velocity() * kDamping;
  const bool above = body.Self().Position().y >= height;
  // Sunk back from above, it comes to rest at its height rather than falling on through the air below it.
  if (_sinking && !above) velocity.y = std::max(velocity.y, 0.0f);
  _sinking = above;
  body.SetVelocity(velocity);
  body.SetAngularVelocity(Vec3(0));
}

void Hovering::Step(Rigidbody& body) const {
  // The frame update runs after the frame's physics steps, so the steps of the next frame carry out its hover.
  const bool hovered = _frame >= 0 && _frame >= Time().Frame() - 1;
  const bool floats = hovered && body.Self().Position().y < _height;
  if (body.UsesGravity() == floats) body.SetUseGravity(!floats);
}

FlightPath::Leg FlightPath::Follow(Vec3 at, float threshold, Vec3& direction) {
  if (Point >= static_cast<int>(Points.size()) - 1) {
    Clear();
    return Leg::Done;
  }
  const Vec3 toPoint(Points[Point].x - at.x, Points[Point].y - at.y, 0);
  if (LengthSquared(toPoint) < threshold) {
    ++Point;
    return Leg::Reached;
  }
  direction = Normalized(toPoint);
  return Leg::Flying;
}

float FlightPath::Ease(float speed, float cruise, float rate, float seconds) {
  return std::max(0.0f, speed + seconds * rate * (cruise - speed));
}

void FlightPath::Clear() {
  Points.clear();
  Point = 1;
}

bool ShotTimer::TryFire(float fireRate) {
  if (_left > 0) return false;
  _left = fireRate;
  return true;
}

}  // namespace cast
