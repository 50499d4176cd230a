#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"
#include "frame/data/catalogue_data.h"
#include "frame/services/analytics.h"
#include "frame/services/tickets.h"
#include "meta/roulette/roulette_controller.h"
#include "support/world_test.h"
#include "world/repository/factory.h"

namespace meta {
namespace {

struct NoTemplates : Object, world::IResourcesHolder {
  const Table& Weapons() const override { return none; }
  const Table& Characters() const override { return none; }
  const Table& AbstractObjects() const override { return none; }
  Table none;
};

class RouletteTest : public WorldTest {
 protected:
  // The shipped roulette on a canvas `width` units wide, its prizes replaced by `prizes` when given.
  RouletteController& Reel(float width, std::string prizes = {}) {
    const std::string view =
        prizes.empty()
            ? R"({"extends": "ui/roulette/roulette"})"
            : R"({"extends": "ui/roulette/roulette", "components": {"RouletteView": {"ObjectsData": )" + prizes + "}}}";
    // Scaled by height on a screen 1080 pixels tall, the canvas is as many units wide as the screen has pixels.
    const Ref<SceneObject> canvas =
        Make(R"({"components": {"Canvas": {"_match": 1}}, "children": {"View": )" + view + "}}");
    SystemOf<Input>().Resized(static_cast<int>(width), 1080);
    screenWidth = width;
    controller = std::make_unique<RouletteController>(tickets, resources);
    controller->View = canvas->Find("View")->Get<RouletteView>();
    controller->Start();
    controller->OnButtonsSwitchState().Subscribe(*controller->View, [this](bool on) { switches.push_back(on); });
    return *controller;
  }
  static constexpr float kStep = Clock::kDefaultPhysicsStep;
  // Runs the reel until it stops, in frames of `frame` seconds, at most a minute of them; gives the frames it took.
  int SpinOut(float frame = kStep) {
    int frames = 0;
    while (controller->IsSpinning() && frames * frame < 60) {
      controller->Advance(frame);
      // The pictures cover the screen from edge to edge at every frame: pictures of 200 and a spacing of 20.
      const float left = controller->View->Content->Offset().x;
      const float right = left + static_cast<float>(controller->View->Images.size()) * 220 - 20;
      EXPECT_LE(left, 0.01f) << frames;
      EXPECT_GE(right, screenWidth - 0.01f) << frames;
      ++frames;
    }
    return frames;
  }
  RouletteItem Middle() const { return controller->Pool()[static_cast<size_t>(controller->View->Elements / 2)]; }
  ~RouletteTest() override {
    if (controller) controller->Dispose();
  }

  frame::Analytics analytics;
  frame::TicketService tickets{analytics};
  NoTemplates resources;
  std::unique_ptr<RouletteController> controller;
  std::vector<bool> switches;
  float screenWidth = 0;
};

TEST_F(RouletteTest, TheReelCoversTheScreenWithAnOddNumberOfPictures) {
  // Pictures of 200 and a spacing of 20: 1080 takes ceil(4.9) = 5, and 880 takes 4, made 5; one more waits past the
  // right edge.
  for (const auto& [width, pictures] : {std::pair{1080.f, 5}, {880.f, 5}, {1920.f, 9}, {2520.f, 13}}) {
    RouletteController& reel = Reel(width);
    EXPECT_EQ(reel.View->Elements, pictures) << width;
    EXPECT_EQ(static_cast<int>(reel.View->Images.size()), pictures + 1) << width;
    reel.Dispose();
  }
}

TEST_F(RouletteTest, ThePrizeComesToRestInTheMiddleAndIsWhatTheReelStoppedOn) {
  RouletteController& reel = Reel(1080);
  reel.OnOpen();
  EXPECT_EQ(reel.LastDrop(), nullptr);
  const RouletteItem prize = reel.Pool().front();
  reel.Spin(prize, 20);
  // Five pictures, the spare and twenty fillers: twenty-three picture widths.
  EXPECT_FLOAT_EQ(reel.RollDistance(), 23 * 220.f);
  EXPECT_EQ(switches, std::vector<bool>{false});
  EXPECT_EQ(reel.LastDrop(), nullptr);
  EXPECT_GT(SpinOut(), 10);
  // At rest square under the pointer: five pictures of 220 less a spacing fill 1080 exactly.
  EXPECT_NEAR(reel.View->Content->Offset().x, 0, 0.01f);
  EXPECT_EQ(Middle(), prize);
  EXPECT_EQ(reel.LastDrop(), prize);
  EXPECT_TRUE(reel.View->Images[2]->IsHighlighted());
  EXPECT_EQ(switches, (std::vector<bool>{false, true}));
}

// A slow machine draws fewer frames, and the reel still spins for the same time: the prize comes to rest in the middle
// after as much real time in frames of a thirtieth of a second as in frames of a quarter of a second, with the
// pictures keeping up at every frame.
TEST_F(RouletteTest, TheReelSpinsForTheSameTimeHoweverLongTheFrames) {
  std::vector<float> seconds;
  for (const float frame : {1.0f / 30, 0.25f}) {
    RouletteController& reel = Reel(1080);
    reel.OnOpen();
    const RouletteItem prize = reel.Pool().front();
    reel.Spin(prize, 40);
    seconds.push_back(static_cast<float>(SpinOut(frame)) * frame);
    EXPECT_EQ(Middle(), prize) << frame;
    EXPECT_NEAR(reel.View->Content->Offset().x, 0, 0.01f) << frame;
    reel.Dispose();
  }
  EXPECT_GT(seconds[0], 1);
  EXPECT_NEAR(seconds[0], seconds[1], 0.26f);
}

TEST_F(RouletteTest, ClosedMidSpinTheReelStopsAndWhatItStoppedOnIsThePrize) {
  // Two prizes, so the one drawn and the one in the middle can differ.
  RouletteController& reel = Reel(1080, R"(["data/roulette/crate", "data/roulette/vase"])");
  reel.OnOpen();
  reel.Spin(20);
  for (int i = 0; i < 20; ++i) reel.Advance(kStep);
  ASSERT_TRUE(reel.IsSpinning());
  reel.SetState({true, true, 0});
  reel.ProcessState();
  reel.SetState({false, false, 0});
  reel.ProcessState();
  reel.Advance(kStep);
  EXPECT_FALSE(reel.IsSpinning());
  EXPECT_EQ(reel.LastDrop(), Middle());
  EXPECT_TRUE(reel.View->Images[2]->IsHighlighted());
  EXPECT_EQ(switches.back(), true);
}

TEST_F(RouletteTest, EveryPrizeComesUpOnceBeforeAnyComesUpAgain) {
  RouletteController& reel = Reel(1080);
  reel.OnOpen();
  reel.Shuffle();
  std::set<RouletteItem> won;
  for (int spin = 0; spin < 10; ++spin) {
    reel.Spin(3);
    SpinOut();
    won.insert(reel.LastDrop());
  }
  EXPECT_EQ(won.size(), 10u);
}

TEST_F(RouletteTest, WithNoPrizesThereIsNoReelAndASpinDoesNothing) {
  RouletteController& reel = Reel(1080, "[]");
  EXPECT_FALSE(reel.HasPrizes());
  EXPECT_TRUE(reel.View->Images.empty());
  reel.OnOpen();
  reel.Spin(20);
  EXPECT_FALSE(reel.IsSpinning());
  EXPECT_EQ(reel.LastDrop(), nullptr);
  EXPECT_TRUE(switches.empty());
}

}  // namespace
}  // namespace meta
