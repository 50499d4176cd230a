#include "engine/container/own_scope.h"

#include "engine/container/scope_builder.h"
#include "support/world_test.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;
// Heroes outlive the test's fixture, and write on as the world is torn down.
using SharedJournal = std::shared_ptr<Journal>;

// Writes each of its phases into a journal, under a name.
class Phases : public Service {
 public:
  Phases(std::string name, SharedJournal journal) : _name(std::move(name)), _journal(journal) {}
  void Initialize() override { Note("Initialize"); }
  void Start() override { Note("Start"); }
  void PostStart() override { Note("PostStart"); }
  void FixedTick() override { Note("FixedTick"); }
  void Tick() override { Note("Tick"); }
  void LateTick() override { Note("LateTick"); }
  void PostLateTick() override { Note("PostLateTick"); }
  void Dispose() override { Note("Dispose"); }

 private:
  void Note(std::string_view phase) { _journal->push_back(fmt::format("{} {}", _name, phase)); }

  std::string _name;
  SharedJournal _journal;
};

struct SceneOnly : Object {};

class Hero final : public OwnScope {
 public:
  explicit Hero(SharedJournal journal) : _journal(std::move(journal)) {}
  void Inject(Scope& scene) override {
    _journal->push_back("hero injected");
    Scene = &scene;
  }
  Ref<Scope> Scene;

 protected:
  void Install(ScopeBuilder& builder) override { builder.Add<Phases>(std::string("hero"), _journal); }

 private:
  SharedJournal _journal;
};

// A scene's scope with one service, and a hero made, injected and started the way a spawner does it.
class OwnScopes : public WorldTest {
 protected:
  OwnScopes() {
    ScopeBuilder builder(_scene);
    builder.Add<Phases>(std::string("scene"), _shared);
    builder.AddInstance(&_sceneOnly);
    _scene.Build();
    _hero = Make("{}");
    _own = _hero->Add<Hero>(_shared);
    _scene.InjectTree(*_hero);
    _journal.clear();
  }

  // The journal's lines that start with `name`, without the name.
  std::vector<std::string> Of(std::string_view name) const {
    std::vector<std::string> lines;
    for (const std::string& line : _journal) {
      if (line.starts_with(name)) lines.push_back(line.substr(name.size() + 1));
    }
    return lines;
  }

  SharedJournal _shared = std::make_shared<Journal>();
  Journal& _journal = *_shared;
  // A second hero's.
  SharedJournal _otherShared = std::make_shared<Journal>();
  Journal& _other = *_otherShared;
  SceneOnly _sceneOnly;
  Scope _scene;
  Ref<SceneObject> _hero;
  Ref<Hero> _own;
};

TEST_F(OwnScopes, BuiltAtCreationInjectedFromTheSceneThenStartedAndTickedWithTheScenes) {
  // A fresh hero: its services are made and initialised before the scene's injection reaches it.
  Journal& made = _other;
  const Ref<SceneObject> other = Make("{}");
  other->Add<Hero>(_otherShared);
  _scene.InjectTree(*other);
  EXPECT_EQ(made, (Journal{"hero Initialize", "hero injected"}));

  RunFrames(1);
  EXPECT_EQ(made, (Journal{"hero Initialize", "hero injected", "hero Start", "hero PostStart", "hero FixedTick",
                           "hero Tick", "hero LateTick", "hero PostLateTick"}));
  // The scene's post-late tick comes after the late tick of a scope built later than its own.
  const auto at = [&](std::string_view line) { return std::find(_journal.begin(), _journal.end(), line); };
  EXPECT_LT(at("hero LateTick"), at("scene PostLateTick"));
  EXPECT_LT(at("scene LateTick"), at("hero PostLateTick"));
  EXPECT_EQ(Of("scene"), (Journal{"FixedTick", "Tick", "LateTick", "PostLateTick"}));
}

TEST_F(OwnScopes, TheHerosScopeIsNoChildOfTheScenes) {
  EXPECT_EQ(_own->Scene.Get(), &_scene);
  EXPECT_TRUE(_scene.Find<SceneOnly>());
  EXPECT_FALSE(_own->Container().Find<SceneOnly>());
  EXPECT_FALSE(_scene.Find<Hero>());
  // It holds the hero itself and the world's bus.
  EXPECT_EQ(_own->Container().Find<Hero>().Get(), _own.Get());
  EXPECT_EQ(_own->Container().Find<MessageBus>().Get(), &Bus());
}

TEST_F(OwnScopes, SwitchingTheHeroOffOrDestroyingItDisposesItsScopeOnce) {
  RunFrames(1);
  _hero->SetActive(false);
  EXPECT_EQ(Of("hero").back(), "Dispose");
  _journal.clear();
  RunFrames(2);
  _hero->SetActive(true);
  RunFrames(1);
  _hero->Destroy();
  RunFrames(1);
  EXPECT_TRUE(Of("hero").empty());
  EXPECT_FALSE(Of("scene").empty());

  // One never started is disposed when destroyed.
  const Ref<SceneObject> other = Make(R"({"active": false})");
  other->Add<Hero>(_otherShared);
  other->Destroy();
  RunFrames(1);
  EXPECT_EQ(_other, (Journal{"hero Initialize", "hero Dispose"}));
}

}  // namespace
}  // namespace engine
