#pragma once

// What a won stage shows: the shared win screen that each mode's end controller drives, and the banner that slides
// in when the win has unlocked something in the sandbox.
//
//   _unlock.ShowUnlock(eventInfo.UnlockDisplayName, "");  // the banner's own icon stays

#include <string>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "frame/windows/ui_controller.h"

namespace engine {
class AudioSource;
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
struct IMiniGameEventsData;
class IMiniGamePrefsController;
class IUiSettingsService;
}  // namespace frame

namespace meta {

using namespace engine;

// A win screen's confetti, made under the camera, and its pop at the camera; either may be left out.
void Celebrate(const Template& confetti, const Asset<SoundClip>& clip, Camera& camera,
               frame::IAudioService& audioService);

// Each end controller uses the fields it needs.
class EndStageView final : public frame::UiView {
 public:
  // The main button's label once it leads back to the sandbox.
  static constexpr std::string_view kSandboxLabel = "沙盒";
  static constexpr std::string_view kSandboxScene = "Scenes/Sandbox";
  static constexpr float kConfettiVolume = 0.7f;

  void Describe(Fields& fields) override;

  void Celebrate(Camera& camera, frame::IAudioService& audioService) const;
  // Relabels the main button as the way back to the sandbox.
  void LabelSandbox() const;
  // What a win screen's main button does: the sandbox, or this scene again. Both bypass the scene loader, so no scene
  // change is announced.
  static void Leave(bool toSandbox);

  // Replay, or the way back to the sandbox once the stage has unlocked its reward.
  Ref<engine::Button> Button;
  Ref<engine::Button> Button2;
  Ref<engine::CanvasGroup> CanvasGroup;
  // Made under the camera when the screen shows.
  Template Confetti;
  Asset<SoundClip> ConfettiClip;
  // Covers the joystick while the screen is up.
  Ref<SceneObject> JoystickBlock;
  Ref<SceneObject> FightButton;
};

class SandboxUnlockView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // The banner itself, which slides to OpenedPosX from wherever the template leaves it.
  Ref<RectBox> Transform;
  Ref<engine::Button> Button;
  float OpenedPosX = 0;
  Ref<AudioSource> Audio;
  Ref<engine::Text> Text;
  Ref<engine::Icon> Image;
};

// The banner: it slides in once and stays until the scene changes; a tap on it loads the sandbox.
class SandboxUnlockController final : public frame::UiController<SandboxUnlockView> {
 public:
  static constexpr float kSlideSeconds = 0.5f;

  explicit SandboxUnlockController(frame::IUiSettingsService& uiSettingsService)
      : _uiSettingsService(uiSettingsService) {}

  void Dispose() override { _disposable.EndActivities(); }
  // An empty text or icon name keeps the banner's own. Nothing happens while the player has closed the interface.
  void ShowUnlock(const std::string& text, const std::string& ico);
  // The banner with the unlock text of the event's record; nothing for an event the data does not list.
  void ShowUnlock(const frame::IMiniGameEventsData& events, std::string_view event);

 private:
  frame::IUiSettingsService& _uiSettingsService;
  Lifetime _disposable;
};

// The win screen of a mode that counts the win as the screen opens: the confetti and its pop, the stage count raised
// by one and, when the mode's rule says that this win unlocks the event's reward, the main button relabelled as the
// way to the sandbox and the banner with the event's unlock text. Otherwise the button replays the scene. The screen
// fades out while the player hides the buttons.
class CountingEndStageController : public frame::UiController<EndStageView> {
 public:
  void Start() override;

 protected:
  CountingEndStageController(frame::IMiniGamePrefsController& prefsController,
                             frame::IUiSettingsService& uiSettingsService, Camera& camera,
                             frame::IAudioService& audioService, SandboxUnlockController& sandboxUnlockController,
                             const frame::IMiniGameEventsData& miniGameEventsData)
      : _prefsController(prefsController),
        _uiSettingsService(uiSettingsService),
        _camera(camera),
        _audioService(audioService),
        _sandboxUnlockController(sandboxUnlockController),
        _miniGameEventsData(miniGameEventsData) {}

  void OnShow() override;
  // Whether the win that brings the stage count to `count` unlocks the event's reward.
  virtual bool Unlocks(int count) const = 0;

 private:
  frame::IMiniGamePrefsController& _prefsController;
  frame::IUiSettingsService& _uiSettingsService;
  Camera& _camera;
  frame::IAudioService& _audioService;
  SandboxUnlockController& _sandboxUnlockController;
  const frame::IMiniGameEventsData& _miniGameEventsData;
  // This win unlocked the reward: the button leads to the sandbox.
  bool _last = false;
};

// The blade mode's win screen. The mode raises its stage count before it opens the screen; the win that makes it
// exactly kRewardStages (five) unlocks the event's reward (its preference set to 1, "Unlock:" sent), relabels the
// button as the way to the sandbox and slides the banner in. Other wins show the confetti and replay the scene.
class EndMiniGameLevelController final : public frame::UiController<EndStageView> {
 public:
  static constexpr std::string_view kUnlockText = "KATANA UNLOCKED";

  EndMiniGameLevelController(SandboxUnlockController& sandboxUnlockController,
                             frame::IMiniGamePrefsController& prefsController, Camera& camera,
                             frame::IAudioService& audioService, frame::Analytics& analytics)
      : _sandboxUnlockController(sandboxUnlockController),
        _prefsController(prefsController),
        _camera(camera),
        _audioService(audioService),
        _analytics(analytics) {}

  void Start() override;

 protected:
  void OnShow() override;

 private:
  SandboxUnlockController& _sandboxUnlockController;
  frame::IMiniGamePrefsController& _prefsController;
  Camera& _camera;
  frame::IAudioService& _audioService;
  frame::Analytics& _analytics;
  // This win completed the last stage: the button leads to the sandbox.
  bool _last = false;
};

}  // namespace meta
