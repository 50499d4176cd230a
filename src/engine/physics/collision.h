#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 Point;
  // Toward the collider that receives the report.
  Vec3 Normal;
  // Negative while the shapes overlap.
  float Separation = 0;
  float Impulse = 0;
};

// One touching pair of colliders, as seen by one of them: "This" is the receiver's side, "Other" the other's.
struct Collision {
  Ref<Collider> This;
  Ref<Rigidbody> ThisBody;
  Ref<Collider> Other;
  Ref<Rigidbody> OtherBody;
  // The normal impulses of the step's contacts, summed (Ns).
  float Impulse = 0;
  // The receiver's velocity less the other's at the first contact point, from before the solver ran.
  Vec3 RelativeVelocity;
  // Toward the receiver, averaged over the contacts.
  Vec3 Normal;
  std::vector<ContactPoint> Contacts;
};

// Told of touches after each physics step, outside the solver. Both the collider's object and its body's object
// hear of them. A handler may destroy or disable anything.
class ICollisionListener : public Interface {
 public:
  // The first step on which the pair touches.
  virtual void CollisionEnter(const Collision&) {}
  virtual void CollisionStay(const Collision&) {}
  // Impulse and contacts are empty.
  virtual void CollisionExit(const Collision&) {}
};

// Told when another collider comes into a trigger or leaves it: the trigger's side and the other's both hear.
class ITriggerListener : public Interface {
 public:
  // `other` is the collider on the far side of the pair.
  virtual void TriggerEnter(Collider&) {}
  virtual void TriggerExit(Collider&) {}
};

}  // namespace engine
