#pragma once

// What the UI draws: pictures and panels, icons and text all derive from Graphic and draw into their object's
// rectangle, in sibling order, later on top.

#include <memory>
#include <string>

#include "engine/render/painter.h"
#include "engine/scene/component.h"

namespace engine {

class Texture;

class Graphic : public Component {
 public:
  void Describe(Fields& fields) override;

  Color Tint() const { return _color; }
  void SetTint(Color color) { _color = color; }
  // Multiplied into the tint by whatever reacts to touches, such as a button.
  void SetStateTint(Color color) { _stateTint = color; }
  Color DrawnColor() const { return _color * _stateTint; }
  // Even at alpha 0 a graphic takes touches, unless this is off.
  bool TakesTouches() const { return _takesTouches; }
  void SetTakesTouches(bool takes) { _takesTouches = takes; }
  // Draws into `place` (pixels), where `scale` pixels make a canvas unit.
  virtual void Draw(Painter& painter, const Rect& place, float scale) = 0;
  // What the element says, for the script tool; empty for most.
  virtual std::string ShownText() const { return {}; }

 protected:
  Color _color;
  Color _stateTint;
  bool _takesTouches = true;
};

enum class FillMethod { Whole, Horizontal, Vertical, Radial };

// engine::Image is a picture in memory; this one draws on the UI.
namespace ui {

// A panel, a disc or a picture: tinted, with rounded corners, a shadow or an outline, and partly filled.
class Image final : public Graphic {
 public:
  void Describe(Fields& fields) override;
  void Draw(Painter& painter, const Rect& place, float scale) override;

  // 0..1 of the fill, from the left, the bottom, or clockwise from the top.
  float FillAmount() const { return _fill; }
  void SetFillAmount(float amount) { _fill = Clamp01(amount); }
  // An RGBA texture multiplied by the tint; shared with whoever made it.
  void SetPicture(std::shared_ptr<const Texture> picture) { _picture = std::move(picture); }

 private:
  void DrawRadial(Painter& painter, const Rect& place, float scale, Color color) const;

  float _cornerRadius = 0;
  FillMethod _fillMethod = FillMethod::Whole;
  float _fill = 1;
  // The width of a radial fill's ring, in canvas units.
  float _ringWidth = 10;
  bool _preserveAspect = false;
  float _shadow = 0;
  float _outline = 0;
  std::shared_ptr<const Texture> _picture;
};

}  // namespace ui

// A glyph of the icon font, named as in its catalogue ("home", "content-save"), as large as the rectangle allows.
class Icon final : public Graphic {
 public:
  Icon() { _takesTouches = false; }
  void Describe(Fields& fields) override;
  void Draw(Painter& painter, const Rect& place, float scale) override;

  const std::string& Glyph() const { return _glyph; }
  // False, with an error logged, when the font has no such glyph.
  bool SetGlyph(std::string name);

 private:
  std::string _glyph;
  // Of the rectangle's shorter side.
  float _fraction = 1;
};

}  // namespace engine
