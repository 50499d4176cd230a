#pragma once

// Locked cells. A weapon or character the player has not unlocked still has a cell, greyed with a lock: dragging it
// out places one working sample, a preview, which stays where it is let go and can no longer be dragged. An unlock
// button floats 100 pixels below it and leaves for the mode that unlocks it: the bunker for a weapon, the slingshot
// challenges for a character. While the preview stands the cell refuses another; once it is gone the cell works again.

#include "engine/content/template.h"
#include "engine/tasks/task.h"
#include "frame/services/scene_loader.h"
#include "sandbox/inventory/drag_n_drop_presenter.h"

namespace frame {
class LevelSelector;
}  // namespace frame

namespace sandbox {

class UnlockHolderView;

// A locked cell's preview and its unlock button; the two kinds differ in what they make and where they lead.
class BlockedPresenterBase : public BaseSandboxDragNDropPresenter {
 public:
  // The scenes that unlock them; a locked cell is offered only once its scene exists.
  static constexpr std::string_view kBunkerScene = "Bunker";
  static constexpr std::string_view kChallengesScene = frame::ISceneLoaderService::kChallenges;

  BlockedPresenterBase(DragNDropWidget& widget, const frame::ObjectData& data, const Template& unlockButton,
                       IGroupPresenter& group);

  void Inject(Scope& scope) override;
  void Enable() override;
  void Dispose() override;

  // The unlock button's click.
  void OnClickBlocked() { Action(); }
  virtual void Action() = 0;
  bool HasPreview() const { return _createOne; }
  Ref<SceneObject> UnlockButton() const { return _button; }

 protected:
  // Makes the button and follows `preview` with it until the preview is destroyed.
  void Follow(Ref<SceneObject> preview, Ref<SceneObject> anchor);

  Ref<frame::ISceneLoaderService> _sceneLoaderService;
  bool _createOne = false;

 private:
  Task<> FollowEachFrame(Ref<SceneObject> preview, Ref<SceneObject> anchor);
  void MoveUiUnder(const SceneObject& anchor);

  Template _unlockButtonPrefab;
  Ref<engine::Camera> _camera;
  Ref<UnlockHolderView> _unlockHolderView;
  Ref<SceneObject> _button;
  ActivityHandle _disposable;
};

class BlockedWeaponPresenter final : public BlockedPresenterBase {
 public:
  using BlockedPresenterBase::BlockedPresenterBase;
  // Never limited by the number of characters.
  bool Check() override;
  void Action() override;

 protected:
  Ref<world::IDraggable> Create(Vec3 spawnPoint) override;
  world::EntityKind Kind() const override { return world::EntityKind::Weapon; }

 private:
  Lifetime _release;
};

class BlockedCharacterPresenter final : public BlockedPresenterBase {
 public:
  using BlockedPresenterBase::BlockedPresenterBase;
  void Inject(Scope& scope) override;
  // Also refuses while the sandbox holds the most characters it allows.
  bool Check() override;
  void Action() override;

 protected:
  Ref<world::IDraggable> Create(Vec3 spawnPoint) override;
  world::EntityKind Kind() const override { return world::EntityKind::Character; }

 private:
  Ref<frame::ISettingsManager> _settingsManager;
  Ref<frame::LevelSelector> _levelSelector;
  Lifetime _release;
};

}  // namespace sandbox
