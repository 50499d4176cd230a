/*
 * Drives the end-of-stage screen and the two level counter strips with a ModeProgress set by each
 * test, and checks what the player would see. Each fixture builds its views from templates, hands
 * them to the controllers, starts those and disposes of them in its destructor. The count has to
 * be stored before a strip starts or the end screen is shown. The end screen tests also read the
 * analytics, the preferences, the sounds played and the scene a click asks for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/audio/sound_clip.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/mini_game_prefs.h"
#include "frame/services/analytics.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/level_counter.h"
#include "support/mode_progress.h"
#include "support/silent_audio.h"
#include "support/world_test.h"

namespace meta {
namespace {

template <class Controller>
void Show(Controller& controller) {
  controller.SetState({.IsActive = true, .InFocus = true});
  controller.ProcessState();
}

struct Win {
  int count;
  bool unlocks;
};

// The mode raises the count before the screen opens: only the count that is exactly 5 unlocks.
class WinScreen : public WorldTest, public ::testing::WithParamInterface<Win> {
 protected:
  WinScreen() {
    World::Current().LoadScene("Scenes/Yard");
    RunFrames(1);
    const Ref<SceneObject> canvas = Make(R"({"extends": "ui/canvas"})");
    banner.View = Make(R"({"extends": "ui/kit/sandbox_unlock"})", {.Parent = canvas.Get()})->Get<SandboxUnlockView>();
    // The controller takes a live camera, which can only be made once the scene is loaded; hence
    // the optional, filled here and not in the initialiser list.
    end.emplace(banner, progress, *Make(R"({"components": {"Camera": {}}})")->Get<Camera>(), sounds, analytics);
    end->View = Make(R"({"extends": "ui/kit/end_stage"})", {.Parent = canvas.Get()})->Get<EndStageView>();
    end->Start();
  }
  ~WinScreen() override {
    // Goes before the banner, which it was constructed with.
    end->Dispose();
    banner.Dispose();
  }

  std::string Label() const { return end->View->Button->Self().GetInChildren<Text>()->Value(); }
  // Counts the events instead of looking for one, so an unlock reported twice fails the test.
  int Unlocks() const {
    const std::deque<std::string>& sent = analytics.Sent();
    return static_cast<int>(std::count(sent.begin(), sent.end(), "Unlock:Katana_event"));
  }

  ModeProgress progress;
  SilentAudio sounds;
  frame::Analytics analytics;
  frame::UiSettingsService settings;
  SandboxUnlockController banner{settings};
  std::optional<EndMiniGameLevelController> end;
};

TEST_P(WinScreen, TheFifthWinUnlocksAndLeadsToTheSandboxAndOthersReplay) {
  const Win win = GetParam();
  progress.Count.Set(win.count);
  Show(*end);
  // Comparing the whole list also proves that nothing else was played, whether or not this win
  // unlocks.
  EXPECT_EQ(sounds.Volumes, std::vector<float>{EndStageView::kConfettiVolume});
  EXPECT_EQ(Unlocks(), win.unlocks ? 1 : 0);
  EXPECT_EQ(Prefs().GetInt("Katana_event", 0), win.unlocks ? 1 : 0);
  EXPECT_EQ(Label(), win.unlocks ? "沙盒" : "再来");
  EXPECT_EQ(banner.View->Text->Value(), win.unlocks ? "KATANA UNLOCKED" : "UNLOCK");
  end->View->Button->OnClick(PointerEvent{});
  EXPECT_EQ(World::Current().PendingScene(), win.unlocks ? "Scenes/Sandbox" : "Scenes/Yard");
}

// Six is there to catch an "at least five" check, which four and five alone would let through.
INSTANTIATE_TEST_SUITE_P(Wins, WinScreen, ::testing::Values(Win{4, false}, Win{5, true}, Win{6, false}));

class LevelStrip : public WorldTest {
 protected:
  void Begin(int done) {
    progress.Count.Set(done);
    strip.View = Make(R"({"extends": "ui/kit/level_counter"})")->Get<LevelCounterView>();
    // Both tints are read before PostStart, which recolours dots: with 0 done, the first dot would
    // already have lost its designed colour.
    designed = strip.View->Dots[0]->Tint();
    icon = strip.View->Ico->Tint();
    strip.PostStart();
  }
  ~LevelStrip() override { strip.Dispose(); }

  // A dot counts as lit when its tint equals a default Color, so the count means something only
  // while the designed tint differs from that.
  int Lit() const {
    int lit = 0;
    for (const Ref<ui::Image>& dot : strip.View->Dots) lit += dot->Tint() == Color{} ? 1 : 0;
    return lit;
  }
  float Fill() const { return strip.View->Progress->FillAmount(); }

  ModeProgress progress;
  LevelProgressController strip{progress};
  Color designed, icon;
};

TEST_F(LevelStrip, StartsFromTheStoredCountWithTheStageBeingPlayedLit) {
  Begin(0);
  EXPECT_NE(designed, Color{});
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Lit(), 1);
  EXPECT_EQ(strip.View->Dots[1]->Tint(), designed);
}

TEST_F(LevelStrip, AWinSlidesTheFillInASecondThenLightsTheDots) {
  Begin(3);
  // Three of five stages done fill 3/5 = 0.6, and the fourth dot is lit for the stage being
  // played.
  EXPECT_FLOAT_EQ(Fill(), 0.6f);
  EXPECT_EQ(Lit(), 4);
  progress.SetCompletedEventCount(4);
  RunFor(0.5f);
  EXPECT_GT(Fill(), 0.6f);
  EXPECT_LT(Fill(), 0.8f);
  EXPECT_EQ(Lit(), 4);
  // Brings the total to 1.1 s, just past the one-second slide.
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(Fill(), 0.8f);
  EXPECT_EQ(Lit(), 5);
  // The icon turns black when the fourth win arrives while the strip is running; a strip that
  // starts at four leaves it alone.
  EXPECT_EQ(strip.View->Ico->Tint(), (Color{0, 0, 0, 1}));
}

TEST_F(LevelStrip, FourDoneLightsEveryDotButKeepsTheIcon) {
  Begin(4);
  EXPECT_EQ(Lit(), 5);
  EXPECT_EQ(strip.View->Ico->Tint(), icon);
}

TEST_F(LevelStrip, FiveDoneHidesItForTheScene) {
  Begin(5);
  EXPECT_FALSE(strip.View->Self().IsActiveSelf());
  progress.SetCompletedEventCount(6);
  // Longer than a slide takes, so a late reaction to the sixth win would show.
  RunFor(1.2f);
  EXPECT_FALSE(strip.View->Self().IsActiveSelf());
  EXPECT_EQ(Fill(), 0);
}

// The hideout's strip: the same, and out of the way while the player has closed the interface.
class ZorbinStrip : public WorldTest {
 protected:
  void Begin(int done) {
    progress.Count.Set(done);
    strip.View = Make(R"({"extends": "ui/kit/level_counter"})")->Get<LevelCounterView>();
    strip.PostStart();
  }
  ~ZorbinStrip() override {
    strip.Dispose();
    settings.Dispose();
  }
  bool Shown() const { return strip.View->Self().IsActiveSelf(); }

  ModeProgress progress;
  frame::UiSettingsService settings;
  // Declared after the two objects it is built on, so it is constructed after them and destroyed
  // before them.
  ZorbinProgressController strip{progress, settings};
};

TEST_F(ZorbinStrip, ClosingTheInterfaceHidesItAndOpeningItBringsItBack) {
  Begin(2);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(strip.View->Progress->FillAmount(), 0.4f);
  settings.SetCloseUi(true);
  EXPECT_FALSE(Shown());
  Show(strip);  // its window opening over a closed interface
  EXPECT_FALSE(Shown());
  settings.SetCloseUi(false);
  EXPECT_TRUE(Shown());
  // After being hidden and shown again the strip still follows the count: the fill goes from 2/5
  // to 3/5.
  progress.SetCompletedEventCount(3);
  RunFor(1.1f);
  EXPECT_FLOAT_EQ(strip.View->Progress->FillAmount(), 0.6f);
}

TEST_F(ZorbinStrip, WithTheRewardWonItStaysHiddenWhateverTheInterfaceDoes) {
  Begin(5);
  EXPECT_FALSE(Shown());
  settings.SetCloseUi(true);
  // Reopening is what brings back an unfinished strip, so this is the step that could wrongly
  // reveal a finished one.
  settings.SetCloseUi(false);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace meta
