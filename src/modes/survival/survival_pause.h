#pragma once

// The run's own pause flag. It, not the game's speed, freezes a survival run: the countdown, the spawner, the
// enemies, the shots and the hero each wait while it is set.
//
// The pause button toggles it with the caption; the game's own pauses (the win, the hero's death and revive, the home
// dialog, the upgrade panel) read the flag first and toggle it without the caption. The button acts only while the
// HUD has the focus and no panel is up over it, so a player's tap can never resume a run that a death, a panel or
// the dialog paused.

#include <string>

#include "frame/windows/ui_controller.h"

namespace engine {
class Button;
class Icon;
}  // namespace engine

namespace sandbox {
class ConversationController;
}

namespace modes::survival {

using namespace engine;

class ISurvivalPauseService : public Interface {
 public:
  virtual bool PauseStatus() const = 0;
  // Toggles the flag; a pause with `showText` shows the caption.
  virtual void Pause(bool showText) = 0;
};

class SurvivalPauseView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> PauseButton;
  // The glyph the button shows while paused.
  std::string UnPauseSprite = "play";
  Ref<engine::Icon> PauseImage;
  // The caption of a player's pause.
  Ref<SceneObject> PauseText;
};

class SurvivalPauseController final : public frame::UiController<SurvivalPauseView> {
 public:
  void Start() override;
  void Pause(bool showText);
  void UnPause();
  // Whether a tap on the button may pause or resume: the HUD is in front and no panel covers it.
  bool AcceptsTaps() const { return IsActive() && InFocus(); }

 private:
  std::string _startSprite;
};

class SurvivalPauseService final : public Service, public ISurvivalPauseService {
 public:
  SurvivalPauseService(SurvivalPauseController& controller, sandbox::ConversationController& conversation)
      : _controller(controller), _conversation(conversation) {}

  void Start() override;
  bool PauseStatus() const override { return _pauseStatus; }
  void Pause(bool showText) override;

 private:
  void OnPauseButton();

  SurvivalPauseController& _controller;
  sandbox::ConversationController& _conversation;
  bool _pauseStatus = false;
};

}  // namespace modes::survival
