#pragma once

// The sandbox's heads-up display: one window of every HUD controller, each with its drawing order (0 on top). The
// buttons of the inventory's row take their own order within the row.

#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "frame/windows/window_base.h"

namespace sandbox {

// A HUD controller of the meta-game, which joins the window when its scene has it: its place in the window's list
// (lower is drawn over higher) and its drawing order.
class IHudPiece : public engine::Interface {
 public:
  virtual int HudPlace() const = 0;
  virtual int HudOrder() const = 0;
};

class GameHudWindow final : public frame::WindowBase, public frame::INoneHidden {
 public:
  std::string Name() const override { return "GameHudWindow"; }
  void SetState(const frame::UiWindowState& state) override;

 protected:
  void AddControllers() override;

 private:
  struct Entry {
    int Place;
    engine::Ref<frame::IUiController> Controller;
    int Order;
  };

  template <class T>
  void AddAt(std::vector<Entry>& entries, int place, int order) {
    entries.push_back({place, &Container().Get<T>(), order});
  }

  std::vector<int> _orders;
};

}  // namespace sandbox
