#pragma once

// The sandbox's heads-up display: one window of every HUD controller, each with its drawing order (0 on top). The
// buttons of the inventory's row take their own order within the row.

#include <string>
#include <vector>

#include "frame/windows/window_base.h"

namespace sandbox {

class GameHudWindow final : public frame::WindowBase, public frame::INoneHidden {
 public:
  std::string Name() const override { return "GameHudWindow"; }
  void SetState(const frame::UiWindowState& state) override;

 protected:
  void AddControllers() override;

 private:
  // Only those the scope has: the daily reward, events, keypad, roulette, follow, tips, shop
  // controllers join as their slices land, at the orders of their places.
  template <class T>
  void AddAt(int order) {
    AddController<T>();
    _orders.push_back(order);
  }

  std::vector<int> _orders;
};

}  // namespace sandbox
