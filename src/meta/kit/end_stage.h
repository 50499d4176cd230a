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
class CanvasGroup;
class Icon;
class RectBox;
class SoundClip;
class Text;
}  // namespace engine
namespace frame {
class IUiSettingsService;
}

namespace meta {

using namespace engine;

// Each end controller uses the fields it needs.
class EndStageView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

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
  static constexpr std::string_view kSandboxScene = "Sandbox";

  explicit SandboxUnlockController(frame::IUiSettingsService& uiSettingsService)
      : _uiSettingsService(uiSettingsService) {}

  void Dispose() override { _disposable.EndActivities(); }
  // An empty text or icon name keeps the banner's own. Nothing happens while the player has closed the interface.
  void ShowUnlock(const std::string& text, const std::string& ico);

 private:
  frame::IUiSettingsService& _uiSettingsService;
  Lifetime _disposable;
};

}  // namespace meta
