/*
 * Drag streams turn an element's pointer signals into observables that can be subscribed to. The
 * tests obtain the streams through ReactiveUtils, raise signals by hand on the element's
 * PointerSignals, and record what arrives. They also check that subscriptions end with the element
 * or on explicit completion.
 */
#include <gtest/gtest.h>

#include "engine/render/shape.h"
#include "frame/utils/reactive_utils.h"
#include "support/world_test.h"

namespace frame {
namespace {

using namespace engine;

class DragStreams : public WorldTest {
 protected:
  Ref<Component> Element() { return Make(R"({"components": {"Shape": {}}})")->Get<Shape>(); }
  static PointerEvent At(float x) { return {.Finger = 0, .Position = {x, 0}}; }
};

TEST_F(DragStreams, OneStreamPerKindHeardOnlyFromSubscriptionOn) {
  const Ref<Component> element = Element();
  ObservableDragTriggers first = ReactiveUtils::OnDragsEvents(element);
  // Fetched after the first request for streams: the element is described with a Shape alone, and
  // the result is dereferenced unchecked.
  PointerSignals& signals = *element->Self().Get<PointerSignals>();
  // Asking again gives the same stream object and adds no second signals component, so separate
  // callers share one source.
  EXPECT_EQ(&ReactiveUtils::OnDragsEvents(element).OnDragAsObservable(), &first.OnDragAsObservable());
  EXPECT_EQ(element->Self().GetAll<PointerSignals>().size(), 1u);

  signals.OnDrag(At(1));  // nobody listens yet: gone
  std::vector<float> heardA, heardB, ends;
  Subscription a = first.OnDragAsObservable().Subscribe([&](const PointerEvent& e) { heardA.push_back(e.Position.x); });
  Subscription b = ReactiveUtils::OnDragsEvents(element).OnDragAsObservable().Subscribe(
      [&](const PointerEvent& e) { heardB.push_back(e.Position.x); });
  Subscription end =
      first.OnEndDragAsObservable().Subscribe([&](const PointerEvent& e) { ends.push_back(e.Position.x); });
  // Both drag listeners hear 2 only: the earlier 1 is not replayed to them, and the end at 3
  // travels on its own stream.
  signals.OnDrag(At(2));
  signals.OnEndDrag(At(3));
  EXPECT_EQ(heardA, std::vector<float>{2});
  EXPECT_EQ(heardB, std::vector<float>{2});
  EXPECT_EQ(ends, std::vector<float>{3});
}

TEST_F(DragStreams, EndWithTheElementOrWhenCompleted) {
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "completed");
    const Ref<Component> element = Element();
    ObservableDragTriggers triggers = ReactiveUtils::OnDragsEvents(element);
    Subscription begin = triggers.OnBeginDragAsObservable().Subscribe([] {});
    Subscription drag = triggers.OnDragAsObservable().Subscribe([] {});
    ASSERT_TRUE(begin.IsActive() && drag.IsActive());
    if (destroy) {
      element->Self().Destroy();
      // Destruction takes a frame to go through, whereas the completion in the other branch ends
      // the subscriptions within the call.
      RunFrames(1);
    } else {
      triggers.RaiseOnCompletedOnDestroy();
    }
    EXPECT_FALSE(begin.IsActive());
    EXPECT_FALSE(drag.IsActive());
  }
  // An empty element is refused with an exception rather than given a stream that never fires.
  EXPECT_THROW(ReactiveUtils::OnDragsEvents({}), std::invalid_argument);
}

}  // namespace
}  // namespace frame
