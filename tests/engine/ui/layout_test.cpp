#include "engine/input/input.h"
#include "engine/ui/fonts.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"
#include "support/world_test.h"

namespace engine {
namespace {

class UiLayout : public WorldTest {
 protected:
  Ref<SceneObject> Screen(const std::string& children, Vec2 screen = {1920, 1080}) {
    SystemOf<Input>().Resized(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const Ref<SceneObject> canvas =
        Make(R"({"components": {"Canvas": {"_match": 0.5}}, "children": )" + children + "}");
    RunFrames(1);
    return canvas;
  }
  static Rect Of(const Ref<SceneObject>& root, std::string_view path) {
    return root->Find(path)->Get<RectBox>()->Placed();
  }
};

void ExpectRect(const Rect& rect, Vec2 min, Vec2 max, std::string_view what) {
  EXPECT_NEAR(rect.Min.x, min.x, 0.5f) << what;
  EXPECT_NEAR(rect.Min.y, min.y, 0.5f) << what;
  EXPECT_NEAR(rect.Max.x, max.x, 0.5f) << what;
  EXPECT_NEAR(rect.Max.y, max.y, 0.5f) << what;
}

TEST_F(UiLayout, AnchorsPinAndStretchAtEveryAspect) {
  struct Case {
    Vec2 Screen;
    float Scale;
  };
  // The canvas blends width and height evenly in log space.
  for (const Case& c : {Case{{1920, 1080}, 1}, Case{{1440, 1080}, std::sqrt(0.75f)},
                        Case{{2520, 1080}, std::sqrt(1.3125f)}, Case{{960, 540}, 0.5f}}) {
    const Ref<SceneObject> root = Screen(R"({
      "TopLeft": {"components": {"RectBox": {"_anchor": [0, 1], "_pivot": [0, 1], "_offset": [20, -10], "_size": [100, 50]}}},
      "Bar": {"components": {"RectBox": {"_anchorMin": [0, 0], "_anchorMax": [1, 0], "_pivot": [0.5, 0], "_size": [-40, 80]}},
              "children": {"Middle": {"components": {"RectBox": {"_size": [10, 10]}}}}}
    })",
                                         c.Screen);
    const float s = c.Scale;
    const std::string what = fmt::format("{}x{}", c.Screen.x, c.Screen.y);
    ExpectRect(Of(root, "TopLeft"), {20 * s, c.Screen.y - 60 * s}, {120 * s, c.Screen.y - 10 * s}, what);
    ExpectRect(Of(root, "Bar"), {20 * s, 0}, {c.Screen.x - 20 * s, 80 * s}, what);
    const Vec2 middle = Of(root, "Middle").Centre();
    EXPECT_NEAR(middle.x, c.Screen.x / 2, 0.5f) << what;
    EXPECT_NEAR(middle.y, 40 * s, 0.5f) << what;
    root->Destroy();
    RunFrames(1);
  }
}

TEST_F(UiLayout, RowsGridsAndCirclesPlaceTheirChildren) {
  const Ref<SceneObject> root = Screen(R"({
    "Row": {"components": {"RectBox": {"_anchor": [0, 0], "_pivot": [0, 0], "_size": [500, 100]},
                           "RowLayout": {"_spacing": 10, "_padding": [5, 5, 0, 0], "_fitContent": true}},
            "children": {"A": {"components": {"RectBox": {"_size": [40, 20]}}},
                         "Off": {"active": false, "components": {"RectBox": {"_size": [999, 20]}}},
                         "B": {"components": {"RectBox": {"_size": [60, 40]}}}}},
    "Column": {"components": {"RectBox": {"_anchor": [0, 0], "_pivot": [0, 0], "_offset": [1000, 0], "_size": [200, 300]},
                              "RowLayout": {"_vertical": true, "_spacing": 20, "_align": "End", "_stretchAcross": true}},
               "children": {"A": {"components": {"RectBox": {"_size": [40, 50]}}},
                            "B": {"components": {"RectBox": {"_size": [40, 50]}}}}},
    "Grid": {"components": {"RectBox": {"_anchor": [0, 1], "_pivot": [0, 1], "_size": [250, 10]},
                            "GridLayout": {"_cellSize": [100, 80], "_spacing": [10, 20], "_fitContent": true}},
             "children": {"A": {"components": {"RectBox": {}}}, "B": {"components": {"RectBox": {}}},
                          "C": {"components": {"RectBox": {}}}}},
    "Ring": {"components": {"RectBox": {"_size": [0, 0]},
                            "RadialLayout": {"_radius": 200, "_startAngle": -90, "_spread": 180}},
             "children": {"Left": {"components": {"RectBox": {"_size": [20, 20]}}},
                          "Top": {"components": {"RectBox": {"_size": [20, 20]}}},
                          "Right": {"components": {"RectBox": {"_size": [20, 20]}}}}},
    "Fan": {"components": {"RectBox": {"_size": [0, 0]},
                           "RadialLayout": {"_radius": 100, "_startAngle": -180, "_spread": 360, "_step": 90}},
            "children": {"A": {"components": {"RectBox": {"_size": [20, 20]}}},
                         "Off": {"active": false, "components": {"RectBox": {"_size": [20, 20]}}},
                         "B": {"components": {"RectBox": {"_size": [20, 20]}}}}}
  })");
  // The row skips inactive children and fits its width to the rest: 5 + 40 + 10 + 60 + 5.
  ExpectRect(Of(root, "Row"), {0, 0}, {120, 100}, "row");
  ExpectRect(Of(root, "Row/A"), {5, 40}, {45, 60}, "row A");
  ExpectRect(Of(root, "Row/B"), {55, 30}, {115, 70}, "row B");
  // The column stacks from the top, pushed to the bottom, each child as wide as the column.
  ExpectRect(Of(root, "Column/A"), {1000, 70}, {1200, 120}, "column A");
  ExpectRect(Of(root, "Column/B"), {1000, 0}, {1200, 50}, "column B");
  // Two cells fit in 250; the third starts the next row, and the grid grows to two rows.
  ExpectRect(Of(root, "Grid"), {0, 1080 - 180}, {250, 1080}, "grid");
  ExpectRect(Of(root, "Grid/B"), {110, 1000}, {210, 1080}, "grid B");
  ExpectRect(Of(root, "Grid/C"), {0, 900}, {100, 980}, "grid C");
  // An arc from 9 o'clock over the top to 3 o'clock.
  const Vec2 centre{960, 540};
  EXPECT_NEAR(Distance(Of(root, "Ring/Left").Centre(), centre + Vec2(-200, 0)), 0, 0.5f);
  EXPECT_NEAR(Distance(Of(root, "Ring/Top").Centre(), centre + Vec2(0, 200)), 0, 0.5f);
  EXPECT_NEAR(Distance(Of(root, "Ring/Right").Centre(), centre + Vec2(200, 0)), 0, 0.5f);
  // A fixed step gathers the shown children about the arc's middle, the top: a quarter turn apart.
  EXPECT_NEAR(Distance(Of(root, "Fan/A").Centre(), centre + Vec2(-70.71f, 70.71f)), 0, 0.5f);
  EXPECT_NEAR(Distance(Of(root, "Fan/B").Centre(), centre + Vec2(70.71f, 70.71f)), 0, 0.5f);
}

TEST_F(UiLayout, TextMeasuresAndWrapsLatinAndChinese) {
  Fonts& fonts = SystemOf<Fonts>();
  const Vec2 word = fonts.Measure("Tumble", 40);
  EXPECT_GT(word.x, 60);
  // A trailing space takes no room; an inner one does.
  EXPECT_EQ(fonts.Measure("Tumble ", 40).x, word.x);
  const float pair = fonts.Measure("Tumble Tumble", 40).x;
  EXPECT_GT(pair, 2 * word.x + 5);
  EXPECT_LT(pair, 2 * word.x + 20);
  // Latin breaks at spaces, never inside a word; Chinese between any two characters.
  const TextLayout latin = fonts.LayOut("Tumble Tumble Tumble", {.Size = 40, .Wrap = true}, {word.x * 2.2f, 1000});
  EXPECT_EQ(latin.Lines, 2);
  EXPECT_LE(latin.Size.x, word.x * 2.2f);
  const float hanzi = fonts.Measure("玩", 40).x;
  EXPECT_GT(hanzi, 30);
  const TextLayout chinese = fonts.LayOut("玩具场玩具场", {.Size = 40, .Wrap = true}, {hanzi * 4.5f, 1000});
  EXPECT_EQ(chinese.Lines, 2);
  EXPECT_NEAR(chinese.Size.x, hanzi * 4, 1);
  // Too long for its box: shrinking fits it, an ellipsis cuts it to the width.
  const TextLayout shrunk = fonts.LayOut("Tumbleyard", {.Size = 40, .Overflow = TextOverflow::Shrink}, {100, 60});
  EXPECT_TRUE(shrunk.Fits);
  EXPECT_LT(shrunk.PixelSize, 40);
  const TextLayout cut = fonts.LayOut("Tumbleyard 玩具场", {.Size = 40, .Overflow = TextOverflow::Ellipsis}, {150, 60});
  EXPECT_LE(cut.Size.x, 150);
  EXPECT_EQ(cut.Glyphs.back().Byte, std::string("Tumbleyard 玩具场").size());
  // Broken UTF-8 still lays out, one replacement glyph for the broken byte.
  EXPECT_EQ(fonts.LayOut("a\xFFz", {.Size = 40}, {1000, 100}).Glyphs.size(), 3u);
}

TEST_F(UiLayout, ScrollingCoastsToRestAndTheEdgeSpringsBack) {
  const Ref<SceneObject> root = Screen(R"({
    "View": {"components": {"RectBox": {"_size": [400, 400]}, "Image": {}, "Mask": {}, "ScrollView": {"_content": "List"}},
             "children": {"List": {"components": {"RectBox": {"_anchorMin": [0, 1], "_anchorMax": [1, 1], "_size": [0, 2000]}}}}}
  })");
  const Ref<ScrollView> view = root->Find("View")->Get<ScrollView>();
  Input& input = SystemOf<Input>();
  RunFrames(1);
  EXPECT_NEAR(view->ContentSize().y, 2000, 0.5f);
  // A quick upward flick coasts on after the finger lifts, slows and stops inside the range.
  input.Touch(1, TouchPhase::Began, {960, 400});
  RunFrames(1);
  for (int i = 1; i <= 4; ++i) {
    input.Touch(1, TouchPhase::Moved, {960, 400 + 30.0f * i});
    RunFrames(1);
  }
  input.Touch(1, TouchPhase::Ended, {960, 520});
  RunFrames(1);
  const float lifted = view->Position().y;
  EXPECT_GT(view->Velocity().y, 100);
  RunFor(4);
  EXPECT_GT(view->Position().y, lifted + 20);
  EXPECT_EQ(view->Velocity(), Vec2(0));
  EXPECT_LE(view->Position().y, 1600);
  // Pulled down past the top, it gives less than the finger moved, and returns to the top once let go.
  view->ScrollTo({0, 0});
  input.Touch(2, TouchPhase::Began, {960, 700});
  RunFrames(1);
  input.Touch(2, TouchPhase::Moved, {960, 400});
  RunFrames(1);
  EXPECT_LT(view->Position().y, -10);
  EXPECT_GT(view->Position().y, -300);
  input.Touch(2, TouchPhase::Ended, {960, 400});
  RunFor(1);
  EXPECT_NEAR(view->Position().y, 0, 0.1f);
  // The wheel and a scroll to the end stay inside the range.
  view->ScrollTo({0, 1});
  EXPECT_NEAR(view->Position().y, 1600, 0.5f);
  input.MouseMoved({960, 540});
  input.Wheel(-3);
  RunFrames(1);
  EXPECT_NEAR(view->Position().y, 1600, 0.5f);
  input.Wheel(2);
  RunFrames(1);
  EXPECT_NEAR(view->Position().y, 1600 - 240, 0.5f);
}

TEST_F(UiLayout, ARowThatAsksToBeCentredRestsInTheMiddleUntilItOutgrowsTheView) {
  const Ref<SceneObject> root = Screen(R"({
    "View": {"components": {"RectBox": {"_size": [1000, 300]}, "Image": {}, "Mask": {},
                            "ScrollView": {"_content": "Row", "_horizontal": true, "_vertical": false,
                                           "_centreWhenShort": true}},
             "children": {"Row": {"components": {"RectBox": {"_size": [400, 300]}}}}}
  })");
  const Ref<ScrollView> view = root->Find("View")->Get<ScrollView>();
  const Ref<RectBox> row = root->Find("View/Row")->Get<RectBox>();
  RunFrames(2);
  EXPECT_NEAR(row->Offset().x, 300, 0.5f);
  // A drag leaves a short row where it is.
  Input& input = SystemOf<Input>();
  input.Touch(1, TouchPhase::Began, {960, 540});
  RunFrames(1);
  input.Touch(1, TouchPhase::Moved, {700, 540});
  RunFrames(1);
  input.Touch(1, TouchPhase::Ended, {700, 540});
  RunFor(0.5f);
  EXPECT_NEAR(row->Offset().x, 300, 0.5f);
  // Grown past the view, it scrolls from its start like any other.
  row->SetSize({1600, 300});
  RunFrames(2);
  view->ScrollTo({0, 0});
  EXPECT_NEAR(row->Offset().x, 0, 0.5f);
  view->ScrollTo({1, 0});
  EXPECT_NEAR(row->Offset().x, -600, 0.5f);
}

TEST_F(UiLayout, ElementsListTheVisibleTopmostLastAndPickHonoursMasksAndGroups) {
  Screen(R"({
    "Back": {"components": {"RectBox": {"_size": [400, 400]}, "Image": {}}},
    "Label": {"components": {"RectBox": {"_size": [200, 50]}, "Text": {"_text": "玩 play"}}},
    "Hidden": {"active": false, "components": {"RectBox": {}, "Image": {}}},
    "Ghost": {"components": {"RectBox": {"_offset": [0, 300], "_size": [100, 100]}, "Image": {"_color": "clear"}}},
    "Deaf": {"components": {"RectBox": {"_offset": [0, -300], "_size": [100, 100]}, "Image": {},
                            "CanvasGroup": {"_blocksTouches": false}}},
    "Clip": {"components": {"RectBox": {"_offset": [600, 0], "_size": [100, 100]}, "Mask": {}},
             "children": {"Inside": {"components": {"RectBox": {"_size": [300, 100]}, "Image": {}}}}}
  })");
  const std::vector<UiElement> elements = SystemOf<Ui>().VisibleElements();
  std::vector<std::string> names;
  for (const UiElement& element : elements) names.push_back(element.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Label", "Ghost", "Deaf", "Inside"}));
  EXPECT_EQ(elements[1].Text, "玩 play");
  EXPECT_NEAR(elements[0].X, 960, 0.5f);
  Ui& ui = SystemOf<Ui>();
  // Text takes no touches by default, so the panel under it is picked; alpha 0 still takes them.
  EXPECT_EQ(ui.Pick({960, 540})->Name(), "Back");
  EXPECT_EQ(ui.Pick({960, 840})->Name(), "Ghost");
  EXPECT_FALSE(ui.Pick({960, 240}));
  EXPECT_EQ(ui.Pick({1560, 540})->Name(), "Inside");
  EXPECT_FALSE(ui.Pick({1660, 540}));
}

}  // namespace
}  // namespace engine
