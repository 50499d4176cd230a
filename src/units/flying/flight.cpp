#include "units/flying/flight.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace cast {

namespace {
constexpr float kDamping = 0.98f;
}  // namespace

void Hover(Rigidbody& body, float height) {
  Vec3 velocity = body.Velocity() * kDamping;
  if (body.Self().Position().y < height) velocity -= SystemOf<PhysicsWorld>().Gravity() * Time().Delta();
  body.SetVelocity(velocity);
  body.SetAngularVelocity(Vec3(0));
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
