#pragma once

// The overlay of first-use hints over the HUD, and the hint it shows. A hint is a text and a few pointers (the left
// and right hands, the rotation arrow, the double-tap hand, the text itself), each driven by its mover. One hint is on
// screen at a time; it ends when it is detached, or by itself once an object one of its pointers follows has gone.

#include <memory>
#include <string>
#include <vector>

#include "frame/windows/ui_controller.h"
#include "sandbox/tips/tip_movers.h"

namespace engine {
class Text;
}

namespace sandbox {

class TipsView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // Each pointer is anchored at the overlay's bottom left; its pivot is the point it shows.
  Ref<SceneObject> LeftHand;
  Ref<SceneObject> RightHand;
  Ref<SceneObject> RotateArrow;
  Ref<SceneObject> DoubleClickHand;
  // The pill behind the text; it is the text's pointer, and shows only while there is a text.
  Ref<SceneObject> Panel;
  Ref<engine::Text> TextField;
};

class TipsController final : public frame::UiController<TipsView> {
 public:
  void Start() override { DisableTips(); }

  // Hides the pointers and the emptied text's pill, which goes back to its place.
  void DisableTips();
  void Enable(MoveDataType type);
  void SetText(const std::string& text);
  // The pointer's pivot in screen pixels from the bottom left, and back.
  Vec3 PointerPosition(MoveDataType type) const;
  void SetPointerPosition(MoveDataType type, Vec3 position);
  bool IsShown(MoveDataType type) const;
  const std::string& Text() const;
  // The screen, in pixels.
  Vec2 ScreenSize() const;

 private:
  Ref<SceneObject> Pointer(MoveDataType type) const;
};

// The hint being shown: its text and its pointers' movers.
class TipData {
 public:
  TipData& AddMove(std::unique_ptr<ITipTarget> target);
  TipData& SetText(std::string text);
  // Shows the hint on the overlay, each pointer at its mover's first place.
  void AttachToController(TipsController& controller);
  // Clears the overlay and drops the movers; nothing when not attached.
  void DetachFromController();
  // Moves the pointers, once a frame while attached.
  void Tick();

  bool IsAttached() const { return _isAttached; }
  const std::string& Text() const { return _text; }

 private:
  // False when the mover's object has gone and the hint ended.
  bool Place(ITipTarget& target, const std::optional<MoveData>& move, bool initial);

  std::vector<std::unique_ptr<ITipTarget>> _targets;
  bool _isAttached = false;
  Ref<TipsController> _controller;
  std::string _text;
};

}  // namespace sandbox
