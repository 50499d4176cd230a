#include "engine/input/virtual_controls.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_box.h"
#include "support/world_test.h"

namespace engine {
namespace {

TEST(StickDeflection, RestsInTheDeadZoneRisesSmoothlyAndStopsAtTheRim) {
  struct Case {
    std::string Name;
    Vec2 Offset;
    Vec2 Expected;
  };
  // A rim 100 away and a dead zone of a fifth of it.
  const std::vector<Case> cases = {
      {"dead centre", {0, 0}, {0, 0}},
      {"inside the dead zone", {0, -15}, {0, 0}},
      {"on the dead zone's edge", {20, 0}, {0, 0}},
      {"halfway from the dead zone to the rim", {60, 0}, {0.5f, 0}},
      {"on the rim", {0, 100}, {0, 1}},
      {"far past the rim", {-900, 0}, {-1, 0}},
      {"past the rim on the diagonal", {300, -300}, {0.70710678f, -0.70710678f}},
  };
  for (const Case& c : cases) {
    const Vec2 deflection = StickDeflection(c.Offset, 100, 0.2f);
    EXPECT_NEAR(deflection.x, c.Expected.x, 1e-5) << c.Name;
    EXPECT_NEAR(deflection.y, c.Expected.y, 1e-5) << c.Name;
  }
  EXPECT_EQ(StickDeflection({5, 5}, 0, 0.2f), Vec2(0, 0)) << "a stick without a rim";
}

// A stick at the left of a 1920x1080 canvas (rim 100 from its centre at 400,400) and three buttons at the right.
class ThumbControls : public WorldTest {
 protected:
  ThumbControls() {
    input.Resized(1920, 1080);
    canvas = Make(R"({
      "components": {"Canvas": {"_match": 0}},
      "children": {
        "Stick": {
          "components": {
            "RectBox": {"_anchor": [0, 0], "_offset": [400, 400], "_size": [400, 400]},
            "Image": {"_color": "clear"},
            "Joystick": {"_base": "Bg", "_knob": "Bg/Knob", "_radius": 100, "_deadZone": 0.1, "_heldColor": "amber"}
          },
          "children": {"Bg": {
            "components": {"RectBox": {"_size": [240, 240]}, "Image": {"_color": "ink"}},
            "children": {"Knob": {"components": {"RectBox": {"_size": [80, 80]}, "Image": {"_color": "cream"}}}}
          }}
        },
        "Jump": {"components": {"RectBox": {"_anchor": [0, 0], "_offset": [1500, 300], "_size": [160, 160]},
                                "Image": {}, "Button": {"_virtualButton": "Jump"}}},
        "Light": {"components": {"RectBox": {"_anchor": [0, 0], "_offset": [1700, 300], "_size": [160, 160]},
                                 "Image": {}, "Button": {"_virtualButton": "LightAttack"}}}
      }
    })");
    stick = canvas->Find("Stick")->Get<Joystick>();
    jump = canvas->Find("Jump")->Get<Button>();
    jump->WentDown().Subscribe(*jump, [this] { log.push_back("down"); });
    jump->WentUp().Subscribe(*jump, [this] { log.push_back("up"); });
    RunFrames(2);
  }

  void Touch(int64_t id, TouchPhase phase, Vec2 at) {
    input.Touch(id, phase, at);
    RunFrames(1);
  }
  float Axis(std::string_view name) const { return controls.Axis(name); }
  Vec2 Knob() const { return canvas->Find("Stick/Bg/Knob")->Get<RectBox>()->Offset(); }

  void UseKeys() {
    Write("data/test_keys", R"({
      "type": "KeyBindings",
      "sticks": [{"left": ["left", "a"], "right": ["right", "d"], "up": ["up", "w"], "down": ["down", "s"]}],
      "buttons": {"LightAttack": ["j"], "Jump": ["space"]}
    })");
    controls.SetKeys(LoadAsset<KeyBindings>("data/test_keys"));
  }
  void Press(Key key, bool down) {
    input.KeyPressed(key, down);
    RunFrames(1);
  }

  static constexpr Vec2 kCentre{400, 400};
  static constexpr Vec2 kJump{1500, 300};
  Input& input = SystemOf<Input>();
  VirtualControls& controls = SystemOf<VirtualControls>();
  Ref<SceneObject> canvas;
  Ref<Joystick> stick;
  Ref<Button> jump;
  std::vector<std::string> log;
};

TEST_F(ThumbControls, AThumbOnTheStickAndAnotherOnAButtonFeedTogether) {
  EXPECT_EQ(Axis("Horizontal"), 0);
  EXPECT_FALSE(controls.Held("Jump"));
  // Pressed dead centre, the stick is held but reads nothing.
  Touch(1, TouchPhase::Began, kCentre);
  EXPECT_TRUE(stick->IsHeld());
  EXPECT_EQ(Axis("Horizontal"), 0);
  EXPECT_EQ(Axis("Vertical"), 0);
  // Dragged far past the rim, it reads full and the knob stops at the rim.
  Touch(1, TouchPhase::Moved, kCentre + Vec2(0, -400));
  EXPECT_NEAR(Axis("Vertical"), -1, 1e-5);
  EXPECT_NEAR(Axis("Horizontal"), 0, 1e-5);
  EXPECT_NEAR(Knob().y, -100, 1e-3);
  // A second finger on the jump button, while the first keeps steering.
  Touch(2, TouchPhase::Began, kJump);
  Touch(1, TouchPhase::Moved, kCentre + Vec2(55, 0));
  EXPECT_TRUE(controls.Held("Jump"));
  EXPECT_NEAR(Axis("Horizontal"), 0.5f, 1e-5);
  EXPECT_NEAR(Knob().x, 55, 1e-3);
  // A third finger on the same button keeps it down after the second lifts.
  Touch(3, TouchPhase::Began, kJump + Vec2(20, 20));
  Touch(2, TouchPhase::Ended, kJump);
  EXPECT_TRUE(controls.Held("Jump"));
  // Letting go of the stick puts it back in the middle; the button is still held.
  Touch(1, TouchPhase::Ended, kCentre + Vec2(55, 0));
  EXPECT_EQ(Axis("Horizontal"), 0);
  EXPECT_EQ(Knob(), Vec2(0, 0));
  EXPECT_TRUE(controls.Held("Jump"));
  Touch(3, TouchPhase::Ended, kJump + Vec2(20, 20));
  EXPECT_FALSE(controls.Held("Jump"));
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"})) << "down with the first finger, up with the last";
}

TEST_F(ThumbControls, HiddenArtStillSteersAndAButtonSwitchedOffFeedsNothing) {
  // The art hidden as a closed interface hides it: the disc switched off, the knob faded out.
  canvas->Find("Stick/Bg")->Get<ui::Image>()->SetEnabled(false);
  canvas->Find("Stick/Bg/Knob")->Get<ui::Image>()->SetTint(Color{1, 1, 1, 0});
  Touch(1, TouchPhase::Began, kCentre + Vec2(-190, 0));
  EXPECT_NEAR(Axis("Horizontal"), -1, 1e-5);
  EXPECT_EQ(canvas->Find("Stick/Bg/Knob")->Get<ui::Image>()->Tint().A, 0) << "held, the faded knob stays out";
  // A panel over the HUD makes it deaf: the stick lets go at once, and takes no finger until it hears again.
  const Ref<CanvasGroup> group = canvas->Add<CanvasGroup>();
  group->SetInteractable(false);
  EXPECT_EQ(Axis("Horizontal"), 0);
  Touch(1, TouchPhase::Ended, kCentre);
  Touch(1, TouchPhase::Began, kCentre + Vec2(-190, 0));
  EXPECT_EQ(Axis("Horizontal"), 0);
  group->SetInteractable(true);
  RunFrames(1);
  EXPECT_EQ(Axis("Horizontal"), 0) << "the finger that landed while deaf does not steer";
  Touch(1, TouchPhase::Ended, kCentre);

  Touch(2, TouchPhase::Began, kJump);
  EXPECT_TRUE(controls.Held("Jump"));
  jump->SetInteractable(false);
  EXPECT_FALSE(controls.Held("Jump")) << "at once, not a frame later";
  RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  // Pressed while switched off, it does not go down.
  Touch(2, TouchPhase::Ended, kJump);
  Touch(2, TouchPhase::Began, kJump);
  EXPECT_FALSE(controls.Held("Jump"));
  EXPECT_EQ(log.size(), 2u);
  Touch(2, TouchPhase::Ended, kJump);
  // A button switched off by its object going inactive leaves the controls.
  jump->SetInteractable(true);
  canvas->Find("Jump")->SetActive(false);
  RunFrames(1);
  for (const Ref<IVirtualControl>& control : controls.Controls()) EXPECT_NE(control.As<Button>(), jump);
}

TEST_F(ThumbControls, KeysPushTheStickNoFurtherThanItsRimAndObeyASwitchedOffButton) {
  UseKeys();
  Press(Key::D, true);
  EXPECT_EQ(Axis("Horizontal"), 1);
  Press(Key::W, true);
  EXPECT_NEAR(Axis("Horizontal"), 0.70710678f, 1e-5) << "a diagonal as a stick gives it";
  EXPECT_NEAR(Axis("Vertical"), 0.70710678f, 1e-5);
  Press(Key::Left, true);
  EXPECT_EQ(Axis("Horizontal"), 0) << "left and right together cancel";
  EXPECT_EQ(Axis("Vertical"), 1);
  // A thumb on the stick adds to the keys, and the sum stops at the rim too.
  Touch(1, TouchPhase::Began, kCentre + Vec2(190, 0));
  EXPECT_NEAR(Axis("Horizontal"), 0.70710678f, 1e-5);
  EXPECT_NEAR(Axis("Vertical"), 0.70710678f, 1e-5);
  Touch(1, TouchPhase::Ended, kCentre);
  Press(Key::Left, false);
  Press(Key::W, false);
  Press(Key::D, false);
  EXPECT_EQ(Axis("Horizontal"), 0);

  Press(Key::Space, true);
  EXPECT_TRUE(controls.Held("Jump"));
  jump->SetInteractable(false);
  EXPECT_FALSE(controls.Held("Jump")) << "a locked button stays locked under the keyboard";
  Press(Key::J, true);
  EXPECT_TRUE(controls.Held("LightAttack"));
  // While a text field has the keyboard, keys are for typing.
  input.StartTextInput({0, 0}, {100, 40});
  Press(Key::A, true);
  EXPECT_FALSE(controls.Held("LightAttack"));
  EXPECT_EQ(Axis("Horizontal"), 0);
  input.StopTextInput();
  EXPECT_EQ(Axis("Horizontal"), -1);
  // Lost focus lets go of every key.
  input.FocusChanged(false);
  RunFrames(1);
  EXPECT_FALSE(controls.Held("LightAttack"));
  EXPECT_EQ(Axis("Horizontal"), 0);
}

TEST_F(ThumbControls, ABrokenKeyTableIsRefusedNamingTheKey) {
  Write("data/bad_keys", R"({"type": "KeyBindings", "buttons": {"Jump": ["spacebar"]}})");
  try {
    LoadAsset<KeyBindings>("data/bad_keys");
    FAIL() << "loaded";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("\"spacebar\""), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine
