/*
 * Finds an object's PointerSignals or adds one, so later callers for that object share its
 * signals.
 */
#include "engine/ui/pointer_signals.h"

#include "engine/content/fields.h"

namespace engine {

REGISTER_TYPE(PointerSignals);

PointerSignals& PointerSignals::Of(SceneObject& object) {
  if (const Ref<PointerSignals> found = object.Get<PointerSignals>()) return *found;
  return *object.Add<PointerSignals>();
}

}  // namespace engine
