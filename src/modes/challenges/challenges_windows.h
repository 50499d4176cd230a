#pragma once

// The challenge scene's windows and their controllers: the HUD with the throws left (or the infinity sign), the
// enemies left and the pack's strip; the end window, which records the win once, announces an unlock when it
// finishes a pack and leads to the next level or the sandbox; and the tutorial's pointing hand.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/tween/tween.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_base.h"
#include "meta/kit/level_counter.h"
#include "meta/kit/lose_controller.h"

namespace engine {
class Button;
class Camera;
class CanvasGroup;
class Icon;
class RectBox;
class SoundClip;
class Text;
}  // namespace engine

namespace frame {
class Analytics;
class IAudioService;
class IUiSettingsService;
class LevelSelector;
class ProgressionService;
}  // namespace frame

namespace meta {
class SandboxUnlockController;
}

namespace modes::challenges {

using namespace engine;

class ChallengesCameraController;
class LevelRepository;
class SlingShotProvider;

class ChallengesWindow final : public frame::WindowBase {
 public:
  std::string Name() const override { return "ChallengesWindow"; }

 protected:
  void AddControllers() override;
};

class EndLevelWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "EndLevelWindow"; }

 protected:
  void AddControllers() override;
};

class ChallengesTutorialWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "ChallengesTutorialWindow"; }

 protected:
  void AddControllers() override;
};

// The kit's lose window, under the challenges' own type.
class LoseChallengesWindow final : public meta::LoseWindow {};

class LastTriesView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<Icon> CharacterPreview;
  Ref<Text> LastCount;
  Ref<SceneObject> Infinity;
};

class LastEnemiesView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<Text> LastEnemiesCount;
};

class NextLevelView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> Button;
  Ref<engine::CanvasGroup> CanvasGroup;
  // The button's label.
  Ref<engine::Text> Text;
  // Made under the camera when the window shows.
  Template Confetti;
  Asset<SoundClip> ConfettiClip;
};

// The hand and its words; the view moves the hand itself, a pull from the slingshot backward, over and over.
class ChallengesHandView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;

  Ref<RectBox> HandTransform;
  Ref<Text> HelpText;
  // How far the hand pulls, in canvas units, and how long a pull takes.
  Vec2 Pull{-260, -120};
  float PullSeconds = 1.1f;

 private:
  Tween _pulling;
  Vec2 _rest;
  bool _placed = false;
};

class LastTriesController final : public frame::UiController<LastTriesView> {
 public:
  LastTriesController(LevelRepository& levelRepository, SlingShotProvider& slingShotProvider)
      : _levelRepository(levelRepository), _slingShotProvider(slingShotProvider) {}

  void Dispose() override { _disposable.EndActivities(); }

 protected:
  void OnShow() override;
  void OnHide() override { _disposable.EndActivities(); }

 private:
  LevelRepository& _levelRepository;
  SlingShotProvider& _slingShotProvider;
  Lifetime _disposable;
};

class LastEnemiesController final : public frame::UiController<LastEnemiesView> {
 public:
  LastEnemiesController(LevelRepository& repository, frame::IUiSettingsService& uiSettingsService)
      : _repository(repository), _uiSettingsService(uiSettingsService) {}

  void Start() override;

 private:
  void Write();

  LevelRepository& _repository;
  frame::IUiSettingsService& _uiSettingsService;
};

// The strip of the current pack: a dot and a share of the fill for each level done, the dot of the level being played
// lit too, and a character pack's icon at its end. Hidden once the pack is done, and for the endless pack.
class LevelCounterController final : public frame::UiController<meta::LevelCounterView> {
 public:
  LevelCounterController(frame::ProgressionService& progressionService, frame::LevelSelector& levelSelector,
                         frame::IUiSettingsService& uiSettingsService)
      : _progressionService(progressionService), _levelSelector(levelSelector), _uiSettingsService(uiSettingsService) {}

  void Start() override;
  void Dispose() override { _compositeDisposable.EndActivities(); }
  // Tweens the fill to the pack's count and lights its dots once there.
  void UpdateUi();
  float Fill() const;
  int LitDots() const;

 protected:
  void OnShow() override;

 private:
  int Completed() const;
  int Levels() const;
  float FillOf(int completed) const;
  void LightDots(int completed);

  frame::ProgressionService& _progressionService;
  frame::LevelSelector& _levelSelector;
  frame::IUiSettingsService& _uiSettingsService;
  Lifetime _compositeDisposable;
  bool _closed = false;
};

class NextLevelController final : public frame::UiController<NextLevelView> {
 public:
  NextLevelController(frame::ProgressionService& progressionService, frame::LevelSelector& levelSelector,
                      meta::SandboxUnlockController& sandboxUnlockController, LevelCounterController& counterController,
                      frame::IUiSettingsService& uiSettingsService, engine::Camera& camera,
                      frame::IAudioService& audioService, frame::Analytics& analytics)
      : _progressionService(progressionService),
        _levelSelector(levelSelector),
        _sandboxUnlockController(sandboxUnlockController),
        _counterController(counterController),
        _uiSettingsService(uiSettingsService),
        _camera(&camera),
        _audioService(audioService),
        _analytics(analytics) {}

  void Start() override;
  void Dispose() override { _disposable.EndActivities(); }
  void OnClickNextLevel();
  bool LeadsToSandbox() const { return _sandbox; }
  bool IsRecorded() const { return _recorded; }

 protected:
  void OnShow() override;

 private:
  // Counts the win in the pack's progress and unlocks what finishing the pack unlocks.
  void RecordWin();
  void TurnToSandbox();

  frame::ProgressionService& _progressionService;
  frame::LevelSelector& _levelSelector;
  meta::SandboxUnlockController& _sandboxUnlockController;
  LevelCounterController& _counterController;
  frame::IUiSettingsService& _uiSettingsService;
  Ref<engine::Camera> _camera;
  frame::IAudioService& _audioService;
  frame::Analytics& _analytics;
  Lifetime _disposable;
  bool _sandbox = false;
  // The window may show again (over a panel that closed): the win counts once.
  bool _recorded = false;
};

class ChallengesHandController final : public frame::UiController<ChallengesHandView> {
 public:
  static constexpr float kCheckSeconds = 0.1f;
  // The hand shows while the view is this near the slingshot end.
  static constexpr float kAtSlingshot = 0.03f;

  explicit ChallengesHandController(ChallengesCameraController& cameraController)
      : _cameraController(cameraController) {}

  void Dispose() override { _disposable.EndActivities(); }

 protected:
  void OnShow() override;
  void OnHide() override { _disposable.EndActivities(); }

 private:
  ChallengesCameraController& _cameraController;
  Lifetime _disposable;
};

}  // namespace modes::challenges
