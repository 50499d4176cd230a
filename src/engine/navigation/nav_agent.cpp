#include "engine/navigation/nav_agent.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A corner nearer than this has been reached.
constexpr float kReached = 1e-3f;

float Flat(Vec3 a, Vec3 b) { return Length(Vec2(a.x - b.x, a.z - b.z)); }

void RefuseNegative(float value, const char* what) {
  if (!std::isfinite(value) || value < 0) {
    throw std::invalid_argument(fmt::format("an agent's {} must be a number no less than 0", what));
  }
}

void RefuseNonFinite(Vec3 value, const char* what) {
  if (!IsFinite(value)) throw std::invalid_argument(fmt::format("an agent's {} must be finite", what));
}

}  // namespace

REGISTER_TYPE(NavAgent);

void NavAgent::Describe(Fields& fields) {
  fields("speed", _speed);
  fields("acceleration", _acceleration);
  fields("stoppingDistance", _stoppingDistance);
  fields("movesObject", _movesObject);
  fields("stopped", _stopped);
  fields.Check(_speed >= 0, "an agent's speed cannot be negative");
  fields.Check(_acceleration >= 0, "an agent's acceleration cannot be negative");
  fields.Check(_stoppingDistance >= 0, "an agent's stopping distance cannot be negative");
}

void NavAgent::SetSpeed(float speed) {
  RefuseNegative(speed, "speed");
  _speed = speed;
}

void NavAgent::SetAcceleration(float acceleration) {
  RefuseNegative(acceleration, "acceleration");
  _acceleration = acceleration;
}

void NavAgent::SetStoppingDistance(float distance) {
  RefuseNegative(distance, "stopping distance");
  _stoppingDistance = distance;
}

void NavAgent::SetStopped(bool stopped) {
  _stopped = stopped;
  if (stopped) _velocity = {};
}

Vec3 NavAgent::Feet() const { return Self().Position(); }

bool NavAgent::SetDestination(Vec3 destination) {
  RefuseNonFinite(destination, "destination");
  _destination = destination;
  const NavMesh& mesh = SystemOf<NavMesh>();
  _meshVersion = mesh.Version();
  _path = mesh.FindPath(Feet(), destination);
  _next = 1;
  return _path.Found();
}

void NavAgent::ResetPath() {
  _path = {};
  _next = 1;
  _velocity = {};
}

Vec3 NavAgent::PathEnd() const { return _path.Found() ? _path.End() : Feet(); }

void NavAgent::Advance(Vec3 position) {
  while (_next < _path.Corners.size() && Flat(position, _path.Corners[_next]) <= kReached) ++_next;
}

float NavAgent::RemainingDistance() const {
  if (!_path.Found() || _next >= _path.Corners.size()) return _path.Found() ? Flat(Feet(), _path.End()) : 0;
  float remaining = Flat(Feet(), _path.Corners[_next]);
  for (size_t i = _next + 1; i < _path.Corners.size(); ++i) {
    remaining += Flat(_path.Corners[i - 1], _path.Corners[i]);
  }
  return remaining;
}

Vec3 NavAgent::DesiredVelocity() const {
  if (!_path.Found()) return {};
  const Vec3 feet = Feet();
  size_t next = _next;
  while (next < _path.Corners.size() && Flat(feet, _path.Corners[next]) <= kReached) ++next;
  if (next >= _path.Corners.size()) return {};
  const float remaining = RemainingDistance();
  if (remaining <= std::max(_stoppingDistance, kReached)) return {};
  const Vec3 toward = _path.Corners[next] - feet;
  return Normalized(Vec3(toward.x, 0, toward.z)) * _speed;
}

void NavAgent::Warp(Vec3 position) {
  RefuseNonFinite(position, "position");
  const std::optional<Vec3> onMesh = SystemOf<NavMesh>().NearestPoint(position);
  Self().SetPosition(onMesh.value_or(position));
  ResetPath();
}

void NavAgent::FrameStep() {
  const NavMesh& mesh = SystemOf<NavMesh>();
  // The ground changed under the path: find the way again on the new mesh.
  if (_path.Found() && _meshVersion != mesh.Version()) SetDestination(_destination);
  const float dt = Time().Delta();
  const Vec3 feet = Feet();
  Advance(feet);
  Vec3 desired = _stopped ? Vec3() : DesiredVelocity();
  if (_acceleration > 0) {
    // It brakes in time to stop at the end: no faster than it can lose over what is left.
    const float left = std::max(0.0f, RemainingDistance() - _stoppingDistance);
    desired = ClampLength(desired, std::sqrt(2 * _acceleration * left));
    const Vec3 change = desired - _velocity;
    _velocity += ClampLength(change, _acceleration * dt);
  } else {
    _velocity = desired;
  }
  if (!_movesObject || _stopped || dt <= 0 || LengthSquared(_velocity) == 0) return;

  // Walk the budget of this frame along the corners, never past the end or the stopping distance, then keep the
  // walker on the ground.
  float budget = Length(_velocity) * dt;
  if (_stoppingDistance > 0) budget = std::min(budget, std::max(0.0f, RemainingDistance() - _stoppingDistance));
  Vec3 at = feet;
  bool arrived = false;
  if (_acceleration > 0) {
    const bool last = _next + 1 >= _path.Corners.size();
    if (last && _next < _path.Corners.size() && Flat(feet, _path.Corners[_next]) <= budget) {
      // The end is within this frame's reach: it steps onto it and stands.
      at = mesh.MoveAlongSurface(feet, _path.Corners[_next]);
      arrived = true;
    } else {
      at = mesh.MoveAlongSurface(feet, feet + Normalized(_velocity) * budget);
    }
    // Carried past a corner by its speed, it turns for the next one rather than coming back for it; only the end
    // must be reached itself.
    const float turning = std::max(0.05f, 1.5f * budget);
    while (_next + 1 < _path.Corners.size() && Flat(at, _path.Corners[_next]) <= turning) ++_next;
  } else {
    // Along the path's own legs, which lie on the ground: a corner round a wall's end is never cut.
    for (size_t corner = _next; corner < _path.Corners.size() && budget > 0; ++corner) {
      const Vec3 target = _path.Corners[corner];
      const float gap = Flat(at, target);
      if (gap > budget) {
        at += (target - at) * (budget / gap);
        break;
      }
      at = target;
      budget -= gap;
      _next = corner + 1;
    }
  }
  Self().SetPosition(at);
  _velocity = arrived ? Vec3() : (at - feet) / dt;
  Advance(at);
}

}  // namespace engine
