/*
 * Folds the created, enabled and active-object flags into one live state and runs the enable or
 * disable step only when that state flips.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene_graph.h"
#include "engine/scene/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  _enabled = enabled;
  Refresh();
}

std::string Component::DebugName() const { return _self->Path() + " (" + ClassName() + ")"; }

void Component::Create() {
  if (std::exchange(_created, true)) return;
  Guarded(this, [this] { CreateStep(); });
  Refresh();
}

void Component::Refresh() {
  const bool live = _created && _enabled && _self->IsActive();
  if (live == _live) return;
  _live = live;
  // The flag stays set after the start step, so enabling again queues no second one.
  if (live && !std::exchange(_scheduled, true)) World::Current().Graph().Schedule(*this);
  Guarded(this, [&] { live ? EnableStep() : DisableStep(); });
}

}  // namespace engine
