#pragma once

// What every flying kind does the same way: hovering in the air, following a planned path one leg at a time, and
// the countdown between shots. The jet units and the flyers each keep one of these and add their own steering.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class Rigidbody;
}

namespace cast {

using namespace engine;

// Hovering in the air: each frame that hovers, the velocity loses a little to drag and the body stops spinning;
// while it is below `height` its gravity is off for the physics steps that follow, so that it holds its height
// exactly, neither sinking nor creeping upward as a per-frame cancelling of gravity would between frames and steps
// of different lengths. Above `height` gravity acts and the body sinks back, to stop on coming below it again, where
// it hovers on. The first physics step after a frame that did not hover (the unit died, or stopped flying) gives the
// body its gravity back.
class Hovering {
 public:
  // One frame of hovering, in the frame update.
  void Frame(Rigidbody& body, float height);
  // Every physics step.
  void Step(Rigidbody& body) const;

 private:
  int64_t _frame = -1;
  float _height = 0;
  bool _sinking = false;
};

// A path of points on the play plane, flown from point 1 to the last but one: the first is where the flyer stood
// and the last the cell of the target itself, which it never enters.
class FlightPath {
 public:
  // Points a path holds before it has to grow; a path across the yard's grid needs fewer.
  static constexpr size_t kRoom = 64;
  enum class Leg { Done, Reached, Flying };

  // One frame from `at`: Done once past the last point but one (the path is then empty), Reached on coming within
  // `threshold` (a squared distance) of the current point, else Flying with the unit direction to it in the plane.
  Leg Follow(Vec3 at, float threshold, Vec3& direction);
  // Eases `speed` toward `cruise`, closing `rate` of the gap each second, and never below standing still.
  static float Ease(float speed, float cruise, float rate, float seconds);
  void Clear();

  FlightPath() { Points.reserve(kRoom); }

  bool Empty() const { return Points.empty(); }

  std::vector<Vec3> Points;
  int Point = 1;
};

// The countdown between shots: it runs down every frame, and a shot is let through once it has run out, which
// starts it again.
class ShotTimer {
 public:
  void Tick(float seconds) { _left -= seconds; }
  bool TryFire(float fireRate);
  float Left() const { return _left; }
  void Set(float seconds) { _left = seconds; }

 private:
  float _left = 0;
};

}  // namespace cast
