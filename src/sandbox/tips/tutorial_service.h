#pragma once

// The hand that shows a first-time player how to drag something out of the inventory. It lives in its own pop-up
// window, which the modes open too; in the sandbox it stays until the first thing is added to the scene, and then
// never comes back.

#include <string>

#include "engine/tasks/task.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_base.h"

namespace frame {
class IUiSettingsService;
}

namespace sandbox {

using namespace engine;

// A hand that drags from one point to another again and again: from an inventory cell out into the yard. The points
// are offsets of the hand's box, in canvas units.
class TutorialView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;
  void FrameStep() override;

 private:
  Ref<SceneObject> _hand;
  Vec2 _from;
  Vec2 _to;
  // Each stroke takes this long and then rests a little, in real time so a paused game still shows it.
  float _seconds = 1.2f;
  float _rest = 0.4f;
  float _phase = 0;
};

class TutorialController final : public frame::UiController<TutorialView> {
 public:
  Ref<TutorialView> ViewRef() const { return View; }
};

class TutorialWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "TutorialWindow"; }

 protected:
  void AddControllers() override { AddController<TutorialController>(); }
};

class ITutorialService : public Interface {
 public:
  // Ends when the tutorial is over or was not needed; cancelled with its owner, it leaves the tutorial to come back.
  virtual Task<> TryShowTutorial() = 0;
};

class TutorialService final : public Service, public ITutorialService {
 public:
  // 1 once the player has dragged something out.
  static constexpr std::string_view kHandTutorialKey = "HandTutorialDrag";

  explicit TutorialService(frame::IUiSettingsService& uiSettingsService) : _uiSettingsService(uiSettingsService) {}

  Task<> TryShowTutorial() override;
  static bool TutorialEnabled();

 private:
  frame::IUiSettingsService& _uiSettingsService;
};

}  // namespace sandbox
