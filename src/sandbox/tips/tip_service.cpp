/*
 * Picks the hint on screen from three sources: drag events on the bus, additions to the
 * repository, and a timed search for a missile in Tick. They all fill the single _tipData through
 * NewTip and then call Attach. Double-tap hints work in two stages: when a menu opens, the hint
 * moves to a button in it, and when that button's action turns active a preference key retires the
 * hint. The narrower lifetimes are ended before they are subscribed again, so each holds only its
 * latest watch.
 */
#include "sandbox/tips/tip_service.h"

#include <stdexcept>

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/platform/preferences.h"
#include "engine/reactive/message_bus.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "frame/settings/graphic_settings.h"
#include "sandbox/inventory/widgets.h"
#include "sandbox/selection/select_controller.h"
#include "sandbox/selection/selection_service.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/objects/abstract_object.h"
#include "world/repository/sandbox_repository.h"
#include "world/selection/selectable.h"
#include "world/selection/tip_action.h"

namespace sandbox {

using world::DragItemType;
using world::DragType;
using world::TipEvent;

namespace {

constexpr const char* kShootText = "点击以射击";
constexpr const char* kRotateText = "Slide to rotate";
constexpr const char* kAimText = "拖动以射击";
constexpr const char* kDoubleTapText = "双击";
constexpr const char* kActivateText = "激活使用";
constexpr const char* kExplodeText = "单击以爆炸";
constexpr std::string_view kMissileId = "missile";

// A key that was never written reads as 0, so its hint is still due.
bool Done(std::string_view key) { return Prefs().GetInt(key, 0) == 1; }
void Retire(std::string_view key) { Prefs().SetInt(key, 1); }

// By class name, so the hint wakes once the wall exists without the sandbox knowing its class.
bool IsBrickWall(const Ref<SceneObject>& object) {
  if (!object) return false;
  for (const auto& component : object->Components()) {
    if (component->ClassName() == "BrickWall") return true;
  }
  return false;
}

Ref<cast::Gubba> GroundUnitOf(const Ref<world::AbstractObject>& object) { return object.As<cast::Gubba>(); }

// A parasite rides a host and is never hinted as idle; by name, until it has a class of its own.
bool IsParasite(const cast::Gubba& unit) { return unit.ClassName() == "ZorbinParasite"; }

}  // namespace

void TipService::Inject(Scope& scope) { _camera = &scope.Get<engine::Camera>(); }

void TipService::Start() {
  Bus().Subscribe<TipEvent>(_disposable, [this](const TipEvent& event) { ShowDragTip(event); });
  _tipData = TipData();
  _uiSettingsService.OnCloseUi().Subscribe(_disposable, [this](bool) { Detach(); });
  _sandboxRepository.Characters().Added().Subscribe(_disposable, [this](Ref<cast::Character> character) {
    if (!character) return;
    if (character->CharacterType == cast::CharacterType::Monster) {
      ObserveMonsterAdd(character);
    } else {
      // The newcomer may be the opponent a monster already in the scene was waiting for, so the
      // searches run over the whole repository and not over the newcomer.
      ObserveCharacterAdd();
    }
  });
  _sandboxRepository.AbstractObjects().Added().Subscribe(_disposable, [this](Ref<world::AbstractObject> object) {
    if (GroundUnitOf(object)) ObserveGubbaAdd(object);
  });
}

void TipService::Tick() {
  // Ticked before DoubleClickTip, which does nothing while a hint is still attached.
  if (_tipData.IsAttached()) _tipData.Tick();
  DoubleClickTip();
}

void TipService::Dispose() {
  // The watches end before the hint is detached, so none of them can put up another one
  // afterwards.
  _disposable.EndActivities();
  _isActiveDisposable.EndActivities();
  _selectServiceDisposable.EndActivities();
  _charDied.EndActivities();
  _viewChange.EndActivities();
  Detach();
}

TipData& TipService::NewTip(const char* text) {
  // Has to come before the reset, because the old data is what knows how to leave the controller.
  // The caller adds its movers to the returned data and then calls Attach.
  Detach();
  _tipData = TipData();
  return _tipData.SetText(text);
}

void TipService::ShowDragTip(const TipEvent& event) {
  // The event is dropped whole here, so it neither shows a hint nor retires one.
  if (_uiSettingsService.CloseUi()) return;
  switch (event.ItemType) {
    case DragItemType::Aiming:
      return ShowAimingTip(event);
    case DragItemType::Item:
      return ShowRotateTip(event);
    case DragItemType::Weapon:
      return ShowShootTip(event);
    default:
      throw std::invalid_argument("a drag tells of no such hint");
  }
}

void TipService::ShowSecondDragTip(const TipEvent& event, std::string_view key, const char* text,
                                   std::function<void(Ref<SceneObject>)> addMoves) {
  // A drag of another kind takes down whatever hint is up, a double-tap one included, since those
  // set _lastType to DoubleClick.
  if (_lastType != event.ItemType) Detach();
  if (!event.FirstDrag && event.Type == DragType::Begin && !_tipData.IsAttached()) {
    NewTip(text);
    addMoves(event.Draggable ? event.Draggable : event.TipFirstTransform);
    Attach();
  }
  if (event.Type == DragType::End) Detach();
  // Tested last, so an event from pointer 1 takes down even a hint put up just above. The key is
  // stored whether or not a hint was showing.
  if (event.PointerId == 1) {
    Detach();
    Retire(key);
  }
  _lastType = event.ItemType;
}

void TipService::ShowShootTip(const TipEvent& event) {
  // Once the key is stored, the event stops here and leaves both the current hint and _lastType
  // alone.
  if (Done(kShootTouchTutorialKey)) return;
  ShowSecondDragTip(event, kShootTouchTutorialKey, kShootText, [this](Ref<SceneObject> dragged) {
    _tipData.AddMove(
        std::make_unique<TransformFollowTipMove>(dragged, MoveDataType::RightHand, _camera, Vec3(1.5f, 0, 0)));
    _tipData.AddMove(std::make_unique<TransformFollowTipMove>(dragged, MoveDataType::LeftHand, _camera));
  });
}

void TipService::ShowRotateTip(const TipEvent& event) {
  if (Done(kRotateTutorialKey) || !IsBrickWall(event.TipFirstTransform)) return;
  ShowSecondDragTip(event, kRotateTutorialKey, kRotateText, [this](Ref<SceneObject> dragged) {
    _tipData.AddMove(
        std::make_unique<TransformFollowTipMove>(dragged, MoveDataType::LeftHand, _camera, Vec3(1.5f, 0, 0)));
    // Between 5 and 6 radians the hand swings below and to the right of the object, from about
    // (113, -384) to (384, -112) pixels off its centre. At 0.8 radians a second one sweep takes
    // 1.25 seconds.
    _tipData.AddMove(std::make_unique<TransformFollowRotateTipMove>(dragged, MoveDataType::RightHand, _camera, 5.0f,
                                                                    6.0f, 400.0f, 0.8f));
  });
}

void TipService::ShowAimingTip(const TipEvent& event) {
  if (Done(kAimingTutorialKey)) return;
  if (_lastType != event.ItemType) Detach();
  if (event.Type == DragType::Begin && !_tipData.IsAttached() && event.TipFirstTransform) {
    // The first transform is the prop's model root; the hand slides up from the prop along the holder's head.
    const Ref<SceneObject> prop =
        event.TipFirstTransform->Parent() ? event.TipFirstTransform->Parent() : event.TipFirstTransform;
    NewTip(kAimText).AddMove(std::make_unique<AnimatedOffsetTransformToTransformTipMove>(
        prop, MoveDataType::RightHand, _camera, Vec3(0, 3, 0), event.TipSecondTransform));
    Attach();
  }
  // Unlike the shoot and rotate hints, this one is retired by the end of the first such drag, even
  // if Begin had no transform to point at and showed nothing.
  if (event.Type == DragType::End) {
    Detach();
    Retire(kAimingTutorialKey);
    Retire(kPutInHandTutorialKey);
  }
  _lastType = event.ItemType;
}

void TipService::ObserveMonsterAdd(Ref<cast::Character> character) {
  // Runs before the monster test, so if both find a target the monster's hint replaces the ground
  // unit's. ObserveCharacterAdd searches the other way round, and there the ground unit's hint
  // stays.
  TryFindGubbaForTip();
  if (!Done(kMonsterTipKey)) TryShowMonsterTip(character);
}

void TipService::ObserveCharacterAdd() {
  TryFindMonsterForTip();
  TryFindGubbaForTip();
}

void TipService::TryFindMonsterForTip() {
  std::vector<Ref<cast::Character>> monsters;
  for (const Ref<cast::Character>& character : _sandboxRepository.Characters()) {
    if (character && character->CharacterType == cast::CharacterType::Monster) monsters.push_back(character);
  }
  for (const Ref<cast::Character>& monster : monsters) {
    if (TryShowMonsterTip(monster)) return;
  }
}

void TipService::TryFindGubbaForTip() {
  const std::vector<Ref<world::AbstractObject>> objects = _sandboxRepository.AbstractObjects().Items();
  for (const Ref<world::AbstractObject>& object : objects) {
    if (GroundUnitOf(object) && TryFindTargetGubbar(object)) return;
  }
}

bool TipService::TryShowMonsterTip(Ref<cast::Character> character) {
  if (Done(kMonsterTipKey) || !character) return false;
  int opponents = 0;
  for (const Ref<cast::Character>& other : _sandboxRepository.Characters()) {
    // Fellow monsters do not count, nor does anyone while this monster itself is TempDead. With
    // two characters of another type, one of them TempDead, the count is 1; only zero matters
    // below.
    if (other && other->CharacterType != character->CharacterType && !other->TempDead && !character->TempDead) {
      ++opponents;
    }
  }
  for (const Ref<world::AbstractObject>& object : _sandboxRepository.AbstractObjects()) {
    const Ref<cast::Gubba> unit = GroundUnitOf(object);
    if (unit && !unit->Head().Health().IsDead() && unit->IsEnabled) ++opponents;
  }
  if (opponents == 0) return false;

  _trackedEntityNameKey = character->NameKey();
  _selectServiceDisposable.EndActivities();
  // OnOpen does not say whose menu opened, so the handler looks for the action by class name among
  // the buttons; a menu without it leaves the hint as it is. The watch outlives the first opening,
  // so a reopened menu is pointed at again.
  _selectionService.OnOpen().Subscribe(_selectServiceDisposable, [this] { MonsterDoubleClick("MonsterAction"); });
  _charDied.EndActivities();
  // OnDied may be null, and then the monster's death is not watched.
  if (const auto* died = character->Health().OnDied()) died->Subscribe(_charDied, [this] { Detach(); });
  NewTip(kDoubleTapText)
      .AddMove(std::make_unique<TransformFollowTipMove>(character->Transform(), MoveDataType::DoubleHand, _camera));
  Attach();
  _lastType = DragItemType::DoubleClick;
  return true;
}

bool TipService::TryFindTargetGubbar(Ref<world::AbstractObject> object) {
  const Ref<cast::Gubba> unit = GroundUnitOf(object);
  // The unit must still be switched off, and at least one character of any type must be in the
  // scene.
  if (Done(kMonsterTipKey) || _sandboxRepository.Characters().Size() == 0 || !unit || unit->IsEnabled ||
      IsParasite(*unit)) {
    return false;
  }
  _trackedEntityNameKey = object->NameKey();
  _selectServiceDisposable.EndActivities();
  _selectionService.OnOpen().Subscribe(_selectServiceDisposable, [this] { MonsterDoubleClick("GubbaAction"); });
  NewTip(kDoubleTapText)
      .AddMove(std::make_unique<TransformFollowTipMove>(&object->Self(), MoveDataType::DoubleHand, _camera));
  Attach();
  _lastType = DragItemType::DoubleClick;
  return true;
}

void TipService::Point(world::SelectableAction& action) {
  _lastAction = &action;
  // Drops the watch on the previous button, so its hiding cannot end the new hint.
  _viewChange.EndActivities();
  action.OnViewChange.Subscribe(_viewChange, [this] { OnShowWidget(); });
}

void TipService::MonsterDoubleClick(const std::string& actionClass) {
  for (const auto& presenter : _selectController.ButtonPresenters()) {
    const Ref<world::SelectableAction> action = presenter->Action();
    if (!action || action->ToString() != actionClass || !presenter->Widget()) continue;
    const Ref<SceneObject> button = &presenter->Widget()->Self();
    // Both pointers hang from the button's pivot: with the pivot at (500, 300) the text sits at
    // (500, 100) and the hand at (500, 250).
    NewTip(kActivateText)
        .AddMove(std::make_unique<StaticTipMove>(button, MoveDataType::Text, Vec3(0, -200, 0)))
        .AddMove(std::make_unique<StaticTipMove>(button, MoveDataType::DoubleHand, Vec3(0, -50, 0)));
    Attach();
    Point(*action);
    _isActiveDisposable.EndActivities();
    // Heard at once when the AI is already on.
    action->IsActive().Subscribe(_isActiveDisposable, [this](bool active) {
      if (!active) return;
      // One key covers monsters and ground units: TryShowMonsterTip and TryFindTargetGubbar both
      // test it, so activating either kind retires the hint for both.
      Retire(kMonsterTipKey);
      Detach();
      _isActiveDisposable.EndActivities();
      _selectServiceDisposable.EndActivities();
      _viewChange.EndActivities();
      _trackedEntityNameKey.clear();
      TryFindMonsterForTip();
    });
  }
}

void TipService::OnShowWidget() {
  // Only the button watch ends. The menu watch stays, so the next opening can bring the button
  // hint back.
  _viewChange.EndActivities();
  Detach();
}

void TipService::DoubleClickTip() {
  if (_uiSettingsService.CloseUi() || Done(kDoubleClickTutorialKey) || _tipData.IsAttached()) return;
  // The guards above come first, so the time stands still while a hint is up. With ticks of 0.5
  // seconds the fourth one looks for a missile, and the count restarts even if none is found.
  _doubleClickCooldown += Time().Delta();
  if (_doubleClickCooldown < kDoubleClickCooldown) return;
  _doubleClickCooldown = 0;
  Ref<cast::Weapon> missile;
  for (const Ref<cast::Weapon>& weapon : _sandboxRepository.Weapons()) {
    if (weapon && weapon->NameKey() == kMissileId) {
      missile = weapon;
      break;
    }
  }
  if (!missile) return;
  NewTip(kDoubleTapText)
      .AddMove(std::make_unique<TransformFollowTipMove>(missile->Transform(), MoveDataType::DoubleHand, _camera));
  Attach();
  _lastType = DragItemType::DoubleClick;
  // This lifetime is shared with the monster and ground unit hints, so taking it over ends their
  // menu watch.
  _selectServiceDisposable.EndActivities();
  _selectionService.OnOpen().Subscribe(_selectServiceDisposable, [this] { CompleteDoubleClickTip(); });
}

void TipService::CompleteDoubleClickTip() {
  for (const auto& presenter : _selectController.ButtonPresenters()) {
    const Ref<world::SelectableAction> action = presenter->Action();
    const Ref<world::ITipAction> tip = action ? action.As<world::ITipAction>() : nullptr;
    // The button is chosen by what the action says of itself through IsTip, not by class name as
    // in MonsterDoubleClick.
    if (!tip || !tip->IsTip() || !presenter->Widget()) continue;
    const Ref<SceneObject> button = &presenter->Widget()->Self();
    NewTip(kExplodeText).AddMove(std::make_unique<StaticTipMove>(button, MoveDataType::DoubleHand, Vec3(0, -50, 0)));
    Attach();
    Point(*action);
    // Subscribed after Attach and Point, because an action that is already active answers at once
    // and the handler must find the hint and the button watch in place to remove them.
    _isActiveDisposable.EndActivities();
    action->IsActive().Subscribe(_isActiveDisposable, [this](bool active) {
      if (!active) return;
      Detach();
      _isActiveDisposable.EndActivities();
      _selectServiceDisposable.EndActivities();
      _viewChange.EndActivities();
      // Opening the menu is not enough to retire the hint. If the menu closes with the action
      // unused, the key stays unset and DoubleClickTip can point at a missile again after its
      // cooldown.
      Retire(kDoubleClickTutorialKey);
    });
  }
}

}  // namespace sandbox
