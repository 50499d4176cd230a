#pragma once

// The blade mode's windows: the HUD with the home button, the heart strip, the count of cuts still needed and the
// level strip; the win window with the kit's win screen and banner; and the kit's lose window.

#include <string>

#include "engine/content/template.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_base.h"
#include "meta/kit/lose_controller.h"

namespace engine {
class Icon;
class Text;
}  // namespace engine

namespace modes::ninja {

using namespace engine;

class ICutController;

class NinjaHUD final : public frame::WindowBase {
 public:
  std::string Name() const override { return "NinjaHUD"; }

 protected:
  void AddControllers() override;
};

class NinjaWinWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "NinjaWinWindow"; }

 protected:
  void AddControllers() override;
};

class LoseNinjaWindow final : public meta::LoseWindow {};

class LastHitCountView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Text> CountText;
};

// Shows the count of cuts still needed, never below 0.
class LastHitCountController final : public frame::UiController<LastHitCountView> {
 public:
  explicit LastHitCountController(ICutController& cutController) : _cutController(cutController) {}

  void Start() override;

 private:
  ICutController& _cutController;
};

// One heart of the strip, with its icons for a life kept and a life lost.
class NinjaHeart final : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Icon> Image;
  std::string EnabledIcon;
  std::string DisabledIcon;
};

class NinjaHealthView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // Its root carries a NinjaHeart.
  Template NinjaHeartPrefab;
  Ref<SceneObject> HeartHolder;
};

// The heart strip of the HUD. Nothing in the mode fills it, so it shows no hearts: the single life shows only in the
// lose panel that a bomb opens.
class NinjaUIHealthController final : public frame::UiController<NinjaHealthView> {};

}  // namespace modes::ninja
