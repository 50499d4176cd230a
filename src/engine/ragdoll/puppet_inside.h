#pragma once

// The puppet's working state, shared by its source files. It opens Bullet, so only engine/ragdoll includes it.

#include "engine/physics/bullet_world.h"
#include "engine/ragdoll/puppet.h"

namespace engine {

// What every solver step reads comes first, in the first two cache lines, and what is read rarely after it: a crowd's
// drives are all read between two solver steps, and fields spread over three or four lines were fetched for each.
struct alignas(64) Puppet::Drive {
  // The wanted centre of mass and rotation at the last reading of the target, and how they were moving.
  Vec3 Center;
  Quat Rotation;
  Vec3 Velocity;
  Vec3 Angular;
  // The joint angles the muscle turns toward, in Bullet's measure, and their rates.
  btVector3 Angles{0, 0, 0};
  btVector3 AngleRates{0, 0, 0};
  // The inertia last given to the body; Bullet's own differs after a rebuild.
  btVector3 Inertia{0, 0, 0};
  bool HasAngles = false;
  // How hard the pin pulled in the last solver step, 0..1.
  float Pinned = 0;
  // The body's pose in its bone's frame, as built.
  Pose Offset;
  // The body's pose under its parent's object, as built: where Reconnect puts it back.
  Pose RestLocal;
  // The body's object pose when getting up began.
  Pose Fallen;
  float AngularDrag = 0.05f;
};

struct ActiveBoost {
  PuppetBoost Boost;
  float Left = 0;
};

struct Puppet::Inside {
  std::vector<Drive> Drives;
  // Joints between each pair of muscles.
  std::vector<std::vector<int>> Distance;
  Subscription SubSteps;
  Subscription Mapping;
  // Seconds of simulation since the target was last read: targets are carried on by their velocities.
  float SinceRead = 0;
  bool ReadOnce = false;
  // Unpinned by the game rather than by a blow: it does not get up by itself.
  bool HeldUnpinned = false;
  float Down = 0;
  float Rising = 0;
  float Dead = 0;
  float MuscleAtDeath = 0;
  // Seconds the figure has stood calm on end (see Puppet::StandsCalm).
  float CalmFor = 0;
  // The pelvis and chest of a corpse, where they last stood still.
  Vec3 StillPelvis, StillChest;
  float StillFor = 0;
  bool Settled = false;
  bool LimitsOn = true;
  int Chest = -1;
  std::vector<ActiveBoost> Boosts;
};

// The angles Bullet measures, x then y then z, for a joint frame B seen from frame A.
btVector3 JointAngles(Quat frameA, Quat frameB);
// The turn from `from` to `to` as a rotation vector (radians), the short way round.
Vec3 TurnBetween(Quat from, Quat to);
Pose Relative(const Pose& parent, const Pose& child);

}  // namespace engine
