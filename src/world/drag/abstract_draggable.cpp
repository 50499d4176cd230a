/*
 * Emits a drag's begin and release signals and, once injected, publishes its tips stamped with the
 * object.
 */
#include "world/drag/abstract_draggable.h"

#include "engine/reactive/message_bus.h"

namespace world {

void AbstractDraggable::OnBeginDrag(const DragArgs&) {
  _onBegin.Emit();
  _isActiveDrag = true;
}

void AbstractDraggable::OnEndDrag(const DragArgs&) {
  // The mark is cleared afterwards, so listeners still see an active drag here.
  _onRelease.Emit();
  _isActiveDrag = false;
}

void AbstractDraggable::Inject(engine::Scope&) { _publishesTips = true; }

void AbstractDraggable::PublishTip(TipEvent tip) {
  if (!_publishesTips) return;
  tip.Draggable = &Self();
  engine::Bus().Publish(tip);
}

}  // namespace world
