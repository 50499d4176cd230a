#include "monkey.h"

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <cmath>
#include <deque>
#include <map>
#include <random>
#include <set>

#include "app/application.h"
#include "by_finger.h"
#include "catalogue.h"
#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/container/scope_root.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "frame/services/scene_loader.h"
#include "frame/windows/windows_controller.h"
#include "player.h"
#include "script.h"
#include "world/objects/abstract_object.h"
#include "world/repository/sandbox_repository.h"

namespace playtest {
namespace {

using engine::Ref;
using engine::Vec2;
using world::IRepositoryEntity;

// Fingers of the monkey's own, apart from a script's low ones and from those `place` and `tap` use.
constexpr int kFingers[] = {5, 6, 7};
// Where the monkey lives and must always find its way back to.
constexpr std::string_view kHome = "Sandbox";
// The longest a scene or a window may keep the monkey before it counts as one that cannot be left by touch.
constexpr double kMostAway = 180;
constexpr double kMostCovered = 180;
// Once away or covered this long, the monkey now and then presses a button whose name says it leads back, so that a
// scene of many buttons does not keep it by chance alone; a way back that does not work still fails the run.
constexpr double kHomesickAfter = 60;
constexpr std::string_view kWaysBack[] = {"HomeButton",  "SandboxTile", "Submit",     "Close",
                                          "CloseButton", "ShopClose",   "DailyClose", "Cancel"};
// The moves it remembers, to say what led up to a failure.
constexpr size_t kTrail = 12;
constexpr double kLongestLoad = 10;

class Monkey {
 public:
  Monkey(Player& player, double seconds)
      : _player(player),
        _dice(player.Options().Seed),
        _end(player.Frames() + static_cast<int64_t>(std::lround(seconds / app::Application::kFrameSeconds))),
        _awaySince(Seconds()),
        _coveredSince(Seconds()) {}

  void Play() {
    while (_player.Frames() < _end) {
      try {
        Move();
      } catch (const std::logic_error& slip) {
        // The tool's own slip, such as a dead handle it kept across frames: said with the moves that led to it.
        Fail("the monkey's move to finish", slip.what());
      }
      Check();
    }
  }

 private:
  double Chance() { return std::uniform_real_distribution<double>(0, 1)(_dice); }
  double Between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_dice); }
  int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(_dice); }
  template <class T>
  const T& Any(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }

  Vec2 Screen() const {
    const engine::Window& window = _player.App().Window();
    return {static_cast<float>(window.Width()), static_cast<float>(window.Height())};
  }
  Vec2 AnyPoint() {
    const Vec2 size = Screen();
    return {static_cast<float>(Between(2, size.x - 2)), static_cast<float>(Between(2, size.y - 2))};
  }
  // The open yard, right of the inventory and below the speed panel, where things are dropped and dragged.
  Vec2 YardPoint() {
    const Vec2 size = Screen();
    return {static_cast<float>(Between(0.3, 0.95) * size.x), static_cast<float>(Between(0.12, 0.78) * size.y)};
  }

  void Note(std::string move) {
    _trail.push_back(fmt::format("{:.1f} s: {}", static_cast<double>(_player.Frames()) / 30, std::move(move)));
    if (_trail.size() > kTrail) _trail.pop_front();
  }
  [[noreturn]] void Fail(std::string expected, std::string found) {
    throw Failure{std::move(expected), fmt::format("{}\n  after: {}", found, fmt::join(_trail, "\n         "))};
  }

  bool AtHome() const {
    engine::World& world = engine::World::Current();
    return !world.IsLoadPending() && world.SceneName() == kHome;
  }

  std::vector<Ref<IRepositoryEntity>> Entities() const {
    std::vector<Ref<IRepositoryEntity>> all;
    const Ref<engine::Scope> scope = SceneScope();
    const Ref<world::ISandboxRepository> repository = scope ? scope->Find<world::ISandboxRepository>() : nullptr;
    if (!repository) return all;
    const auto add = [&](const auto& entities) {
      for (const auto& entity : entities)
        if (entity) all.emplace_back(entity.Get());
    };
    add(repository->Characters());
    add(repository->AbstractObjects());
    add(repository->Weapons());
    return all;
  }

  std::optional<Vec2> OnScreen(IRepositoryEntity& entity) {
    try {
      const Vec2 at = ScreenPoint(_player, dynamic_cast<engine::Component&>(entity).Self().Position());
      const Vec2 size = Screen();
      if (at.x < 0 || at.y < 0 || at.x > size.x || at.y > size.y) return std::nullopt;
      return at;
    } catch (const Failure&) {
      return std::nullopt;
    }
  }

  size_t WindowCount() const {
    const Ref<engine::Scope> scope = SceneScope();
    const Ref<frame::IWindowsController> windows = scope ? scope->Find<frame::IWindowsController>() : nullptr;
    return windows ? windows->Windows().size() : 0;
  }

  void Move() {
    // A window in the yard is mostly pressed, but some, such as the hand's lesson, want a thing dragged out. Only
    // now and then: a drop the window refuses waits seconds for nothing, and a thing's menu cannot open under it.
    if (!AtHome() || (WindowCount() > 1 && Chance() < 0.9)) return MoveAway();
    if (WindowCount() > 1) return Chance() < 0.5 ? Place() : DragThing();
    const double roll = Chance();
    if (roll < 0.16) return Place();
    if (roll < 0.32) return Act();
    if (roll < 0.46) return DragThing();
    if (roll < 0.52) return Gesture();
    if (roll < 0.72) return TapUi();
    if (roll < 0.78) return DragUi();
    if (roll < 0.84) return TapYard();
    if (roll < 0.86) return Type();
    if (roll < 0.87) return LeaveScene();
    if (roll < 0.88) return Remove();
    Wait();
  }

  // Away from the yard, or under a window, only the screen itself is there to press.
  void MoveAway() {
    if (Homesick() && Chance() < 0.3) return TapWayBack();
    const double roll = Chance();
    if (roll < 0.6) return TapUi();
    if (roll < 0.75) return DragUi();
    if (roll < 0.85) return TapYard();
    if (roll < 0.9) return Press();
    Wait();
  }

  // The keys a phone or a keyboard has besides the screen: back, those of a text field, and the two thumbs'.
  void Press() {
    using engine::Key;
    constexpr Key kKeys[] = {Key::Back, Key::Escape, Key::Enter, Key::Backspace, Key::Left, Key::Tab, Key::W,
                             Key::A,    Key::S,      Key::D,     Key::Up,        Key::J,    Key::K,   Key::Space};
    const Key key = kKeys[Below(static_cast<int>(std::size(kKeys)))];
    Note(fmt::format("press key {}", engine::KeyName(key)));
    _player.App().Events().KeyPressed(key, true);
    _player.RunFrames(1);
    _player.App().Events().KeyPressed(key, false);
    _player.RunFrames(1);
  }

  void Place() {
    std::vector<std::string> ids;
    for (const Json& item : Catalogue())
      if (item.value("unlocked", false)) ids.push_back(item["id"].get<std::string>());
    if (ids.empty()) return Wait();
    const std::string& id = Any(ids);
    const Vec2 at = YardPoint();
    Note(fmt::format("place {} screen:{:.0f},{:.0f}", id, at.x, at.y));
    try {
      PlaceByFinger(_player, id, at);
    } catch (const Failure& missed) {
      // A drop on a button or under a window is refused, as it would be for a player.
      Note("  missed: " + missed.Found);
    }
  }

  void Act() {
    std::vector<std::pair<Ref<IRepositoryEntity>, std::string>> choices;
    for (const Ref<IRepositoryEntity>& entity : Entities()) {
      const Json actions = ActionsOf(*entity);
      if (!actions.is_array() || !OnScreen(*entity)) continue;
      for (const Json& action : actions) choices.emplace_back(entity, action.get<std::string>());
    }
    if (choices.empty()) return Place();
    const auto& [entity, action] = Any(choices);
    Note(fmt::format("act {} {}", entity->NameKey(), action));
    try {
      ActByFinger(_player, *entity, action);
    } catch (const Failure& missed) {
      Note("  missed: " + missed.Found);
    }
  }

  // A finger on a thing, carried about, while now and then another aims or turns it.
  void DragThing() {
    std::vector<std::pair<std::string, Vec2>> things;
    for (const Ref<IRepositoryEntity>& entity : Entities())
      if (const std::optional<Vec2> at = OnScreen(*entity)) things.emplace_back(entity->NameKey(), *at);
    if (things.empty()) return Place();
    const auto& [id, from] = Any(things);
    Note(fmt::format("drag {} from screen:{:.0f},{:.0f}", id, from.x, from.y));
    _player.Down(kFingers[0], from);
    const int legs = 1 + Below(3);
    for (int leg = 0; leg < legs; ++leg) {
      if (!_player.IsDown(kFingers[1]) && Chance() < 0.3) _player.Down(kFingers[1], YardPoint());
      std::map<int, Vec2> to = {{kFingers[0], YardPoint()}};
      if (_player.IsDown(kFingers[1])) to[kFingers[1]] = YardPoint();
      _player.MoveTogether(to, Between(0.05, 1.2));
      if (Chance() < 0.4) _player.Run(Between(0.1, 1.5));
    }
    if (_player.IsDown(kFingers[1])) _player.Up(kFingers[1]);
    _player.Up(kFingers[0]);
  }

  // Two or three fingers on the yard at once: pans, pinches and whatever they land on.
  void Gesture() {
    const int count = 2 + Below(2);
    Note(fmt::format("gesture with {} fingers", count));
    std::map<int, Vec2> to;
    for (int index = 0; index < count; ++index) {
      _player.Down(kFingers[index], AnyPoint());
      to[kFingers[index]] = AnyPoint();
    }
    _player.MoveTogether(to, Between(0.1, 1.0));
    for (int index = count - 1; index >= 0; --index) _player.Up(kFingers[index]);
  }

  // An element picked by name first, so that a page of fifty cells does not drown out the one save button. Under a
  // window, mostly one of the names its scene does not show bare, which are the window's own.
  std::optional<engine::UiElement> AnyElement() {
    const std::vector<engine::UiElement> elements = engine::SystemOf<engine::Ui>().VisibleElements();
    std::set<std::string>& bareNames = _bareNames[engine::World::Current().SceneName()];
    const bool bare = WindowCount() <= 1;
    if (bare) {
      for (const engine::UiElement& element : elements) bareNames.insert(element.Name);
    }
    const bool windowsOwn = !bare && Chance() < 0.8;
    std::map<std::string, std::vector<engine::UiElement>> byName;
    for (const engine::UiElement& element : elements)
      if (!windowsOwn || !bareNames.contains(element.Name)) byName[element.Name].push_back(element);
    if (byName.empty()) return std::nullopt;
    auto named = byName.begin();
    std::advance(named, Below(static_cast<int>(byName.size())));
    return Any(named->second);
  }

  void TapUi() {
    const std::optional<engine::UiElement> element = AnyElement();
    if (!element) return TapYard();
    const bool twice = Chance() < 0.1;
    Note(fmt::format("{} ui:{} at {:.0f},{:.0f}", twice ? "doubletap" : "tap", element->Name, element->X, element->Y));
    Tap({element->X, element->Y}, twice);
  }

  // Sliders, pages and handles are dragged rather than tapped.
  void DragUi() {
    const std::optional<engine::UiElement> element = AnyElement();
    if (!element) return Wait();
    const Vec2 from(element->X, element->Y);
    const Vec2 to = from + Vec2(static_cast<float>(Between(-300, 300)), static_cast<float>(Between(-300, 300)));
    Note(fmt::format("drag ui:{} by {:.0f},{:.0f}", element->Name, to.x - from.x, to.y - from.y));
    _player.Down(kFingers[0], from);
    _player.MoveTogether({{kFingers[0], to}}, Between(0.05, 0.8));
    _player.Up(kFingers[0]);
  }

  bool Homesick() const {
    const double now = Seconds();
    return (!AtHome() && now - _awaySince > kHomesickAfter) || (!_top.empty() && now - _coveredSince > kHomesickAfter);
  }

  void TapWayBack() {
    std::vector<engine::UiElement> ways;
    for (const engine::UiElement& element : engine::SystemOf<engine::Ui>().VisibleElements())
      if (std::ranges::find(kWaysBack, element.Name) != std::end(kWaysBack)) ways.push_back(element);
    if (ways.empty()) return TapUi();
    const engine::UiElement& way = Any(ways);
    Note(fmt::format("tap ui:{} at {:.0f},{:.0f}, on the way back", way.Name, way.X, way.Y));
    Tap({way.X, way.Y}, false);
  }

  void TapYard() {
    const Vec2 at = Chance() < 0.5 ? YardPoint() : AnyPoint();
    const bool twice = Chance() < 0.3;
    Note(fmt::format("{} screen:{:.0f},{:.0f}", twice ? "doubletap" : "tap", at.x, at.y));
    Tap(at, twice);
  }

  void Tap(Vec2 at, bool twice) {
    for (int time = 0; time < (twice ? 2 : 1); ++time) {
      _player.Down(kFingers[0], at);
      _player.Up(kFingers[0]);
      if (twice) _player.Run(0.1);
    }
  }

  void Type() {
    constexpr std::string_view kWords[] = {"yard", "Bob 2", "x", "   ", "ünïcødé", "a very long name for a save file"};
    const std::string_view word = kWords[Below(static_cast<int>(std::size(kWords)))];
    Note(fmt::format("type \"{}\"", word));
    _player.App().Events().TextTyped(std::string(word));
    _player.RunFrames(1);
  }

  // Through the scene loader, as a button would; the way back is left to the fingers.
  void LeaveScene() {
    const Ref<engine::Scope> scope = SceneScope();
    const Ref<frame::ISceneLoaderService> loader = scope ? scope->Find<frame::ISceneLoaderService>() : nullptr;
    if (!loader) return Wait();
    Note("to the menu");
    loader->LoadMain();
    engine::World& world = engine::World::Current();
    _player.Run(kLongestLoad, false, [&] { return !world.IsLoadPending(); });
  }

  // The set-up shortcut, for things that have no menu to delete them by.
  void Remove() {
    std::vector<Ref<IRepositoryEntity>> unmenued;
    for (const Ref<IRepositoryEntity>& entity : Entities())
      if (ActionsOf(*entity).is_null()) unmenued.push_back(entity);
    if (unmenued.empty()) return Wait();
    const Ref<IRepositoryEntity>& entity = Any(unmenued);
    Note(fmt::format("remove {}", entity->NameKey()));
    dynamic_cast<engine::Component&>(*entity).Self().Destroy();
    _player.RunFrames(1);
  }

  void Wait() {
    const double seconds = Between(0.1, 3);
    Note(fmt::format("wait {:.1f}", seconds));
    _player.Run(seconds);
  }

  double Seconds() const { return static_cast<double>(_player.Frames()) * app::Application::kFrameSeconds; }

  void Check() {
    if (const std::optional<std::string> error = _player.TakeUnexpectedError())
      Fail("no error that no allow covers", "the error: " + *error);
    for (const Ref<IRepositoryEntity>& entity : Entities()) {
      for (const Ref<engine::Rigidbody>& body :
           dynamic_cast<engine::Component&>(*entity).Self().GetAllInChildren<engine::Rigidbody>()) {
        const engine::Vec3 at = body->Self().Position(), speed = body->Velocity();
        if (!std::isfinite(at.x + at.y + at.z + speed.x + speed.y + speed.z))
          Fail(fmt::format("every body of {} finite", entity->NameKey()),
               fmt::format("{} at {},{},{}", body->Self().Name(), at.x, at.y, at.z));
      }
    }
    CheckLeavable();
  }

  // A scene away from the yard, or one window on top, that the fingers have not got past in all that time.
  void CheckLeavable() {
    const double now = Seconds();
    if (AtHome()) {
      _awaySince = now;
    } else if (now - _awaySince > kMostAway) {
      Fail(fmt::format("a way back to {} by touch", kHome),
           fmt::format("still in {} after {:.0f} s", engine::World::Current().SceneName(), now - _awaySince));
    }
    const Ref<engine::Scope> scope = SceneScope();
    const Ref<frame::IWindowsController> windows = scope ? scope->Find<frame::IWindowsController>() : nullptr;
    std::string top;
    if (windows && windows->Windows().size() > 1) top = windows->Windows().back()->Name();
    if (top != _top) {
      _top = top;
      _coveredSince = now;
    } else if (!top.empty() && now - _coveredSince > kMostCovered) {
      Fail("a window that closes by touch", fmt::format("{} still on top after {:.0f} s", top, now - _coveredSince));
    }
  }

  Player& _player;
  std::mt19937_64 _dice;
  int64_t _end;
  std::deque<std::string> _trail;
  // The names each scene shows with no window open.
  std::map<std::string, std::set<std::string>> _bareNames;
  double _awaySince;
  std::string _top;
  double _coveredSince;
};

}  // namespace

void PlayMonkey(Player& player, double seconds) {
  player.App();
  Monkey(player, seconds).Play();
}

}  // namespace playtest
