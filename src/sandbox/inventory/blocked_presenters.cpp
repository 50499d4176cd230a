/*
 * Lets a locked cell place one preview in the sandbox and hangs an unlock button under it on the
 * HUD. The base class's drag handling calls Create, which sets _createOne, makes the item and
 * passes it to Follow; from then on Check refuses a second one. A task moves the button until the
 * preview is destroyed, then clears _createOne and removes the button. A click on the button runs
 * Action, which stores what is to be unlocked and changes scene.
 */
#include "sandbox/inventory/blocked_presenters.h"

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/input/input.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "frame/data/level_data.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/scene_loader.h"
#include "frame/settings/game_setting.h"
#include "sandbox/inventory/widgets.h"
#include "sandbox/scene/hud_controllers.h"
#include "world/drag/abstract_draggable.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {

namespace {

// Screen pixels between a preview and its unlock button.
constexpr float kButtonBelow = 100;
// The bunker shows its own tutorial while this is 0.
constexpr std::string_view kBunkerTutorialKey = "BUNKER_TUTORIAL_KEY";

}  // namespace

BlockedPresenterBase::BlockedPresenterBase(DragNDropWidget& widget, const frame::ObjectData& data,
                                           const Template& unlockButton, IGroupPresenter& group)
    : BaseSandboxDragNDropPresenter(widget, data, group), _unlockButtonPrefab(unlockButton) {}

void BlockedPresenterBase::Inject(Scope& scope) {
  BaseSandboxDragNDropPresenter::Inject(scope);
  _camera = &scope.Get<engine::Camera>();
  _sceneLoaderService = &scope.Get<frame::ISceneLoaderService>();
  _unlockHolderView = &scope.Get<UnlockHolderView>();
}

void BlockedPresenterBase::Enable() {
  // The base returns early on a second call too, but the lines below would still run and put
  // LockedTint back over a picture that DimIcon had faded.
  if (IsEnabled()) return;
  BaseSandboxDragNDropPresenter::Enable();
  // The item's own picture, dimmed to a silhouette, under its lock.
  const Ref<DragNDropWidget> widget = Widget();
  widget->ImageIco()->SetTint(widget->LockedTint);
  if (widget->LockIco) {
    widget->LockIco->SetGlyph(Data().BlockedIco.empty() ? widget->LockGlyph : Data().BlockedIco);
    widget->LockIco->Self().SetActive(true);
  }
}

void BlockedPresenterBase::Dispose() { _disposable.Cancel(); }

void BlockedPresenterBase::Follow(Ref<SceneObject> preview, Ref<SceneObject> anchor) {
  _button = _unlockButtonPrefab.Instantiate({.Parent = &_unlockHolderView->Self()});
  _button->SetName("UnlockButton");
  if (const Ref<engine::Button> button = _button->Get<engine::Button>()) {
    button->Clicked().Subscribe(*_button, [this] { OnClickBlocked(); });
  }
  MoveUiUnder(*anchor);
  _disposable = Run(FollowEachFrame(preview, anchor));
}

Task<> BlockedPresenterBase::FollowEachFrame(Ref<SceneObject> preview, Ref<SceneObject> anchor) {
  // Late, after the camera has moved this frame.
  while (preview && anchor) {
    MoveUiUnder(*anchor);
    co_await NextLateStep();
    co_await NextFrame();
  }
  // Cleared before Check, which reads it and would otherwise go on refusing. A character cell can
  // still stay grey here when the sandbox is at its limit.
  _createOne = false;
  Check();
  if (_button) _button->Destroy();
  _button = nullptr;
}

void BlockedPresenterBase::MoveUiUnder(const SceneObject& anchor) {
  if (!_button || !_camera) return;
  _camera->SetViewportSize(SystemOf<Input>().ScreenSize());
  const std::optional<Vec2> screen = _camera->WorldToScreen(anchor.Position());
  if (!screen) return;
  const Ref<RectBox> box = _button->Get<RectBox>();
  const SceneObject& holder = _unlockHolderView->Self();
  const Rect placed = PlacedRect(holder);
  const Vec2 anchorPoint = placed.Min + placed.Size() * box->AnchorMin();
  // Turns a screen point into an offset from the button's anchor, in the holder's own units. With
  // the preview at (900, 700), the anchor point at (800, 600) and a scale of 2, the offset is
  // (100, 0) / 2 = (50, 0). The lower bound keeps a holder scaled to zero from dividing by zero.
  box->SetOffset((*screen - Vec2(0, kButtonBelow) - anchorPoint) / std::max(PlacedScale(holder), 1e-4f));
  box->Replace();
}

bool BlockedWeaponPresenter::Check() {
  // True means refuse: with its widget gone the cell makes nothing.
  if (!Widget()) return true;
  DimIcon(_createOne);
  return _createOne;
}

Ref<world::IDraggable> BlockedWeaponPresenter::Create(Vec3 spawnPoint) {
  _createOne = true;
  const Ref<cast::Weapon> weapon = _mainFactory->Create<cast::Weapon>(Data().FactoryId, spawnPoint, Quat{});
  if (!weapon) {
    _createOne = false;
    return {};
  }
  Follow(&weapon->Self(), &weapon->Self());
  const Ref<world::AbstractDraggable> drag = weapon->Drag();
  if (drag) {
    // Works once: the first release blocks further dragging, then ends the subscription it came
    // through.
    drag->OnRelease().Subscribe(_release, [this, drag] {
      if (drag) drag->BlockDrag();
      _release.EndActivities();
    });
  }
  Check();
  return drag;
}

void BlockedWeaponPresenter::Action() {
  // Both values are stored before the scene loads, so they are there when it starts.
  Prefs().SetInt(kBunkerTutorialKey, 0);
  // The event names what the bunker unlocks.
  Prefs().SetString(frame::PlayerPrefsConsts::CURRENT_EVENT_NAME, Data().UnlockKey);
  _sceneLoaderService->LoadScene(std::string(kBunkerScene));
}

void BlockedCharacterPresenter::Inject(Scope& scope) {
  BlockedPresenterBase::Inject(scope);
  _settingsManager = &scope.Get<frame::ISettingsManager>();
  // May be absent; Action then loads the challenges without choosing a level.
  _levelSelector = scope.Find<frame::LevelSelector>();
}

bool BlockedCharacterPresenter::Check() {
  if (!Widget()) return true;
  const int most = frame::MostCharacters(*_settingsManager);
  return ShowRefusal(_repository->Characters().Count().Value() >= most || _createOne);
}

Ref<world::IDraggable> BlockedCharacterPresenter::Create(Vec3 spawnPoint) {
  _createOne = true;
  const Ref<cast::Character> character = _mainFactory->Create<cast::Character>(Data().FactoryId, spawnPoint, Quat{});
  if (!character) {
    _createOne = false;
    return {};
  }
  SceneObject& root = character->Self();
  // Turned before the held part is measured, since turning the figure moves its parts.
  CharacterDragNDropPresenter::RandomizeRotation(root);
  const Ref<world::IDraggable> part = root.GetInChildren<world::ICollideDraggable>().As<world::IDraggable>();
  const Ref<SceneObject> held = part ? part->DraggedObject() : Ref<SceneObject>(&root);
  // Its first body part under the finger; unlike an unlocked character's, its depth is left as it is.
  root.SetPosition(root.Position() + (spawnPoint - held->Position()));
  // The button follows the body, but the loss of either root or body ends the preview's hold on
  // the cell.
  Follow(&root, &character->Body());
  character->OnRelease().Subscribe(_release, [this, character] {
    if (character) character->BlockDrag();
    _release.EndActivities();
  });
  Check();
  return part;
}

void BlockedCharacterPresenter::Action() {
  if (_levelSelector) _levelSelector->SetLevel(Data().UnlockKey);
  _sceneLoaderService->LoadChallenges();
}

}  // namespace sandbox
