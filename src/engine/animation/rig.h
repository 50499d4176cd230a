#pragma once

#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {

// A pose rule that runs over the animation in Phase::InverseKinematics, blended in by its weight: at 0 the animated
// pose stands, at 1 the rule has its way.
class Rig : public Component {
 public:
  float Weight() const { return _weight; }
  // Clamped to 0..1.
  void SetWeight(float weight) { _weight = Clamp01(weight); }

 protected:
  float _weight = 1;
};

// The rigs of one model, switched off together and given back the weights they were designed with:
//   "RigGroup": {"_rigs": ["Head", "ArmR/Aim"]}
// The weights are taken when the group starts. A restore waits for the end of the frame, so a pose that a clip
// holds this frame keeps it; switching off again before then cancels the restore.
class RigGroup : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

  // Every rig to weight 0 at once.
  void DisableRig();
  // Every rig back to its recorded weight at the end of this frame, unless the group is gone by then.
  void EnableRig() { _restore = Run(AwaitEndFrame()); }
  // The restore itself, for code that waits on it.
  Task<> AwaitEndFrame();
  bool IsRestoring() const { return _restore.IsRunning(); }
  std::span<const Ref<Rig>> Rigs() const { return _rigs; }

 private:
  std::vector<Ref<Rig>> _rigs;
  std::vector<float> _baseWeight;
  ActivityHandle _restore;
};

}  // namespace engine
