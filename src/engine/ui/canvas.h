#pragma once

// The roots and groups of the UI: a canvas per layer of screens, groups that fade or switch off what they hold, and
// masks that clip it.

#include "engine/scene/component.h"

namespace engine {

class Painter;

// How the 1920x1080 layout meets the window: 0 scales by width, 1 by height, and between blends the two.
class Canvas final : public Component {
 public:
  static constexpr Vec2 kLayoutSize{1920, 1080};

  void Describe(Fields& fields) override;
  void EnableStep() override;
  void StartStep() override;
  void DisableStep() override;

  // Higher draws later, on top, and hears touches first.
  int SortOrder() const { return _sortOrder; }
  // Pixels per canvas unit on a screen of that many pixels.
  float ScaleFor(Vec2 screen) const;

 private:
  float _match = 0.5f;
  int _sortOrder = 0;
  // Lets the canvas and what it holds outlive scene loads; only a root object can.
  bool _keepAcrossScenes = false;
};

// Fades what it holds, and can make it deaf to touches.
class CanvasGroup final : public Component {
 public:
  void Describe(Fields& fields) override;

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
  // Buttons, sliders and fields inside answer only while every group above them is interactable.
  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // While false, nothing inside takes touches; they fall through to what lies beneath.
  bool BlocksTouches() const { return _blocksTouches; }

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksTouches = true;
};

// Shows and lets touch only what lies inside the object's rectangle, with rounded corners.
class Mask final : public Component {
 public:
  void Describe(Fields& fields) override;
  float CornerRadius() const { return _cornerRadius; }

 private:
  float _cornerRadius = 0;
};

// False when a group above the object is not interactable.
bool IsInteractableHere(const SceneObject& object);

}  // namespace engine
