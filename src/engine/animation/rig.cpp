#include "engine/animation/rig.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(RigGroup);

void RigGroup::Describe(Fields& fields) { FIELD(_rigs); }

void RigGroup::StartStep() {
  _baseWeight.clear();
  for (const Ref<Rig>& rig : _rigs) _baseWeight.push_back(rig ? rig->Weight() : 0);
}

void RigGroup::DisableRig() {
  _restore.Cancel();
  for (const Ref<Rig>& rig : _rigs) {
    if (rig) rig->SetWeight(0);
  }
}

Task<> RigGroup::AwaitEndFrame() {
  // The frame's last phase: whatever poses the model this frame has done so.
  co_await Wait(Phase::Presentation, [] { return true; });
  for (size_t i = 0; i < _rigs.size() && i < _baseWeight.size(); ++i) {
    if (_rigs[i]) _rigs[i]->SetWeight(_baseWeight[i]);
  }
}

}  // namespace engine
