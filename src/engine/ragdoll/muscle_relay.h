#pragma once

#include "engine/physics/collision.h"
#include "engine/ragdoll/muscle.h"
#include "engine/reactive/signal.h"

namespace engine {

// Sits on each muscle's body (the Puppet adds it) and passes on what touches or strikes that muscle. Only new
// contacts count: a body resting on the floor or in a pile says nothing more. While it is switched off the muscle's
// collisions reach nobody, and hits through it still land.
class MuscleRelay final : public Component, public ICollisionListener {
 public:
  int MuscleIndex() const { return _muscle; }
  Ref<Puppet> Owner() const { return _puppet; }
  // Each new contact of the muscle's body, with its impulse.
  const Signal<const MuscleCollision&>& Collided() const { return _collided; }

  // A blow that the game deals to this muscle: `unpin` loosens it (1 shakes it free) and its neighbours less by
  // distance, and `impulse` (Ns) pushes the body at the world `point`.
  void Hit(float unpin, Vec3 impulse, Vec3 point);

  void CollisionEnter(const Collision& collision) override;

 private:
  friend class Puppet;

  Ref<Puppet> _puppet;
  int _muscle = 0;
  Signal<const MuscleCollision&> _collided;
};

}  // namespace engine
