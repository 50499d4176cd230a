/*
 * Small helpers and components are tried here one at a time: random clips, currency signs, the
 * frame rate label, the advert countdown, analytic events and debug lines. Each test builds its
 * objects from inline JSON or calls the helper directly, runs frames or game time, and then reads
 * back what changed. Sounds and destruction take effect as frames run, so the checks on them come
 * after a frame has passed.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "frame/adverts/adv_simple.h"
#include "frame/services/analytic_service.h"
#include "frame/settings/graphic_settings.h"
#include "frame/utils/debug_draw.h"
#include "frame/utils/fps_display.h"
#include "frame/utils/scene_queries.h"
#include "frame/utils/sound_picks.h"
#include "support/world_test.h"

namespace frame {
namespace {

using namespace engine;

class SmallParts : public WorldTest {};

TEST_F(SmallParts, ARandomClipNeverTheLastOfSeveralAndNothingForNone) {
  const Asset<SoundClip> hit = LoadAsset<SoundClip>("sounds/character_hit"),
                         knock = LoadAsset<SoundClip>("sounds/crate_knock");
  const std::deque<std::string>& played = SystemOf<AudioSystem>().Played();
  EXPECT_FALSE(PlayRandomAudioClip({}, Vec3(0)));
  const std::vector<Asset<SoundClip>> one{knock}, two{hit, knock}, empty{Asset<SoundClip>()};
  // A list holding only an empty asset counts as no clip at all, just like an empty list.
  EXPECT_FALSE(PlayRandomAudioClip(empty, Vec3(0)));
  RunFrames(1);
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(PlayRandomAudioClip(one, Vec3(0)));
  // The last entry of a longer list is never picked. With two clips that leaves only the first, so
  // all eight plays must be character_hit and the random choice can be asserted exactly; a list of
  // one still plays its only clip.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(PlayRandomAudioClip(two, Vec3(i * 10.0f, 0, 0)));
  RunFrames(1);
  ASSERT_EQ(played.size(), 9u);
  EXPECT_EQ(played.front(), "crate_knock");
  for (size_t i = 1; i < played.size(); ++i) EXPECT_EQ(played[i], "character_hit");
  // Each source goes once its clip has played.
  RunFor(hit->Length() + knock->Length() + 0.5f);
  EXPECT_EQ(World::Current().Graph().Roots().size(), 0u);
}

TEST_F(SmallParts, CurrencySigns) {
  std::string symbol = "unchanged";
  // A code that is not found leaves the output string as it was, so a caller can set a fallback
  // first. The lookup is case sensitive, as "eur" shows.
  EXPECT_FALSE(TryGetCurrencySymbol("XXX", symbol));
  EXPECT_EQ(symbol, "unchanged");
  EXPECT_TRUE(TryGetCurrencySymbol("EUR", symbol));
  EXPECT_EQ(symbol, "€");
  EXPECT_FALSE(TryGetCurrencySymbol("eur", symbol));
}

TEST_F(SmallParts, TheFrameRateLabelTakesItselfAway) {
  const Ref<SceneObject> label = Make(R"({"components": {"Text": {}, "FPSDisplay": {}}})");
  // Destruction is deferred: the object is marked doomed at once, but the reference goes empty
  // only after a frame has run.
  EXPECT_TRUE(label->IsDoomed());
  RunFrames(1);
  EXPECT_FALSE(label);

  // One that wakes while the UI is closed starts hidden, and shows again when the UI opens.
  const Ref<SceneObject> project = Template("app/project").Instantiate();
  RunFrames(1);
  IUiSettingsService& ui = ScopeOn(project)->Get<IUiSettingsService>();
  ui.SetCloseUi(true);
  const Ref<SceneObject> hidden = Make(R"({"components": {"FPSDisplay": {}}})");
  // The UI is closed before the display gets its services, so injection itself has to hide the
  // object. Though inactive, it must still hear the UI open again.
  hidden->Get<FPSDisplay>()->Inject(*ScopeOn(project));
  EXPECT_FALSE(hidden->IsActiveSelf());
  ui.SetCloseUi(false);
  EXPECT_TRUE(hidden->IsActiveSelf());
}

TEST_F(SmallParts, TheAdvertWarningShowsLateCountsDownAndHides) {
  const Ref<SceneObject> root = Make(R"({"components": {"AdvSimple": {"_content": "Panel", "_text": "Panel/Label",
    "_durationToEnable": 1, "_advTimer": 2}}, "children": {"Panel": {"children": {"Label": {"components": {"Text": {}}}}}}})");
  const Ref<SceneObject> panel = root->Find("Panel");
  RunFrames(1);
  EXPECT_FALSE(panel->IsActiveSelf());
  // The panel opens after 1 s and counts from 2, so it reads 2 until about 2 s, 1 until about 3 s,
  // and then hides. The checks fall at 1.1, 2.3 and 3.3 s, clear of the changes, so frame rounding
  // cannot tip them.
  RunFor(1.1f);
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_EQ(root->Find("Panel/Label")->Get<Text>()->Value(), "Before advertising\n2");
  RunFor(1.2f);
  EXPECT_EQ(root->Find("Panel/Label")->Get<Text>()->Value(), "Before advertising\n1");
  RunFor(1);
  EXPECT_FALSE(panel->IsActiveSelf());
}

TEST_F(SmallParts, AnalyticEventsReachEveryAdapterInOrder) {
  struct Recorder final : IAnalyticAdapter {
    Recorder(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
    void Send(std::string_view text) override { Log.push_back(Name + ":" + std::string(text)); }
    std::vector<std::string>& Log;
    std::string Name;
  };
  // The recorders keep a reference to this log and the service owns the recorders, so the log is
  // declared first and outlives both.
  std::vector<std::string> log;
  AnalyticService service;
  service.SendEvent("before");
  service.Start();
  service.AddAdapter(std::make_unique<Recorder>(log, "a"));
  service.AddAdapter(std::make_unique<Recorder>(log, "b"));
  service.SendEvent("Reward:Spin");
  // Two recorders plus one adapter of the service's own. The event sent before they joined is not
  // replayed to them.
  EXPECT_EQ(service.AdapterCount(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Reward:Spin", "b:Reward:Spin"}));
}

TEST_F(SmallParts, DebugLinesCloseTheirShapesAndLastTheirTime) {
  DebugLines& lines = SystemOf<DebugLines>();
  // A zero radius or zero segments draws nothing at all.
  DrawCircle(Vec3(0), Quat(), 0, 8, kMagenta, 1);
  DrawCircle(Vec3(0), Quat(), 1, 0, kMagenta, 1);
  EXPECT_TRUE(lines.Current().empty());
  DrawCircle(Vec3(5, 0, 0), Quat(), 2, 8, kMagenta, 1);
  ASSERT_EQ(lines.Current().size(), 8u);
  // The end of the last segment meets the start of the first, so the ring has no gap.
  EXPECT_NEAR(Length(lines.Current().front().From - lines.Current().back().To), 0, 1e-5f);
  DrawBounds(Bounds{Vec3(0), Vec3(2)}, 3);
  // A box adds its 12 edges to the circle's 8 lines, and with a size of 2 every edge is 2 long.
  ASSERT_EQ(lines.Current().size(), 20u);
  for (size_t i = 8; i < 20; ++i) EXPECT_NEAR(Length(lines.Current()[i].To - lines.Current()[i].From), 2, 1e-5f);
  RunFor(2);
  // After 2 s the circle, drawn for 1 s, is gone, while the box, drawn for 3 s, remains.
  EXPECT_EQ(lines.Current().size(), 12u);
}

}  // namespace
}  // namespace frame
