#pragma once

// The menu's one window: the coming-soon strip and the level choice.

#include <string>

#include "frame/windows/window_base.h"

namespace meta {

class MenuWindow final : public frame::WindowBase {
 public:
  std::string Name() const override { return "MenuWindow"; }

 protected:
  void AddControllers() override;
};

}  // namespace meta
