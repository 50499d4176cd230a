/*
 * Tests a handler that listens to an animator and passes on the string of its "EventDispatcher"
 * events. The fixture subscribes to the handler and gathers the strings in `_names`, which the
 * tests compare after running the clip for a while.
 */
#include "meta/kit/animator_event_handler.h"

#include "engine/animation/animator_fixture.h"

namespace meta {
namespace {

using namespace engine;

// A clip whose two relayed moments fall between the same two frames, with a plain event among them that is no one's
// to relay.
class AnimatorEventHandlerTest : public AnimatorTest {
 protected:
  AnimatorEventHandlerTest() {
    HoldClip("test/swing", 0, 1,
             R"([{"time": 0.10, "name": "EventDispatcher", "string": "Swush"},
                 {"time": 0.11, "name": "Strike", "string": "Hammer"},
                 {"time": 0.12, "name": "EventDispatcher", "string": "Hammer"}])");
    _animator = Make(R"("Go": "Bool")", R"("A": {"clip": "test/swing"})");
    _handler = _animator->Self().Add<AnimatorEventHandler>();
    _handler->animationEvent.Subscribe(_animator->Self(), [this](const std::string& name) { _names.push_back(name); });
  }

  Ref<Animator> _animator;
  Ref<AnimatorEventHandler> _handler;
  std::vector<std::string> _names;
};

// "Strike" carries the string "Hammer" too, so relaying it by mistake would show as a second
// "Hammer". The late event stands at 0.5: the clip has run 0.2 when it is added and 0.6 when the
// list is read again.
TEST_F(AnimatorEventHandlerTest, RelaysEachDispatchedNameInTheOrderTheAnimatorTellsThem) {
  RunFor(0.2f);
  EXPECT_EQ(_names, (std::vector<std::string>{"Swush", "Hammer"}));
  _animator->AddEvent("swing", {.Time = 0.5f, .Name = "EventDispatcher", .String = "swing"});
  RunFor(0.4f);
  EXPECT_EQ(_names, (std::vector<std::string>{"Swush", "Hammer", "swing"})) << "an event added while it runs too";
}

// The subscription is tied to `elsewhere`, which is still alive at the checks, so only the end of
// the model can have stopped it.
TEST_F(AnimatorEventHandlerTest, EndsEverySubscriptionWhenItsModelIsDestroyed) {
  Lifetime elsewhere;
  const ActivityHandle listening = _handler->animationEvent.Subscribe(elsewhere, [](const std::string&) {});
  EXPECT_TRUE(listening.IsRunning());
  _animator->Self().Destroy();
  RunFrames(1);
  EXPECT_FALSE(_handler);
  EXPECT_FALSE(listening.IsRunning()) << "a subscriber that outlives the model hears nothing more";
}

}  // namespace
}  // namespace meta
