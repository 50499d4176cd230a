#pragma once

// The menu scene's scope: its entry point, which opens the menu window, and its UI.

#include "engine/container/scope_builder.h"
#include "engine/content/template.h"

namespace app {

class MenuInstaller final : public engine::Installer {
 public:
  void Install(engine::ScopeBuilder& builder) override;
};

class MenuUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _chooseLevel;
  engine::Template _comingSoon;
  engine::Template _promo;
  engine::Template _shopButton;
  engine::Template _shop;
};

}  // namespace app
