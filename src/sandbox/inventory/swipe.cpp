#include "sandbox/inventory/swipe.h"

#include <cmath>

namespace sandbox {

SwipeType ClassifySwipe(std::span<const engine::PointerEvent> batch) {
  if (batch.empty()) return SwipeType::None;
  engine::Vec2 sum{0, 0};
  for (const engine::PointerEvent& event : batch) sum += event.Delta;
  return ClassifySwipe(sum);
}

SwipeType ClassifySwipe(engine::Vec2 sum) {
  const float dx = sum.x;
  const float dy = sum.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return SwipeType::None;
  if (dx > kSwipeThreshold && dx > 0.5f * std::abs(dy)) return SwipeType::SwipeRight;
  // Below +7, not -7: a slow move to the right that is mostly sideways also closes.
  if (dx < kSwipeThreshold && std::abs(dx) > 1.5f * std::abs(dy)) return SwipeType::SwipeLeft;
  if (dy == kSwipeThreshold) return SwipeType::None;
  return SwipeType::SwipeUpDown;
}

}  // namespace sandbox
