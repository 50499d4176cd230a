#pragma once

// The soldier: a ground unit with a gun on its box that keeps its head out while it hops and fights, ducks only
// when an explosive is near, bites a titan on a coin flip and shoots everything else, and sings once it has killed
// the last one standing. It does nothing at all while switched off, and a stun does not stop it.

#include "units/ground/gubba.h"

namespace cast {

class MilitaryGubba final : public Gubba {
 public:
  void StartStep() override;
  void FrameStep() override;
  // Its own gun's bullets do not hurt it.
  void GetDamage(world::DamageArgs& args) override;

 protected:
  BehaviourTree GenerateTree() override;
  // Aims higher at a titan.
  NodeStatus Shoot() override;
};

}  // namespace cast
