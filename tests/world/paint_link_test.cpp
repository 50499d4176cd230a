/*
 * Tests when a PaintLink paints and in what colour, by calling HandleDecal and then looking at the
 * scene's Decals. MakeLink joins a link to one setting and one paint data, and the fixture writes
 * the green data first so that tests can name it. HandleDecal answers whether it painted, and the
 * waits between calls are chosen around a throttle of one second.
 */
#include "world/paint/paint_link.h"

#include <fmt/format.h>

#include "engine/paint/decals.h"
#include "engine/render/shape.h"
#include "engine/scene/world.h"
#include "frame/settings/game_setting.h"
#include "support/world_test.h"

namespace world {
namespace {

using namespace engine;

// The main setting of one memory tier, and nothing else.
class OneSetting final : public frame::ISettingsManager {
 public:
  explicit OneSetting(std::string_view path) : _setting(LoadAsset<frame::GameSetting>(path)) { _setting->Initialize(); }
  const frame::GameSetting& GetSetting(std::string_view) const override { return *_setting; }
  void AddSetting(Asset<frame::GameSetting>) override {}

 private:
  Asset<frame::GameSetting> _setting;
};

const Quat kDown = LookRotation(-kUp);

class Painter : public WorldTest {
 protected:
  // Green, painted from the start.
  Painter() { Write("test/green_paint", R"({"type": "PaintData", "Enabled": true, "Color": "green"})"); }

  Ref<PaintLink> MakeLink(std::string_view settingPath, std::string_view data = "data/paint") {
    const Ref<PaintLink> link =
        Make(
            fmt::format(
                R"({{"components": {{"PaintLink": {{"_decal": "paint/blood", "_wound": "paint/wound", "PaintData": "{}"}}}}}})",
                data))
            ->Get<PaintLink>();
    // The OneSetting is a temporary that dies with this statement, so Setup has to take what it
    // needs from it during the call.
    link->Setup(OneSetting(settingPath));
    return link;
  }
  static int Splats() { return SystemOf<Decals>().Count(); }
  // Whether every piece of paint drawn now is in the green of the data.
  bool AllGreen() const {
    ShapeList list;
    SystemOf<Decals>().CollectShapes(list);
    // Stays false when nothing is drawn, so a true answer also proves that there is paint. A tint
    // with equal green and red, such as white, does not pass for green.
    bool any = false;
    for (const ShapeInstance& shape : list.Items()) {
      any = true;
      if (shape.Look.Tint.G <= shape.Look.Tint.R) return false;
    }
    return any;
  }
};

TEST_F(Painter, PaintsNothingWhenTheSettingForbidsItWhateverTheData) {
  const Ref<PaintLink> link = MakeLink("settings/main_setting_low", "test/green_paint");
  EXPECT_FALSE(link->HandleDecal({0, 0.2f, 0}, kDown));
  // Longer than the throttle's second, so the next refusal comes from the setting and not from the
  // wait.
  RunFor(2);
  EXPECT_FALSE(link->HandleDecal({1, 0.2f, 0}, kDown));
  EXPECT_EQ(Splats(), 0);
}

TEST_F(Painter, OneSplatASecondOfRealTimeEvenWhilePaused) {
  const Ref<PaintLink> link = MakeLink("settings/main_setting_high");
  EXPECT_TRUE(link->HandleDecal({0, 0.2f, 0}, kDown));
  RunFor(0.5f);
  EXPECT_FALSE(link->HandleDecal({1, 0.2f, 0}, kDown));
  EXPECT_EQ(Splats(), 1);
  RunFor(1.0f);
  EXPECT_TRUE(link->HandleDecal({2, 0.2f, 0}, kDown));
  EXPECT_EQ(Splats(), 2);
  // The game stopped: the throttle goes on by the real clock.
  Time().SetScale(0);
  RunFor(1.1f);
  EXPECT_TRUE(link->HandleDecal({3, 0.2f, 0}, kDown));
  EXPECT_EQ(Splats(), 3);
}

TEST_F(Painter, GreenWhileSwitchedAndFromTheStartWhenTheDataSaysSo) {
  const Ref<PaintLink> link = MakeLink("settings/main_setting_high");
  link->HandleDecal({0, 0.2f, 0}, kDown);
  EXPECT_FALSE(AllGreen());
  SystemOf<Decals>().Clear();
  RunFor(1.1f);
  link->ChangeColor(true);
  link->HandleDecal({0, 0.2f, 0}, kDown);
  EXPECT_TRUE(AllGreen());
  SystemOf<Decals>().Clear();
  RunFor(1.1f);
  link->ChangeColor(false);
  link->HandleDecal({0, 0.2f, 0}, kDown);
  EXPECT_FALSE(AllGreen());

  // A painter whose data says so starts green.
  link->Self().Destroy();
  RunFrames(1);
  SystemOf<Decals>().Clear();
  const Ref<PaintLink> later = MakeLink("settings/main_setting_high", "test/green_paint");
  // Paints a frame after the destroyed link's last splat, with no wait, so the throttle belongs to
  // a link and is not shared.
  later->HandleDecal({0, 0.2f, 0}, kDown);
  EXPECT_TRUE(AllGreen());
}

}  // namespace
}  // namespace world
