#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class ConfigurableJoint;
class Fields;
class Rigidbody;

// What a muscle is part of: boosts, knock-out checks and the game pick muscles by it.
enum class MuscleGroup { Hips, Spine, Head, Arm, Hand, Leg, Foot, Prop };

// One muscle as the content describes it. Angles are degrees of the body's turn from its parent at rest, by the
// right-hand rule: flex about `axis` (the figure's side-to-side line, so a knee bends by positive angles), twist
// about `twistAxis` (along the bone), side about the third axis.
struct MuscleSettings {
  Ref<Rigidbody> Body;
  // The bone of the animated copy that this muscle follows.
  Ref<SceneObject> Target;
  MuscleGroup Group = MuscleGroup::Spine;
  // Nm at scale 1; the pelvis carries none.
  float Torque = 0;
  Vec2 Flex{-45, 45};
  float Twist = 30;
  float Side = 30;
  // In the body's object space.
  Vec3 Axis{1, 0, 0};
  Vec3 TwistAxis{0, 1, 0};

  void Describe(Fields& fields);
};

// A built muscle: a body of the physical copy, the joint to its parent muscle and the bone it follows. The first
// muscle is the pelvis, which has no joint. Read these; change them through the Puppet.
struct Muscle {
  int Index = 0;
  int Parent = -1;
  MuscleGroup Group = MuscleGroup::Spine;
  Ref<Rigidbody> Body;
  Ref<ConfigurableJoint> Joint;
  Ref<SceneObject> Target;
  // This muscle's own share of the puppet's pin and muscle weights, 0..1.
  float PinWeight = 1;
  float MuscleWeight = 1;
  // How far hits have shaken it from its pin, 0..1; it settles back by 1 a second.
  float Loose = 0;
  bool Severed = false;
  // Severed away or unpinned at the game's wish: it hangs limp whatever the weights say.
  bool Unpinned = false;
  // Nm, at the puppet's scale.
  float Torque = 0;

  SceneObject& Object() const;
};

// Where a muscle's collisions and hits come in. The Puppet adds one to each muscle's body; switching it off stops
// its collisions reaching the puppet and the game.
class Puppet;
struct Collision;

struct MuscleCollision {
  int Muscle = 0;
  const Collision* Contact = nullptr;
  // The summed normal impulse of the first step of touching (Ns).
  float Impulse = 0;
};

}  // namespace engine
