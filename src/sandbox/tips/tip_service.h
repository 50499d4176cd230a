#pragma once

// Which first-use hint the sandbox shows, and when each is retired for good. The drags tell of theirs on the bus
// (TipEvent): shoot (a weapon dragged again), rotate (a brick wall dragged again) and aim (a character takes a prop in
// hand). The rest watch the scene: a monster with a living opponent, an idle ground unit beside a character, and a
// missile lying about, each taught through its action menu. One hint shows at a time; a new one replaces it.

#include <functional>
#include <string>

#include "engine/container/scope.h"
#include "sandbox/tips/tips_controller.h"
#include "world/messages/bus_messages.h"

namespace engine {
class Camera;
}

namespace frame {
class IUiSettingsService;
}

namespace cast {
class Character;
}

namespace world {
class AbstractObject;
class ISandboxRepository;
class SelectableAction;
}  // namespace world

namespace sandbox {

class SelectController;
class SelectionService;

class TipService final : public Service {
 public:
  // Each 1 once the player has done what it shows; never reset.
  static constexpr std::string_view kShootTouchTutorialKey = "ShootTutorialTouch";
  static constexpr std::string_view kRotateTutorialKey = "RotateTutorial";
  static constexpr std::string_view kAimingTutorialKey = "AimignTutorial";
  static constexpr std::string_view kPutInHandTutorialKey = "PutInTutorial";
  static constexpr std::string_view kDoubleClickTutorialKey = "DoubleClickTutorial";
  static constexpr std::string_view kMonsterTipKey = "MONSTER_TIP_KEY";
  // Game seconds between looks for a missile.
  static constexpr float kDoubleClickCooldown = 2;

  TipService(frame::IUiSettingsService& uiSettingsService, TipsController& tipsController,
             world::ISandboxRepository& sandboxRepository, SelectionService& selectionService,
             SelectController& selectController)
      : _uiSettingsService(uiSettingsService),
        _tipsController(tipsController),
        _sandboxRepository(sandboxRepository),
        _selectionService(selectionService),
        _selectController(selectController) {}

  void Inject(Scope& scope) override;
  void Start() override;
  void Tick() override;
  void Dispose() override;

  void ShowDragTip(const world::TipEvent& event);
  const TipData& Tip() const { return _tipData; }

 private:
  void ShowShootTip(const world::TipEvent& event);
  void ShowRotateTip(const world::TipEvent& event);
  void ShowAimingTip(const world::TipEvent& event);
  // The shoot and rotate hints differ only in their key, their text and their pointers.
  void ShowSecondDragTip(const world::TipEvent& event, std::string_view key, const char* text,
                         std::function<void(Ref<SceneObject>)> addMoves);

  void ObserveMonsterAdd(Ref<cast::Character> character);
  void ObserveCharacterAdd();
  void ObserveGubbaAdd(Ref<world::AbstractObject> unit) { TryFindTargetGubbar(unit); }
  void TryFindMonsterForTip();
  void TryFindGubbaForTip();
  bool TryShowMonsterTip(Ref<cast::Character> character);
  bool TryFindTargetGubbar(Ref<world::AbstractObject> unit);
  // Points at the menu button of the first action of that class, each time the menu opens.
  void MonsterDoubleClick(const std::string& actionClass);
  void DoubleClickTip();
  void CompleteDoubleClickTip();
  void OnShowWidget();
  // Watches the action's button; the hint ends when it hides.
  void Point(world::SelectableAction& action);
  // Detaches the hint on screen and starts the next one afresh.
  TipData& NewTip(const char* text);
  void Attach() { _tipData.AttachToController(_tipsController); }
  void Detach() { _tipData.DetachFromController(); }

  frame::IUiSettingsService& _uiSettingsService;
  TipsController& _tipsController;
  world::ISandboxRepository& _sandboxRepository;
  SelectionService& _selectionService;
  SelectController& _selectController;
  Lifetime _disposable;
  float _doubleClickCooldown = 0;
  std::string _trackedEntityNameKey;
  TipData _tipData;
  world::DragItemType _lastType = world::DragItemType::Weapon;
  Ref<engine::Camera> _camera;
  Ref<world::SelectableAction> _lastAction;
  Lifetime _isActiveDisposable;
  Lifetime _selectServiceDisposable;
  Lifetime _charDied;
  Lifetime _viewChange;
};

}  // namespace sandbox
