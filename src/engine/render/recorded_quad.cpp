/*
 * Works out which part of a canvas differs between two frames, and which rectangles cover what is
 * drawn on it. ChangedRegion joins the reaches of differing quads, WholePixels snaps a region to
 * the pixel grid, and CoveringRects marks grid tiles and merges them into rectangles. The
 * functions share no state and work from their arguments alone.
 */
#include "engine/render/recorded_quad.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void Grow(std::optional<Rect>& bounds, const Rect& reach) {
  bounds = bounds ? Rect{glm::min(bounds->Min, reach.Min), glm::max(bounds->Max, reach.Max)} : reach;
}

}  // namespace

std::optional<Rect> ChangedRegion(std::span<const RecordedQuad> before, std::span<const RecordedQuad> after) {
  std::optional<Rect> bounds;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const RecordedQuad* old = i < before.size() ? &before[i] : nullptr;
    const RecordedQuad* now = i < after.size() ? &after[i] : nullptr;
    // Quads pair up by index, so one inserted at the front usually makes those after it differ
    // too. The old reach counts as well as the new, since what was drawn there has to go.
    if (old && now && *old == *now) continue;
    if (old) Grow(bounds, old->Reach);
    if (now) Grow(bounds, now->Reach);
  }
  return bounds;
}

Rect WholePixels(const Rect& region, Vec2 size) {
  const Vec2 low = glm::clamp(glm::floor(region.Min), Vec2(0), size);
  // The upper clamp starts at `low`, so a region beyond the canvas comes out empty, not inverted:
  // 12..15 on a width of 10 gives 10..10.
  return {low, glm::clamp(glm::ceil(region.Max), low, size)};
}

std::vector<Rect> CoveringRects(std::span<const RecordedQuad> quads, Vec2 size, int tile) {
  const int columns = static_cast<int>(std::ceil(size.x / static_cast<float>(tile)));
  const int rows = static_cast<int>(std::ceil(size.y / static_cast<float>(tile)));
  if (columns <= 0 || rows <= 0) return {};
  std::vector<char> covered(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (const RecordedQuad& quad : quads) {
    const Rect pixels = WholePixels(quad.Reach, size);
    if (pixels.Max.x <= pixels.Min.x || pixels.Max.y <= pixels.Min.y) continue;
    // Max is exclusive, hence the -1: with tiles of 16, pixels 0..16 stay in tile 0, while 0..17
    // reach tile 1.
    const int left = static_cast<int>(pixels.Min.x) / tile, right = (static_cast<int>(pixels.Max.x) - 1) / tile;
    const int bottom = static_cast<int>(pixels.Min.y) / tile, top = (static_cast<int>(pixels.Max.y) - 1) / tile;
    for (int y = bottom; y <= top; ++y) std::fill_n(covered.begin() + y * columns + left, right - left + 1, char{1});
  }
  // Each row's runs of covered tiles, a run carried on upward while the row above has the very same one.
  struct Run {
    int Left, Right;
    // An index into `rects`, which stays good when the vector grows and moves its storage.
    size_t Rect;
  };
  std::vector<Rect> rects;
  std::vector<Run> below, here;
  const float side = static_cast<float>(tile);
  for (int y = 0; y < rows; ++y) {
    here.clear();
    for (int x = 0; x < columns;) {
      if (!covered[static_cast<size_t>(y * columns + x)]) {
        ++x;
        continue;
      }
      const int left = x;
      while (x < columns && covered[static_cast<size_t>(y * columns + x)]) ++x;
      const auto same =
          std::find_if(below.begin(), below.end(), [&](const Run& run) { return run.Left == left && run.Right == x; });
      size_t index = rects.size();
      if (same != below.end()) {
        index = same->Rect;
      } else {
        rects.push_back(
            {{static_cast<float>(left) * side, static_cast<float>(y) * side}, {static_cast<float>(x) * side, 0}});
      }
      rects[index].Max.y = static_cast<float>(y + 1) * side;
      here.push_back({left, x, index});
    }
    // A row without runs leaves `below` empty, so no rectangle carries on across a gap.
    std::swap(below, here);
  }
  // The last tiles may stick out past the canvas: a width of 40 takes three tiles of 16, which end
  // at 48.
  for (Rect& rect : rects) rect.Max = glm::min(rect.Max, size);
  return rects;
}

}  // namespace engine
