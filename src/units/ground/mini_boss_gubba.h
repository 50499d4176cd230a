#pragma once

// The two middle bosses. The mini-boss hops toward its target with its head out and only ever shoots, from its
// shooting range even at a monster; near an explosive it freezes with its head in. The big-headed one fights on
// through danger with its head ducking, and when hurt with nobody to blame it hides a while and then sings. Neither
// has a menu; both act from the start, keep fighting while stunned, and sing after the last one falls.

#include "units/ground/gubba.h"

namespace cast {

class MiniBossGubba : public Gubba {
 public:
  void StartStep() override;
  std::optional<world::ActionList> GetSelection() override { return std::nullopt; }
  std::optional<world::ActionList> PeekActions() override { return std::nullopt; }

 protected:
  BehaviourTree GenerateTree() override;
  // The parts from the target search on, which both kinds share.
  BehaviourTreeBuilder& HuntAndShoot(BehaviourTreeBuilder& builder);

 private:
  Task<> PlayZorbinOnStart();
};

class MiniHeadBossGubba final : public MiniBossGubba {
 protected:
  BehaviourTree GenerateTree() override;
};

}  // namespace cast
