#pragma once

// The boss: a big ground unit that never hops. It stays where it was put, turns to face its target, and once the
// target is in reach shoots it with its body gun while a second gun turns along for show. It eats a gun that hurt it
// when the gun comes within reach, ducks when an explosive is near, and sings. It has no menu and acts from the start;
// a stun does not stop it.

#include "units/ground/gubba.h"

namespace cast {

class BossGubba final : public Gubba {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;
  // No menu at all, and no song for a look.
  std::optional<world::ActionList> GetSelection() override { return std::nullopt; }
  std::optional<world::ActionList> PeekActions() override { return std::nullopt; }

 protected:
  BehaviourTree GenerateTree() override;

 private:
  // Both guns turn over one fire period toward where the target stood, then the body gun fires.
  Task<> ShootByGun();
  Task<> PlayZorbinOnStart();

  Ref<SceneObject> _secondGun;
};

}  // namespace cast
