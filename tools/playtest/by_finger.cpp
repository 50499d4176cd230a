#include "by_finger.h"

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "combat/weapon.h"
#include "engine/container/scope_root.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/scenery.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/scroll_view.h"
#include "player.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/inventory/widgets.h"
#include "sandbox/selection/select_controller.h"
#include "sandbox/selection/selection_service.h"
#include "script.h"
#include "world/objects/abstract_object.h"
#include "world/repository/sandbox_repository.h"
#include "world/selection/selectable.h"

namespace playtest {
namespace {

using engine::Ref;
using engine::Vec2;
using world::IRepositoryEntity;

// A finger of its own, apart from the script's and from `tap`'s.
constexpr int kPlacingFinger = 8;
// A first move to the right that a cell reads as a drag out, well past its threshold.
constexpr float kSwipeOut = 40;
constexpr double kSwipeSeconds = 0.1;
constexpr double kCarrySeconds = 0.4;
constexpr double kHoldSeconds = 0.3;
constexpr double kDoubleTapGap = 0.1;
constexpr double kUnpairedSeconds = 0.5;
constexpr int kMostScrolls = 8;
constexpr double kSettleSeconds = 0.4;

engine::Scope& SandboxScope() {
  const Ref<engine::Scope> scope = SceneScope();
  if (!scope || !scope->Find<sandbox::InventoryController>())
    throw Failure{"a scene with the sandbox's inventory", "none"};
  return *scope;
}

Vec2 CentreOf(const engine::SceneObject& object) { return engine::PlacedRect(object).Centre(); }

void Tap(Player& player, Vec2 at) {
  const int finger = player.SpareFinger();
  player.Down(finger, at);
  player.RunFrames(1);
  player.Up(finger);
  player.RunFrames(1);
}

// Everything the sandbox holds now, to tell what a drag added.
std::set<const IRepositoryEntity*> Holdings(const world::ISandboxRepository& repository) {
  std::set<const IRepositoryEntity*> held;
  const auto add = [&](const auto& entities) {
    for (const auto& entity : entities)
      if (entity) held.insert(entity.Get());
  };
  add(repository.Characters());
  add(repository.AbstractObjects());
  add(repository.Weapons());
  return held;
}

Ref<IRepositoryEntity> Added(const world::ISandboxRepository& repository, const std::string& id,
                             const std::set<const IRepositoryEntity*>& before) {
  Ref<IRepositoryEntity> found;
  const auto look = [&](const auto& entities) {
    for (const auto& entity : entities)
      if (entity && entity->NameKey() == id && !before.contains(entity.Get())) found = entity.Get();
  };
  look(repository.Characters());
  look(repository.AbstractObjects());
  look(repository.Weapons());
  return found;
}

// Drags the page up or down by a finger on it until the cell lies inside it.
void ScrollToCell(Player& player, Ref<engine::ScrollView> page, Ref<engine::SceneObject> cell) {
  for (int attempt = 0; attempt < kMostScrolls && page && cell; ++attempt) {
    const engine::Rect view = engine::PlacedRect(page->Self());
    const engine::Rect box = engine::PlacedRect(*cell);
    float shift = 0;
    if (box.Min.y < view.Min.y) shift = std::min(view.Min.y - box.Min.y, view.Size().y * 0.4f);
    if (box.Max.y > view.Max.y) shift = -std::min(box.Max.y - view.Max.y, view.Size().y * 0.4f);
    if (shift == 0) return;
    const Vec2 from = view.Centre();
    player.Down(kPlacingFinger, from);
    player.RunFrames(1);
    player.Move(kPlacingFinger, from + Vec2(0, shift + (shift > 0 ? 20 : -20)), 0.2);
    player.Move(kPlacingFinger, from + Vec2(0, shift), 0.1);
    player.Run(0.1);
    player.Up(kPlacingFinger);
    player.Run(0.5);
  }
}

}  // namespace

Vec2 ScreenPoint(Player& player, engine::Vec3 at) {
  engine::Camera* camera = engine::SystemOf<engine::Scenery>().MainCamera();
  if (!camera) throw Failure{fmt::format("a camera to find world:{},{} with", at.x, at.y), "none"};
  engine::Window& window = player.App().Window();
  camera->SetViewportSize({static_cast<float>(window.Width()), static_cast<float>(window.Height())});
  const std::optional<Vec2> screen = camera->WorldToScreen(at);
  if (!screen) throw Failure{fmt::format("world:{},{},{} before the camera", at.x, at.y, at.z), "it is behind it"};
  return *screen;
}

Ref<IRepositoryEntity> PlaceByFinger(Player& player, const std::string& id, Vec2 at, bool unlessGone) {
  engine::Scope& scope = SandboxScope();
  const Ref<sandbox::InventoryController> inventory = scope.Find<sandbox::InventoryController>();
  const auto item = inventory->AlItems().find(id);
  if (item == inventory->AlItems().end() || !item->second)
    throw Failure{fmt::format("an inventory cell for \"{}\"", id), "no cell has that id"};
  // Held by handles, and looked at after every wait: the scene may end while the finger is on its way.
  const Ref<sandbox::IDragNDropPresenter> cell = item->second;
  if (!cell->IsEnabled()) throw Failure{fmt::format("the cell of \"{}\" shown", id), "it is hidden"};
  const Ref<sandbox::SandboxInventoryPanelPresenter> panel = &cell->ParentGroup().PanelPresenter();
  const Ref<world::ISandboxRepository> repository = scope.Find<world::ISandboxRepository>();
  const auto stillThere = [&] {
    if (!cell || !panel || !repository)
      throw Failure{fmt::format("the sandbox there to place {}", id), "its scene ended"};
  };
  // A scene just begun has not laid its HUD out under the fingers yet.
  player.Run(kSettleSeconds);
  stillThere();
  if (!panel->IsShow()) {
    Tap(player, CentreOf(panel->TabButton()->Self()));
    player.Run(0.2);
    stillThere();
  }
  const Ref<sandbox::DragNDropWidget> widget = cell.As<sandbox::BaseSandboxDragNDropPresenter>()->Widget();
  if (!widget) throw Failure{fmt::format("the cell of \"{}\"", id), "it has no widget"};
  ScrollToCell(player, panel->ItemsContent(), &widget->Self());
  stillThere();
  if (!widget) throw Failure{fmt::format("the cell of \"{}\"", id), "it went while its page scrolled"};
  const std::set<const IRepositoryEntity*> before = Holdings(*repository);
  const Vec2 from = CentreOf(widget->MainImage()->Self());
  // The thing joins as the swipe takes it out of its cell, so one that ends before the finger lets go (carried
  // through gunfire, dropped on a mine) is still seen to have come.
  bool came = false;
  const auto heard = [&](const auto& joined) { came = came || (joined && joined->NameKey() == id); };
  const engine::Subscription characters = repository->Characters().Added().Subscribe(heard);
  const engine::Subscription objects = repository->AbstractObjects().Added().Subscribe(heard);
  const engine::Subscription weapons = repository->Weapons().Added().Subscribe(heard);
  player.Down(kPlacingFinger, from);
  player.RunFrames(1);
  player.Move(kPlacingFinger, from + Vec2(kSwipeOut, 0), kSwipeSeconds);
  player.Move(kPlacingFinger, at, kCarrySeconds);
  player.Run(kHoldSeconds);
  player.Up(kPlacingFinger);
  player.RunFrames(1);
  stillThere();
  const Ref<IRepositoryEntity> made = Added(*repository, id, before);
  if (!made && !(came && unlessGone))
    throw Failure{fmt::format("a {} dragged out of its cell", id), "nothing joined the sandbox"};
  return made;
}

Json ActionsOf(IRepositoryEntity& entity) {
  const Ref<world::ISelectable> selectable = dynamic_cast<engine::Component&>(entity).Self().Get<world::ISelectable>();
  if (!selectable) return Json();
  // Only a look: a unit would take a pick for a request to sing.
  const std::optional<world::ActionList> actions = selectable->PeekActions();
  if (!actions) return Json();
  Json names = Json::array();
  for (const Ref<world::SelectableAction>& action : *actions)
    if (action && action->IsEnabled) names.push_back(action->ToString());
  return names;
}

namespace {

// The menu of one entity, looked up afresh at every use: a press or a tap may end the scene that holds it.
class EntityMenu {
 public:
  EntityMenu(engine::Scope& scope, Ref<world::ISelectable> selectable, std::string action)
      : _menu(scope.Find<sandbox::SelectController>()),
        _selection(scope.Find<sandbox::SelectionService>()),
        _selectable(std::move(selectable)),
        _action(std::move(action)) {}

  // The menu's button for the action while the entity's own menu is open; none while another's is, or none is.
  const sandbox::SelectButtonPresenter* Button() const {
    if (!Ours()) return nullptr;
    for (const auto& presenter : Menu().ButtonPresenters())
      if (presenter->IsActive() && presenter->Action() && presenter->Action()->ToString() == _action)
        return presenter.get();
    return nullptr;
  }

  // Presses the button by finger and fails, saying why, when the press did not reach it.
  void Press(Player& player, const sandbox::SelectButtonPresenter& button) const {
    const Ref<sandbox::ButtonWidget> widget = button.Widget();
    bool pressed = false;
    const engine::Subscription heard = widget->Button->Clicked().Subscribe([&] { pressed = true; });
    const Vec2 at = CentreOf(widget->Self());
    Tap(player, at);
    if (!pressed)
      throw Failure{fmt::format("the {} button pressed", _action),
                    fmt::format("a tap at screen:{:.0f},{:.0f} did not reach it: something lies over it", at.x, at.y)};
  }

  // What the finger found instead, for a failure.
  std::string Shown() const {
    const Ref<world::ISelectable> open = _selection ? _selection->Selected() : nullptr;
    if (!open) return "no menu opened";
    std::vector<std::string> names;
    for (const auto& presenter : Menu().ButtonPresenters())
      if (presenter->IsActive() && presenter->Action()) names.push_back(presenter->Action()->ToString());
    const std::string whose = Ours() ? "its menu" : "the menu of another thing";
    return fmt::format("{} opened, with [{}]", whose, fmt::join(names, ", "));
  }

 private:
  bool Ours() const {
    const Ref<world::ISelectable> open = _selection ? _selection->Selected() : nullptr;
    return open && _selectable && (open == _selectable || open->Transform() == _selectable->Transform());
  }
  const sandbox::SelectController& Menu() const {
    if (!_menu || !_selection) throw Failure{fmt::format("the sandbox there to press {}", _action), "its scene ended"};
    return *_menu;
  }

  Ref<sandbox::SelectController> _menu;
  Ref<sandbox::SelectionService> _selection;
  Ref<world::ISelectable> _selectable;
  std::string _action;
};

}  // namespace

void ActByFinger(Player& player, IRepositoryEntity& entity, const std::string& action) {
  engine::Scope& scope = SandboxScope();
  const Ref<world::ISelectable> selectable = dynamic_cast<engine::Component&>(entity).Self().Get<world::ISelectable>();
  if (!selectable || !selectable->Transform())
    throw Failure{fmt::format("a menu with {}", action), "the entity has no menu"};
  if (!engine::SystemOf<engine::Scenery>().MainCamera()) throw Failure{"a camera to find the entity with", "none"};
  const EntityMenu menu(scope, selectable, action);
  // Its menu may be open already, with the button shown: a finger presses it, as a double tap there could land on
  // another of its buttons.
  if (const sandbox::SelectButtonPresenter* found = menu.Button()) return menu.Press(player, *found);
  // Where a finger takes the entity: its own point, and for a person each body part in turn, since the menu goes
  // to a thing in the hand wherever a tap comes near it.
  std::vector<Ref<engine::SceneObject>> points{selectable->Transform()};
  if (auto* character = dynamic_cast<cast::Character*>(&entity)) {
    for (const Ref<cast::CharacterPart>& part : character->Parts())
      if (part) points.push_back(&part->Self());
  } else {
    // A slim thing swung in a hand may leave its own point between two taps: then each of its pieces in turn.
    for (const Ref<engine::Collider>& collider : selectable->Transform()->GetAllInChildren<engine::Collider>())
      if (collider && &collider->Self() != selectable->Transform().Get()) points.push_back(&collider->Self());
  }
  for (const Ref<engine::SceneObject>& point : points) {
    // A part that came off, such as a head that flew away, is passed over.
    if (!point) continue;
    // Each tap goes where the point is then, as a finger follows a walking body.
    const auto tapOn = [&] {
      if (!selectable || !selectable->Transform())
        throw Failure{fmt::format("the entity there to press {}", action), "it was destroyed on the way"};
      if (!point) return;
      engine::Camera* camera = engine::SystemOf<engine::Scenery>().MainCamera();
      const std::optional<Vec2> at = camera ? camera->WorldToScreen(point->Position()) : std::nullopt;
      if (!at) throw Failure{fmt::format("the entity in view to press {}", action), "it is behind the camera"};
      Tap(player, *at);
    };
    // A menu that is open already would close at the first double tap; one more opens this one.
    for (int attempt = 0; attempt < 2 && (attempt == 0 || !menu.Button()); ++attempt) {
      // Past the double-tap window, or the retry's first tap would pair with the last one and close the menu again.
      if (attempt > 0) player.Run(kUnpairedSeconds);
      tapOn();
      player.Run(kDoubleTapGap);
      tapOn();
      player.Run(0.1);
    }
    if (const sandbox::SelectButtonPresenter* found = menu.Button()) return menu.Press(player, *found);
    player.Run(kUnpairedSeconds);
  }
  throw Failure{fmt::format("a menu button for {}", action), menu.Shown()};
}

}  // namespace playtest
