/*
 * Feeds raw touches, mouse buttons and focus changes to the Input system, runs frames, and checks
 * which listeners hear which pointer events and in what order. Recorders on the interface elements
 * and subscriptions on the scene's signals write into one log, so the order between them is
 * checked too. Raw input is queued by the calls and handled when a frame runs, so where a test
 * places its frames is part of what it tests. Finger numbers are Input's own and differ from the
 * touch ids passed in.
 */
#include "engine/input/input.h"

#include "engine/ui/pointer_signals.h"
#include "engine/ui/rect_box.h"
#include "support/world_test.h"

namespace engine {
namespace {

// Records what a button would hear.
class PressRecorder final : public Component, public IPressHandler, public IReleaseHandler, public IClickHandler {
 public:
  // Borrowed from the fixture and null until set. The handlers use it unchecked, so it has to be
  // set before the first event arrives.
  std::vector<std::string>* Log = nullptr;
  void OnPress(const PointerEvent& e) override { Log->push_back(fmt::format("press {} {}", Self().Name(), e.Finger)); }
  void OnRelease(const PointerEvent& e) override {
    Log->push_back(fmt::format("release {} {}", Self().Name(), e.Finger));
  }
  void OnClick(const PointerEvent& e) override { Log->push_back(fmt::format("click {} {}", Self().Name(), e.Finger)); }
};

// Records what a list would hear; the begin tells where it says the drag started.
class DragRecorder final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::vector<std::string>* Log = nullptr;
  void OnBeginDrag(const PointerEvent& e) override {
    // The position here is where the finger went down, not where it was when the drag was
    // recognised: the cases expect 480,540 after moves that are already far away.
    Log->push_back(fmt::format("begin {} {} at {},{}", Self().Name(), e.Finger, e.Position.x, e.Position.y));
  }
  void OnDrag(const PointerEvent& e) override {
    Log->push_back(fmt::format("drag {} {} to {},{}", Self().Name(), e.Finger, e.Position.x, e.Position.y));
  }
  void OnEndDrag(const PointerEvent& e) override { Log->push_back(fmt::format("end {} {}", Self().Name(), e.Finger)); }
};

// A list on the left half of the screen holding a button whose face is the topmost graphic; the right half is
// the scene.
class Fingers : public WorldTest {
 protected:
  // On this 1920x1080 screen the list covers x from 0 to 960, and the button is a square of 200
  // around its centre at 480,540. Face has the image but no handler, so a press on it has to climb
  // to Button, and a drag further up to List.
  Fingers() {
    input.Resized(1920, 1080);
    canvas = Make(R"({
      "components": {"Canvas": {"_match": 0}},
      "children": {"List": {
        "components": {"RectBox": {"_anchorMin": [0, 0], "_anchorMax": [0.5, 1], "_size": [0, 0]}, "Image": {}},
        "children": {"Button": {
          "components": {"RectBox": {"_size": [200, 200]}},
          "children": {"Face": {"components": {"RectBox": {"_size": [200, 200]}, "Image": {"_color": "clear"}}}}
        }}
      }}
    })");
    canvas->Find("List")->Add<DragRecorder>()->Log = &log;
    canvas->Find("Button")->Add<PressRecorder>()->Log = &log;
    for (const auto& name : {"Pressed", "Released", "Clicked", "BeganDrag", "Dragged", "EndedDrag"}) {
      // The name is compared as a std::string because == on two character pointers would compare
      // addresses. A name that matches none of the first five falls through to EndedDrag.
      const Signal<PointerEvent>& signal = name == std::string("Pressed")     ? input.Scene().Pressed
                                           : name == std::string("Released")  ? input.Scene().Released
                                           : name == std::string("Clicked")   ? input.Scene().Clicked
                                           : name == std::string("BeganDrag") ? input.Scene().BeganDrag
                                           : name == std::string("Dragged")   ? input.Scene().Dragged
                                                                              : input.Scene().EndedDrag;
      // The name is captured by value. That copies a pointer to a string literal, which outlives
      // the loop and the fixture.
      subscriptions.push_back(signal.Subscribe(
          [this, name](const PointerEvent& e) { log.push_back(fmt::format("scene {} {}", name, e.Finger)); }));
    }
    RunFrames(1);
  }

  Input& input = SystemOf<Input>();
  Ref<SceneObject> canvas;
  std::vector<std::string> log;
  std::vector<Subscription> subscriptions;
};

// At is read for Down and Move. Up and Cancel happen at the last place the finger was, and Frame
// lets the world handle what has been queued so far.
struct Step {
  enum { Down, Move, Up, Cancel, Blur, Frame } What;
  Vec2 At{};
};

struct Sequence {
  std::string Name;
  std::vector<Step> Steps;
  std::vector<std::string> Heard;
};

TEST_F(Fingers, PressesBubbleAreKeptAndEndAsTheyShould) {
  // Within one frame several moves count as one: 700 and then 1300 give a single drag to 1300,560.
  // The last move and the lift share a frame as well, and the list still hears that drag before
  // its end. The button's release comes before the list's begin, so the two do not hold the finger
  // together.
  const Vec2 button{480, 540};
  const std::vector<Sequence> cases = {
      {"tap",
       {{Step::Down, button}, {Step::Frame}, {Step::Up}},
       {"press Button 0", "release Button 0", "click Button 0"}},
      {"a wobble below the threshold still taps",
       {{Step::Down, button}, {Step::Frame}, {Step::Move, button + Vec2(8, 0)}, {Step::Frame}, {Step::Up}},
       {"press Button 0", "release Button 0", "click Button 0"}},
      {"a drag goes to the list, ends the button's press and never clicks",
       {{Step::Down, button},
        {Step::Frame},
        {Step::Move, {700, 540}},
        {Step::Move, {1300, 560}},
        {Step::Frame},
        {Step::Move, {1310, 560}},
        {Step::Up}},
       {"press Button 0", "release Button 0", "begin List 0 at 480,540", "drag List 0 to 1300,560",
        "drag List 0 to 1310,560", "end List 0"}},
      {"down and up in one frame still taps",
       {{Step::Down, button}, {Step::Up}},
       {"press Button 0", "release Button 0", "click Button 0"}},
      {"a cancelled touch releases without a click",
       {{Step::Down, button}, {Step::Frame}, {Step::Cancel}},
       {"press Button 0", "release Button 0"}},
      {"lost focus ends a drag without a click",
       {{Step::Down, button}, {Step::Move, {900, 540}}, {Step::Frame}, {Step::Blur}},
       {"press Button 0", "release Button 0", "begin List 0 at 480,540", "drag List 0 to 900,540", "end List 0"}},
      {"the scene hears what lands on no element",
       {{Step::Down, {1500, 500}}, {Step::Frame}, {Step::Move, {1600, 500}}, {Step::Frame}, {Step::Up}},
       {"scene Pressed 0", "scene BeganDrag 0", "scene Dragged 0", "scene Released 0", "scene EndedDrag 0"}},
      {"a scene tap clicks",
       {{Step::Down, {1500, 500}}, {Step::Up}},
       {"scene Pressed 0", "scene Released 0", "scene Clicked 0"}},
  };
  // All cases use touch id 7 and expect finger 0, which works as long as the case before has left
  // no finger behind.
  for (const Sequence& sequence : cases) {
    log.clear();
    Vec2 last;
    for (const Step& step : sequence.Steps) {
      if (step.What == Step::Down || step.What == Step::Move) last = step.At;
      switch (step.What) {
        case Step::Down:
          input.Touch(7, TouchPhase::Began, step.At);
          break;
        case Step::Move:
          input.Touch(7, TouchPhase::Moved, step.At);
          break;
        case Step::Up:
          input.Touch(7, TouchPhase::Ended, last);
          break;
        case Step::Cancel:
          input.Touch(7, TouchPhase::Cancelled, last);
          break;
        case Step::Blur:
          // Focus is not given back afterwards, and the cases that follow still expect their
          // touches to be heard: losing focus ends the fingers that are down and does not block
          // new ones.
          input.FocusChanged(false);
          break;
        case Step::Frame:
          RunFrames(1);
          break;
      }
    }
    // The first frame delivers a lift that was queued without a frame of its own. A finger that
    // went up is still listed in that frame, so the second one clears it and frees number 0 for
    // the next case.
    RunFrames(2);
    EXPECT_EQ(log, sequence.Heard) << sequence.Name;
  }
}

TEST_F(Fingers, TakeTheLowestFreeNumber) {
  input.Touch(100, TouchPhase::Began, {1500, 100});
  input.Touch(200, TouchPhase::Began, {1500, 200});
  input.Touch(300, TouchPhase::Began, {1500, 300});
  RunFrames(1);
  input.Touch(200, TouchPhase::Ended, {1500, 200});
  RunFrames(1);
  // The three touches became fingers 0, 1 and 2. The lifted one stays in the list for the frame of
  // its lift, so that whoever looks in that frame can see WentUp.
  ASSERT_EQ(input.Fingers().size(), 3u);
  EXPECT_TRUE(input.Fingers()[1].WentUp);
  // Number 1 is free again, so this touch takes it instead of 3, and finger 2 keeps its number.
  input.Touch(400, TouchPhase::Began, {1500, 400});
  RunFrames(1);
  ASSERT_NE(input.FindFinger(1), nullptr);
  EXPECT_EQ(input.FindFinger(1)->Position, Vec2(1500, 400));
  EXPECT_TRUE(input.FindFinger(1)->WentDown);
  EXPECT_EQ(input.FindFinger(2)->Position, Vec2(1500, 300));
  EXPECT_FALSE(input.FindFinger(0)->OverUi);
  input.FocusChanged(false);
  RunFrames(1);
  // Losing focus lifts all fingers at once and marks them as cancelled, which tells this apart
  // from a normal lift. They too stay listed for that one frame.
  for (const Finger& finger : input.Fingers()) EXPECT_TRUE(finger.WentUp && finger.Cancelled);
  RunFrames(1);
  EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(Fingers, TheRightButtonHoldsFingerZeroAndTheCursorBecomesFingerOne) {
  input.MouseButton(0, true, {1200, 500});
  input.MouseMoved({1250, 500});
  RunFrames(1);
  EXPECT_EQ(input.FindFinger(0)->Position, Vec2(1250, 500));
  input.MouseButton(1, true, {1250, 500});
  input.MouseMoved({1400, 650});
  RunFrames(1);
  EXPECT_EQ(input.FindFinger(0)->Position, Vec2(1250, 500));
  EXPECT_EQ(input.FindFinger(1)->Position, Vec2(1400, 650));
  // The new finger starts where the right button went down, at 1250,500, so a move to 1400,650 in
  // the same frame already counts as 150 each way.
  EXPECT_EQ(input.FindFinger(1)->Delta, Vec2(150, 150));
  input.MouseButton(1, false, {1400, 650});
  input.MouseMoved({1420, 650});
  RunFrames(1);
  // FindFinger gives null in the very frame of the release, although Fingers() still lists a
  // lifted finger then.
  EXPECT_EQ(input.FindFinger(1), nullptr);
  // With the right button up, the cursor moves finger 0 again, which goes straight from where it
  // was held to the cursor.
  EXPECT_EQ(input.FindFinger(0)->Position, Vec2(1420, 650));
  input.MouseButton(0, false, {1420, 650});
  RunFrames(1);
  EXPECT_EQ(input.FindFinger(0), nullptr);
  // The right button alone moves no finger.
  input.MouseButton(1, true, {1300, 300});
  RunFrames(1);
  EXPECT_TRUE(input.Fingers().empty());
  // Neither finger clicks, since both moved far enough to become drags. Finger 0 logs no drag
  // while finger 1 has the cursor.
  EXPECT_EQ(log,
            (std::vector<std::string>{"scene Pressed 0", "scene BeganDrag 0", "scene Dragged 0", "scene Pressed 1",
                                      "scene BeganDrag 1", "scene Dragged 1", "scene Released 1", "scene EndedDrag 1",
                                      "scene Dragged 0", "scene Released 0", "scene EndedDrag 0"}));
}

// A list's scroll and a watcher of its drags sit on one element; a button's face and its tint both hear a press.
TEST_F(Fingers, EveryHandlerOnTheElementHearsIt) {
  const Ref<SceneObject> list = canvas->Find("List");
  const Ref<SceneObject> button = canvas->Find("Button");
  // The references are dereferenced below, and a failed ASSERT leaves the test before that.
  ASSERT_TRUE(list && button);
  std::vector<std::string> heard;
  PointerSignals& listSignals = PointerSignals::Of(*list);
  subscriptions.push_back(listSignals.BeganDrag().Subscribe([&](const PointerEvent&) { heard.push_back("began"); }));
  subscriptions.push_back(listSignals.EndedDrag().Subscribe([&](const PointerEvent&) { heard.push_back("ended"); }));
  PointerSignals& buttonSignals = PointerSignals::Of(*button);
  subscriptions.push_back(buttonSignals.Pressed().Subscribe([&](const PointerEvent&) { heard.push_back("pressed"); }));
  subscriptions.push_back(buttonSignals.Clicked().Subscribe([&](const PointerEvent&) { heard.push_back("clicked"); }));
  // This point is on the list but outside the button, whose square ends at 640 in y, so the drag
  // involves the list alone.
  input.Touch(1, TouchPhase::Began, {200, 900});
  RunFrames(1);
  input.Touch(1, TouchPhase::Moved, {100, 900});
  RunFrames(1);
  input.Touch(1, TouchPhase::Ended, {100, 900});
  RunFrames(1);
  // A tap without a move, so the button gets its click and the list hears nothing. The first touch
  // has been gone for a frame by the time this one is handled, so it is finger 0 again.
  input.Touch(2, TouchPhase::Began, {480, 540});
  RunFrames(1);
  input.Touch(2, TouchPhase::Ended, {480, 540});
  RunFrames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended", "pressed", "clicked"}));
  // The recorders sit on the same two elements as the signals, so both lists being complete shows
  // that one handler does not keep the event from the other.
  EXPECT_EQ(log, (std::vector<std::string>{"begin List 0 at 200,900", "drag List 0 to 100,900", "end List 0",
                                           "press Button 0", "release Button 0", "click Button 0"}));
}

}  // namespace
}  // namespace engine
