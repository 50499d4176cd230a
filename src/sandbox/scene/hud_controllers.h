#pragma once

// The sandbox HUD's small controllers: the home and restart buttons (each asks first in the sandbox), the yes-or-no
// dialog, the aim-charge line of a charging gun and the holder of floating unlock buttons.

#include <functional>
#include <string>

#include "frame/windows/ui_controller.h"
#include "sandbox/inventory/inventory_controller.h"
#include "world/selection/shooting_line.h"

namespace engine {
class Button;
class CanvasGroup;
class Icon;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace frame {
class ISceneLoaderService;
class ITimeScaleService;
class IUiSettingsService;
}  // namespace frame

namespace sandbox {

using namespace engine;

class ConversationView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Text> DialogText;
  Ref<engine::Button> Close;
  Ref<engine::Button> Submit;
};

// Submit runs the action and leaves the dialog open (the action leaves the scene or hides it); Close hides it, forgets
// the action and runs the fallback once.
class ConversationController final : public frame::UiController<ConversationView> {
 public:
  void Start() override;
  // An empty text keeps the last one; an absent fallback keeps the last one.
  void Show(const std::string& text, std::function<void()> action, std::function<void()> fallbackAction = {});
  void Hide();
  void OnTop();
  bool IsOpen() const;

 private:
  void OnSubmit();
  void OnClose();

  std::function<void()> _action;
  std::function<void()> _fallbackAction;
  Lifetime _clicks;
};

class HomeView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> Button;
  Ref<engine::CanvasGroup> CanvasGroup;
  std::string TargetScene = "Main";
  // Icons: home, and back to the previous scene.
  std::string Home = "home";
  std::string Back = "arrow-left";
  // Back to the previous scene rather than TargetScene.
  bool Dynamic = false;
};

class HomeController : public frame::UiController<HomeView>, public IInventoryButtonController {
 public:
  HomeController(frame::IUiSettingsService& uiSettingsService, frame::ISceneLoaderService& loaderService)
      : _uiSettingsService(uiSettingsService), _loaderService(loaderService) {}

  int Order() const override { return 7; }
  void SetParent(Ref<SceneObject> parent) override;
  void Dispose() override { _disposable.EndActivities(); }
  virtual void OnClickHome();

 protected:
  void OnShow() override;
  void OnHide() override { _disposable.EndActivities(); }

 private:
  frame::IUiSettingsService& _uiSettingsService;
  frame::ISceneLoaderService& _loaderService;
  Lifetime _disposable;
};

class SandboxHomeController final : public HomeController {
 public:
  SandboxHomeController(frame::IUiSettingsService& uiSettingsService, frame::ISceneLoaderService& loaderService,
                        ConversationController& conversationController)
      : HomeController(uiSettingsService, loaderService), _conversationController(conversationController) {}

  void OnClickHome() override;

 private:
  ConversationController& _conversationController;
};

class RestartView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> Button;
};

class RestartController : public frame::UiController<RestartView>, public IInventoryButtonController {
 public:
  explicit RestartController(frame::ITimeScaleService& timeScaleService) : _timeScaleService(timeScaleService) {}

  void Dispose() override { _disposable.EndActivities(); }
  int Order() const override { return 9; }
  void SetParent(Ref<SceneObject> parent) override;
  // Reloads the scene without announcing it, so no autosave is written, and skips loading the autosave once.
  virtual void OnClickRestart();

 protected:
  void OnShow() override;
  void OnHide() override { _disposable.EndActivities(); }

 private:
  frame::ITimeScaleService& _timeScaleService;
  Lifetime _disposable;
};

class SandBoxRestartController final : public RestartController {
 public:
  SandBoxRestartController(frame::ITimeScaleService& timeScaleService, ConversationController& conversationController)
      : RestartController(timeScaleService), _conversationController(conversationController) {}

  void OnClickRestart() override;

 private:
  ConversationController& _conversationController;
};

class ShootingLineView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<ui::Image> Line;
};

// The charge of a gun being aimed, 0..1; it starts hidden.
class ShootingLineController final : public frame::UiController<ShootingLineView>,
                                     public world::IShootingLineController {
 public:
  void Show(float amount) override;
  void UpdateLine(float amount);
  void Hide() override;

 protected:
  void OnShow() override;
};

// The parent of floating unlock buttons; no behaviour of its own.
class UnlockHolderView final : public frame::UiView {};
class UnlockHolderController final : public frame::UiController<UnlockHolderView> {};

}  // namespace sandbox
