#pragma once

// The drag behaviour that a prop, a weapon or a unit carries: it turns the drag controller's events into movement.
// The kinds (drag_behaviours.h) differ in how they move; they share the begin and release events, the block, the
// flip and the tips.

#include "engine/scene/component.h"
#include "world/drag/draggable.h"
#include "world/messages/bus_messages.h"

namespace world {

class AbstractDraggable : public engine::Component, public IDraggable {
 public:
  engine::Ref<engine::SceneObject> DraggedObject() const override { return &Self(); }
  // Raises OnBegin and marks the drag active.
  void OnBeginDrag(const DragArgs& args) override;
  void OnDrag(const DragArgs&) override {}
  // Raises OnRelease and clears the mark.
  void OnEndDrag(const DragArgs& args) override;

  // A drag ended, and a drag began.
  const engine::Signal<>& OnRelease() const { return _onRelease; }
  const engine::Signal<>& OnBegin() const { return _onBegin; }
  bool IsActiveDrag() const { return _isActiveDrag; }
  // While blocked, the kinds refuse new drags (each says what else it skips).
  bool IsBlocked() const { return _blockDrag; }
  void BlockDrag() { _blockDrag = true; }
  void UnBlockDrag() { _blockDrag = false; }
  // Toggled by the flip action; the rotating drag and the melee weapons read it.
  bool IsFlipped = false;

  // The factories inject every new object's drag; until then it publishes no tips.
  void Inject(engine::Scope& scope) override;

 protected:
  // Publishes a tip with this drag's object as the dragged one, once injected.
  void PublishTip(TipEvent tip);

  engine::Signal<> _onRelease;
  engine::Signal<> _onBegin;
  bool _isActiveDrag = false;
  bool _blockDrag = false;
  bool _publishesTips = false;
};

}  // namespace world
