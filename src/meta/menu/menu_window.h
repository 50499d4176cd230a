#pragma once

// The menu's one window: the coming-soon strip, the level choice and the shop button.

#include <string>

#include "engine/container/scope.h"
#include "frame/windows/window_base.h"

namespace meta {

// The menu scene's entry point: it opens the menu window once the scope has started.
class MenuInitialize final : public engine::Service {
 public:
  void PostStart() override;
};

class MenuWindow final : public frame::WindowBase {
 public:
  std::string Name() const override { return "MenuWindow"; }
  void SetState(const frame::UiWindowState& state) override;

 protected:
  void AddControllers() override;
};

}  // namespace meta
