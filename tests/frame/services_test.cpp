/*
 * Checks settings lookup and the shared game services by calling them and reading what comes out
 * as time passes. The Settings tests build plain objects and need no world. The FrameServices
 * tests call Build, which makes a scope with a common set of services plus whatever the test
 * installs, then run frames or seconds and look at the results through the interfaces. The fixture
 * owns that scope until its destructor disposes of it. The Tickets test makes its own World twice
 * over one folder, to see what is carried across.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/container/scope_builder.h"
#include "engine/content/content.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "frame/adverts/ad_mediator.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/adverts/adv_window.h"
#include "frame/data/tuning_data.h"
#include "frame/services/analytics.h"
#include "frame/services/progression.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/game_setting.h"
#include "frame/windows/register_ui.h"
#include "support/world_test.h"

namespace frame {
namespace {

// Sets only the key and the integer, so the rest of the parameter keeps its defaults; the strict
// lookups below still find it as Type::Int.
GameSetting::ParameterData Int(std::string key, int value) {
  GameSetting::ParameterData parameter;
  parameter.Key = std::move(key);
  parameter.IntValue = value;
  return parameter;
}

std::shared_ptr<GameSetting> Setting(std::string name, std::vector<GameSetting::ParameterData> parameters) {
  auto setting = std::make_shared<GameSetting>();
  setting->SettingName = std::move(name);
  setting->Parameters = std::move(parameters);
  return setting;
}

TEST(Settings, TheVariationFollowsTheDevicesMemory) {
  SettingByRAM byRam;
  // The thresholds are in GiB while the lookup takes MiB. The settings can be null because the
  // test compares the addresses of the variations, not what they hold.
  for (int gib : {0, 3, 6}) byRam.Variations.push_back({gib, nullptr});
  // 3000 MiB is about 2.93 GiB and still counts as three, since devices tend to report a little
  // less than their nominal memory. 5 GiB lies between 3 and 6 and so takes the 3 GiB variation.
  const std::pair<int, int> cases[] = {{2048, 0}, {3000, 1}, {3072, 1}, {3073, 1}, {5 * 1024, 1}, {6 * 1024, 2}};
  for (const auto& [memory, expected] : cases) {
    EXPECT_EQ(byRam.GetValidSetting(memory), &byRam.Variations[expected]) << memory << " MiB";
  }
  byRam.Variations = {{2, nullptr}, {4, nullptr}};
  // 1 GiB is below the lowest threshold of 2, and the first variation serves as the fallback; only
  // an empty list gives null.
  EXPECT_EQ(byRam.GetValidSetting(1024), &byRam.Variations[0]);
  byRam.Variations.clear();
  EXPECT_EQ(byRam.GetValidSetting(1024), nullptr);
}

TEST(Settings, AListedSettingReplacesTheChosenOneAndLookupsAreStrict) {
  ScriptableSettingsByRam byRam;
  byRam.SettingByRAM.Variations = {{0, Setting("MAIN_SETTING", {Int("CHARACTER_MAX_COUNT", 30)})}};
  auto listed = Setting("MAIN_SETTING", {Int("CHARACTER_MAX_COUNT", 100), Int("CHARACTER_MAX_COUNT", 7)});
  // 8192 MiB meets the threshold of 0, so the memory choice offers 30 under the same setting name.
  // The listed setting offers 100 and wins.
  SettingsManager manager({listed}, byRam, 8192);
  manager.Initialize();
  using Type = GameSetting::ParameterType;
  // The first of a repeated key stands.
  EXPECT_EQ(manager.GetValue<int>("MAIN_SETTING", "CHARACTER_MAX_COUNT", Type::Int), 100);
  // Both the requested C++ type and the ParameterType must agree with the stored parameter. Here
  // the enum is wrong, on the next line the C++ type, and on the last the setting's name; each
  // throws instead of giving a default.
  EXPECT_THROW(manager.GetValue<int>("MAIN_SETTING", "CHARACTER_MAX_COUNT", Type::Bool), SettingNotFound);
  EXPECT_THROW(manager.GetValue<bool>("MAIN_SETTING", "CHARACTER_MAX_COUNT", Type::Int), SettingNotFound);
  EXPECT_THROW(manager.GetValue<int>("OTHER", "CHARACTER_MAX_COUNT", Type::Int), SettingNotFound);
}

// Services made in a scope of their own, as the project makes them.
class FrameServices : public WorldTest {
 protected:
  // The countdown window in a scene of its own, under a canvas.
  static void InstallAdvWindow(ScopeBuilder& builder) {
    const Ref<SceneObject> canvas = SceneObject::Create("Canvas");
    RegisterAdvWindow(builder, Template("ui/adv_window"), canvas);
    RegisterWindowsController(builder, UiScope::Local, canvas);
  }

  // Runs install after the common services are registered and before the scope is built, so a test
  // can add services that need them. Call it once in a test: the returned reference points into
  // _scope, and a second call would destroy the scope behind it.
  template <class Install>
  Scope& Build(Install install) {
    _scope = std::make_unique<Scope>();
    ScopeBuilder builder(*_scope);
    builder.AddInstance(&Bus());
    builder.AddAsset(std::make_shared<const PauseData>());
    builder.Add<Analytics>();
    builder.Add<AppFocus>();
    builder.Add<AdMediator>();
    builder.Add<SceneLoaderService, ISceneLoaderService>();
    builder.Add<PauseService, IPauseService>();
    builder.Add<TimeScaleService, ITimeScaleService>();
    install(builder);
    _scope->Build();
    return *_scope;
  }
  // Runs before WorldTest's destructor, so the services are disposed of while the base fixture
  // still exists. A test that never called Build has no scope here.
  ~FrameServices() override {
    if (_scope) _scope->Dispose();
  }

 private:
  std::unique_ptr<Scope> _scope;
};

TEST_F(FrameServices, TheSpeedEasesWithThePhysicsStepAndASceneChangeEndsTheEase) {
  Scope& scope = Build([](ScopeBuilder&) {});
  auto& speed = scope.Get<ITimeScaleService>();
  (void)speed.SmoothScaleChange(0.5f);
  // After 0.1 s the ease must still be on its way, and by 0.4 s in all it must have arrived.
  RunFor(0.1f);
  EXPECT_GT(Time().Scale(), 0.5f);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(Time().Scale(), 0.5f);
  // The physics step follows the scale: 0.02 at normal speed times 0.5 gives 0.01.
  EXPECT_FLOAT_EQ(Time().PhysicsStep(), 0.01f);

  // Speed 0 stops time but keeps a step of some length.
  (void)speed.SmoothScaleChange(0);
  RunFor(0.4f);
  EXPECT_EQ(speed.TimeScale().Value(), 0);
  EXPECT_GT(Time().PhysicsStep(), 0);

  (void)speed.SmoothScaleChange(2);
  // The scene changes in the middle of the ease towards 2. The 0.4 s afterwards would be enough to
  // finish it, so a scale of 1 shows that the ease was dropped and not merely reset once.
  RunFor(0.1f);
  scope.Get<ISceneLoaderService>().LoadScene("Yard");
  RunFor(0.4f);
  EXPECT_EQ(Time().Scale(), 1);
  EXPECT_FLOAT_EQ(Time().PhysicsStep(), 0.02f);
}

TEST_F(FrameServices, LoadingAMissingSceneStaysWithoutTellingAnyone) {
  Scope& scope = Build([](ScopeBuilder&) {});
  // Moves the world directly and not through the service, so the world is in Yard while the
  // service's last scene is still Main. The failed load must leave both as they are.
  World::Current().LoadScene("Yard");
  RunFrames(1);
  auto& loader = scope.Get<ISceneLoaderService>();
  int told = 0;
  const Subscription listening = loader.OnSceneChange().Subscribe([&] { ++told; });
  loader.LoadScene("Nowhere");
  RunFrames(1);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(World::Current().SceneName(), "Yard");
  EXPECT_EQ(loader.LastScene(), "Main");
  EXPECT_EQ(told, 0);
  // No frame runs before the checks, so subscribers must be told and the last scene updated within
  // the call.
  loader.LoadScene("Yard");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(loader.LastScene(), "Yard");
}

TEST_F(FrameServices, TicketsAreStoredBeforeTheyAreSpent) {
  Scope& scope = Build([](ScopeBuilder& builder) { builder.Add<TicketService, ITicketService>(); });
  auto& tickets = scope.Get<ITicketService>();
  std::vector<int> shown;
  const Subscription label = tickets.TicketCountChanged().Subscribe([&](int count) { shown.push_back(count); });
  EXPECT_FALSE(tickets.TryUseTicket([] { ADD_FAILURE() << "spent what there is not"; }, "Revive:hero"));
  tickets.OnPurchaseTickets(1);
  int seen = -1;
  // Reads the stored count from inside the spending callback: 0 proves the spend was written
  // before the reward is given. The default of -1 would show up if the key were missing.
  EXPECT_TRUE(tickets.TryUseTicket([&] { seen = Prefs().GetInt("TICKET_KEY", -1); }, "Revive:hero"));
  EXPECT_EQ(seen, 0);
  // Zero is reported before the purchase, then 1 for the purchase and 0 for the spend; the refused
  // attempt leaves no further entry.
  EXPECT_EQ(shown, (std::vector{0, 1, 0}));
}

TEST(Tickets, SurviveANewWorldOnTheSameDataFolder) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("tickets-test-{}", ::getpid());
  std::filesystem::create_directories(folder);
  for (int run = 0; run < 2; ++run) {
    World world(std::make_unique<Content>(std::vector{Content::ShippedFolder()}));
    // The preferences are opened before the service is made, so that it can start from the stored
    // count: 0 on the first run, 3 on the second.
    Prefs().Open(folder, Time().Calendar());
    Analytics analytics;
    TicketService tickets(analytics);
    EXPECT_EQ(tickets.CurrentTicketsCount(), run * 3);
    tickets.OnPurchaseTickets(3);
    Prefs().Save();
  }
  std::filesystem::remove_all(folder);
}

// One answer of the advert network and what each kind of advert must make of it. An interstitial
// that started calls back even when it failed or was closed early, while a reward is paid only for
// Card.
struct AdvertCase {
  const char* name;
  AdAnswer answer;
  bool interstitialStarts;
  bool interstitialCalledBack;
  bool rewardPaid;
};

TEST_F(FrameServices, TheLocalAdvertNetworkAnswersAsItIsTold) {
  const AdvertCase cases[] = {
      {"Card", AdAnswer::Card, true, true, true},
      {"Empty", AdAnswer::None, false, false, false},
      {"Fails", AdAnswer::Fail, true, true, false},
      {"ClosedEarly", AdAnswer::Close, true, true, false},
  };
  Scope& scope = Build([](ScopeBuilder& builder) {
    builder.AddAsset(std::make_shared<const ChargeWeaponsData>());
    builder.Add<MediatorAdvProvider, IAdvProvider>();
    InstallAdvWindow(builder);
  });
  auto& provider = scope.Get<IAdvProvider>();
  auto& pause = scope.Get<IPauseService>();
  for (const AdvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    scope.Get<AdMediator>().SetAnswer(c.answer);
    RunFrames(2);
    bool closed = false, paid = false;
    EXPECT_EQ(provider.ShowInterstitial([&] { closed = true; }), c.interstitialStarts);
    // The pause must be in place as soon as the call returns, and only if an interstitial started;
    // with no advert the game is not paused.
    EXPECT_EQ(pause.IsPaused(), c.interstitialStarts);
    RunFor(1.4f);
    EXPECT_FALSE(closed) << "before the countdown ends";
    RunFor(3);
    EXPECT_EQ(closed, c.interstitialCalledBack);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(Time().Scale(), 1);

    (void)provider.ShowReward([&] { paid = true; }, "TicketWatched");
    RunFor(3);
    EXPECT_EQ(paid, c.rewardPaid);
    EXPECT_FALSE(pause.IsPaused()) << "the game resumes whatever the answer";
  }
}

TEST_F(FrameServices, ALevelEndsOnceWhetherTheWatchdogOrTheAdvertComesFirst) {
  Scope& scope = Build([](ScopeBuilder& builder) {
    builder.AddAsset(std::make_shared<const ChargeWeaponsData>());
    builder.Add<MediatorAdvProvider, IAdvProvider>();
    InstallAdvWindow(builder);
    builder.Add<MiniGameAdvService, IMiniGameAdvService>();
  });
  scope.Get<AdMediator>().SetAnswer(AdAnswer::Card);
  RunFrames(2);
  // Counts the calls where a flag would do for one, so a second ending would show as 2. The long
  // run leaves time for a late callback to arrive.
  int ended = 0;
  scope.Get<IMiniGameAdvService>().OnLevelComplete([&] { ++ended; }, 0.5f);
  RunFor(15);
  EXPECT_EQ(ended, 1);
}

TEST_F(FrameServices, TheFalloutWatchReleasesWhatFallsWhateverItsAge) {
  Scope& scope = Build([](ScopeBuilder& builder) { builder.Add<FalloutObserveService, IFalloutObserveService>(); });
  auto& watch = scope.Get<IFalloutObserveService>();
  std::vector<std::string> released;
  const Subscription listening =
      watch.OnRelease().Subscribe([&](const ObservingObj& entry) { released.push_back(entry.Target->Name()); });
  const Ref<SceneObject> first = SceneObject::Create("first"), second = SceneObject::Create("second");
  const Ref<SceneObject> late = SceneObject::Create("late"), gone = SceneObject::Create("gone");
  for (const auto& object : {first, second, late, gone}) watch.ObserveObj(object, object);
  // Destroyed while still being watched: it must drop out without being reported, which is why its
  // name appears in none of the expected lists.
  gone->Destroy();
  RunFor(1);
  first->SetPosition({0, -11, 0});
  second->SetPosition({0, -12, 0});
  RunFrames(1);
  // The last found first.
  EXPECT_EQ(released, (std::vector<std::string>{"second", "first"}));
  // A minute passes before the object falls, so a watch that gave up on old entries would miss it.
  RunFor(60);
  late->SetPosition({0, -20, 0});
  RunFrames(2);
  EXPECT_EQ(released, (std::vector<std::string>{"second", "first", "late"}));
  late->SetPosition({0, -30, 0});
  RunFrames(2);
  EXPECT_EQ(released.size(), 3u) << "a thing is released once";
}

}  // namespace
}  // namespace frame
