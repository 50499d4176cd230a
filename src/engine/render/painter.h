#pragma once

#include <span>

#include "engine/math/math.h"

namespace engine {

class Texture;

// A rectangle in pixels from the bottom left.
struct Rect {
  Vec2 Min;
  Vec2 Max;

  Vec2 Size() const { return Max - Min; }
  Vec2 Centre() const { return (Min + Max) * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= Min.x && point.y >= Min.y && point.x <= Max.x && point.y <= Max.y;
  }
  bool operator==(const Rect&) const = default;
};

// One textured quad of an alpha texture, such as a glyph of a font atlas. UVs run 0..1 from the texture's top left.
struct AlphaQuad {
  Rect Place;
  Vec2 UvMin;
  Vec2 UvMax;
};

struct Fill {
  Color Tint;
  // Rounds the corners, in pixels; half the shorter side makes a pill or a disc.
  float CornerRadius = 0;
  // An RGBA texture that is multiplied by the tint, and the part of it to show.
  const Texture* Picture = nullptr;
  Vec2 UvMin{0, 0};
  Vec2 UvMax{1, 1};
  // A soft dark edge below the shape, in pixels; 0 for none.
  float Shadow = 0;
  // Draws only the outline, this many pixels wide; 0 fills.
  float Outline = 0;
};

// Draws the 2D layer over the scene, in the order of the calls. Every call is batched, so a whole canvas is a
// handful of draw calls. Only valid between the renderer's BeginCanvas and EndCanvas.
class Painter {
 public:
  virtual ~Painter() = default;

  virtual void DrawRect(const Rect& place, const Fill& fill) = 0;
  // Quads of an Alpha texture, coloured.
  virtual void DrawAlphaQuads(const Texture& atlas, std::span<const AlphaQuad> quads, Color color) = 0;
  // Only what lies inside every pushed rectangle is drawn. A rounded clip masks by its corners too.
  virtual void PushClip(const Rect& place, float cornerRadius = 0) = 0;
  virtual void PopClip() = 0;
  // Multiplies the alpha of what follows, for fading groups; pushes nest.
  virtual void PushAlpha(float alpha) = 0;
  virtual void PopAlpha() = 0;
  // The canvas's size in pixels.
  virtual Vec2 Size() const = 0;
};

}  // namespace engine
