#pragma once

// What the canvas painter records of a frame, quad by quad, and what two frames' records tell apart: the HUD is kept
// in a layer of its own, and only the part of it where this frame's quads differ from the last frame's is drawn
// again. Nothing here touches GL.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/painter.h"

namespace engine {

// One quad as the canvas's shader reads it.
struct QuadShading {
  Rect Place;
  Vec2 UvMin, UvMax;
  float Color[4];
  float CornerRadius, Shadow, Outline, Margin;
  Rect Clip;
  Rect RoundClip;
  float RoundRadius;

  bool operator==(const QuadShading&) const = default;
};

// A quad as it was recorded: enough to tell whether it draws the very pixels of a quad recorded in another frame. The
// texture it samples is told by its identity and its page (see Texture::Page), never by its address, which a new
// texture may take once the old one is gone.
struct RecordedQuad {
  QuadShading Shading;
  // Which of the canvas's programs shades it.
  int Features = 0;
  ObjectId Texture;
  uint32_t Page = 0;
  // Where it can touch the screen: its place with the room for its edge and shadow, cut to its clip.
  Rect Reach;

  bool operator==(const RecordedQuad&) const = default;
};

// The bounds of every quad that differs between the two records, compared in order, old and new reaches both; the
// quads that one record has beyond the other's length differ too. Nothing when the records are the same.
std::optional<Rect> ChangedRegion(std::span<const RecordedQuad> before, std::span<const RecordedQuad> after);

// A few rectangles, on a grid of `tile` pixels and within the canvas of `size`, that hold the reach of every quad:
// where the kept layer has to be laid over the scene.
std::vector<Rect> CoveringRects(std::span<const RecordedQuad> quads, Vec2 size, int tile);

// The rectangle grown to whole pixels, so that every pixel whose centre it holds lies inside, and cut to the canvas.
Rect WholePixels(const Rect& region, Vec2 size);

}  // namespace engine
