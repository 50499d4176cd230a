#pragma once

// The hero's aiming rigs and their goals: the head looks at its goal and each hand reaches for its own, the attacks
// move the goals toward a target, and with none they drift back to where each rests on the model (its holster). The
// rigs switch off together while the hero plays a clip of its own, and come back at the end of that frame.

#include "engine/animation/rig.h"

namespace modes::survival {

using namespace engine;

class SimpleIK final : public RigGroup {
 public:
  void Describe(Fields& fields) override;

  Ref<SceneObject> HeadTarget;
  Ref<SceneObject> HandTarget;
  // Empty on a hero with one aiming hand.
  Ref<SceneObject> SecondHandTarget;
  Ref<SceneObject> HeadHolster;
  Ref<SceneObject> HandHolster;
  Ref<SceneObject> SecondHandHolster;
  // Where a hand reaches when it aims: a unit toward the target, this high over the model's origin and this far to
  // its right (a negative way to its left), in world units.
  float HandLift() const { return _handLift; }
  float HandAside() const { return _handAside; }
  float SecondHandAside() const { return _secondHandAside; }

 private:
  float _handLift = 1.5f;
  float _handAside = -0.8f;
  float _secondHandAside = 1.2f;
};

}  // namespace modes::survival
