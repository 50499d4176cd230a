#pragma once

// A walker that finds its own way over the world's NavMesh toward a destination, and (unless told not to) walks its
// object there each frame at its speed, kept on the ground and out of the walls.
//
//   agent->SetSpeed(2.5f);
//   agent->SetStopped(false);
//   agent->SetDestination(post);               // the path is found at once
//   const Vec3 heading = agent->DesiredVelocity();  // already toward the first corner, in the same frame
//   if (agent->RemainingDistance() <= agent->StoppingDistance()) ...
//
// A goal it cannot reach (behind a shut door, inside a wall's margin) gives a partial path that ends at the nearest
// point it can reach: IsPathPartial() says so and PathEnd() is that point. The path is found again when the mesh is
// rebuilt. A stopped agent keeps its path and stands still.

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace engine {

class NavAgent final : public Component {
 public:
  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  // Units per second per second toward the desired velocity; 0 turns at once.
  float Acceleration() const { return _acceleration; }
  void SetAcceleration(float acceleration);
  // How near the end of its path it stops and counts as there.
  float StoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float distance);
  // Whether it walks its object itself; without, the game moves it and the agent follows where it is.
  bool MovesObject() const { return _movesObject; }
  void SetMovesObject(bool moves) { _movesObject = moves; }

  bool IsStopped() const { return _stopped; }
  void SetStopped(bool stopped);

  // Finds the way there now. False, keeping no path, when the agent stands off the mesh.
  bool SetDestination(Vec3 destination);
  Vec3 Destination() const { return _destination; }
  void ResetPath();
  bool HasPath() const { return _path.Found(); }
  bool IsPathPartial() const { return _path.Partial; }
  // The nearest point to the destination that can be reached: the path's end, or the agent's place with no path.
  Vec3 PathEnd() const;
  const NavPath& Path() const { return _path; }

  // Along what is left of the path, from where the agent stands; 0 with no path.
  float RemainingDistance() const;
  // Toward the next corner at its speed, slowing inside the stopping distance of the end; also while stopped.
  // Zero only with no path or once there.
  Vec3 DesiredVelocity() const;
  // How it moved in the last frame.
  Vec3 Velocity() const { return _velocity; }
  // Puts it somewhere else at once, onto the mesh, dropping its path.
  void Warp(Vec3 position);

  void Describe(Fields& fields) override;
  void FrameStep() override;

 private:
  // Drops the corners already passed.
  void Advance(Vec3 position);
  Vec3 Feet() const;

  float _speed = 3.5f;
  float _acceleration = 0;
  float _stoppingDistance = 0;
  bool _movesObject = true;
  bool _stopped = false;
  Vec3 _destination;
  Vec3 _velocity;
  NavPath _path;
  // The corner walked toward.
  size_t _next = 1;
  int _meshVersion = 0;
};

}  // namespace engine
