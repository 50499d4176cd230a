#include "sandbox/inventory/swipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sandbox/inventory/inventory_controller.h"

namespace sandbox {
namespace {

engine::PointerEvent Moved(float dx, float dy) {
  engine::PointerEvent event;
  event.Delta = {dx, dy};
  return event;
}

TEST(SwipeTest, FirstBatchDecidesByItsSum) {
  struct Case {
    float Dx, Dy;
    SwipeType Expected;
  };
  const Case cases[] = {
      {8, 2, SwipeType::SwipeRight},     // right and mostly sideways: drag out
      {8, 20, SwipeType::SwipeUpDown},   // 8 is not more than half of 20, nor below 7
      {5, 1, SwipeType::SwipeLeft},      // below +7 and sideways: a slow move right closes too
      {-10, 2, SwipeType::SwipeLeft},    //
      {-10, 8, SwipeType::SwipeUpDown},  // 10 is not more than 12
      {0, 7, SwipeType::None},           // undecided: the next batch decides
      {0, -30, SwipeType::SwipeUpDown},  //
      {7, 0, SwipeType::SwipeUpDown},    // exactly 7 neither drags out nor closes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifySwipe(engine::Vec2(c.Dx, c.Dy)), c.Expected) << c.Dx << ", " << c.Dy;
  }
}

TEST(SwipeTest, BatchesSumTheirEventsAndAnEmptyOneIsUndecided) {
  EXPECT_EQ(ClassifySwipe(std::vector<engine::PointerEvent>{}), SwipeType::None);
  // Each event alone would scroll or close; together they move right.
  EXPECT_EQ(ClassifySwipe(std::vector{Moved(4, 3), Moved(5, -3)}), SwipeType::SwipeRight);
  EXPECT_EQ(ClassifySwipe(std::vector{Moved(NAN, 0)}), SwipeType::None);
  EXPECT_EQ(ClassifySwipe(std::vector{Moved(INFINITY, 0)}), SwipeType::None);
}

TEST(SwipeTest, ClosingWantsALeftwardSwipeWiderThanItIsTall) {
  // The end point is scaled by 1.1 before it is compared.
  EXPECT_FALSE(InventoryController::IsCloseSwipe({500, 300}, engine::Vec2(420, 300) * 1.1f));
  EXPECT_TRUE(InventoryController::IsCloseSwipe({500, 300}, engine::Vec2(400, 300) * 1.1f));
  EXPECT_FALSE(InventoryController::IsCloseSwipe({300, 300}, {600, 300}));
}

}  // namespace
}  // namespace sandbox
