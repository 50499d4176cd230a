#pragma once

// The window that counts down before every interstitial: 3, 2, 1 under a line of our own, over a second and a half of
// real time, then it tells the advert provider it is ready. The provider has it closed once the advert is over.

#include <string>

#include "engine/container/scope.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_base.h"

namespace engine {
class ScopeBuilder;
class Template;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace frame {

class IChargeWeaponsData;

class AdvView final : public UiView {
 public:
  void Describe(engine::Fields& fields) override;

  Ref<engine::Text> Text;
  Ref<engine::ui::Image> Image;
};

class AdvController final : public UiController<AdvView> {
 public:
  static constexpr float kSeconds = 1.5f;
  static constexpr float kFrom = 3;

  explicit AdvController(const IChargeWeaponsData& words) : _words(words) {}

  void Start() override;
  bool IsCounting() const { return _counting.IsRunning(); }

 protected:
  void OnShow() override;

 private:
  engine::Task<> Count();

  const IChargeWeaponsData& _words;
  std::string _text;
  engine::ActivityHandle _counting;
  engine::Lifetime _countdown;
};

class AdvWindow final : public WindowBase, public IPopUp {
 public:
  static constexpr const char* kName = "AdvWindow";

  std::string Name() const override { return kName; }

 protected:
  void AddControllers() override { AddController<AdvController>(); }
};

// What a scene that shows adverts installs: the view under its canvas, the controller and the window. The scene's
// window controller comes after.
void RegisterAdvWindow(engine::ScopeBuilder& builder, const engine::Template& view, Ref<SceneObject> canvas);

}  // namespace frame
