#pragma once

// How everything that watches for the hero sees, the seekers and the security cameras alike: a view angle on the
// ground, a circle of base radius in which the hero is always noticed (through walls too), and a cone of extra reach
// round the view angle that walls cut short.
//
// View angles are degrees on the ground plane: a direction (dx, dz) has the angle atan2(dz, dx) + 180, in [0, 360),
// and the angle a looks along (-cos a, 0, -sin a). A watcher's model faces angle a when turned -90 - a about up.

#include "engine/math/math.h"
#include "engine/scene/layers.h"

namespace engine {
class Fields;
}

namespace modes::hide_n_seek {

using namespace engine;

// The angle of a direction over the ground; 180 for a direction too short to have one.
float ViewAngle(Vec3 direction);
Vec3 ViewDirection(float angle);
Quat FacingRotation(float angle);
// The shortest way round from one angle to the other, in [0, 180].
float AngleDifference(float a, float b);
// One frame's turn from `angle` toward `target`, the shorter way, by the fraction frame time x rate (at most all of
// it). The result keeps the sign of the sum it is the remainder of, so it may lie below 0.
float TurnToward(float angle, float target, float frameTime, float rotateSpeed);
// Half the cone's width: one ray's step times half the cone's rays, the halving in whole rays.
float HalfConeAngle(int resolution, int segmentsOfView);

// What a watcher is made of, in content beside its own fields.
struct WatcherSettings {
  // What blocks its sight (the walls' layers); triggers never do.
  LayerMask _layerMask;
  // Rays round the full circle, and how many of them make the cone.
  int _resolution = 36;
  float _baseRadius = 1.5f;
  float _bonusRadius = 5;
  // Where it looks now.
  float _angle = 0;
  float _rotateSpeed = 4;
  int _segmentsOfView = 9;
  Color _patrolColor, _findingColor, _seeColor;

  // Refuses a watcher with no rays, a cone of more rays than the circle, or a negative reach.
  void Describe(Fields& fields);
};

enum class Sighting {
  None,
  // Inside the base radius: noticed with no look at angle or walls.
  Near,
  // In the cone, with nothing of the layer mask between.
  InCone,
};

// One look from `eye` (a watcher's feet) at the hero standing at `hero`: nothing for a dead hero or one out of reach.
// The ray that tests the cone starts a tenth above the feet.
Sighting Look(const WatcherSettings& watcher, float halfConeAngle, Vec3 eye, Vec3 hero, bool heroDead);

}  // namespace modes::hide_n_seek
