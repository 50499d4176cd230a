#pragma once

// How a finger that starts on an inventory cell is read: from its first hundredth of a second, a move to the right
// drags the item out, a move to the left closes the panel, and anything else scrolls the page.

#include <span>

#include "engine/input/pointer.h"

namespace sandbox {

enum class SwipeType { None = 0, SwipeLeft = 1, SwipeUpDown = 2, SwipeRight = 3 };

// Pixels that a batch must move to the right before it counts as a drag out.
inline constexpr float kSwipeThreshold = 7;
// Real seconds over which a batch of drag events is summed.
inline constexpr float kSwipeBatchSeconds = 0.01f;

// Sums the batch's deltas. An empty batch, or one that sums to no number, is undecided: the next batch decides.
SwipeType ClassifySwipe(std::span<const engine::PointerEvent> batch);
SwipeType ClassifySwipe(engine::Vec2 sum);

}  // namespace sandbox
