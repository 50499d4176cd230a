#pragma once

// What the project scope is made of: one scope for the whole run, under every scene's own.

#include <vector>

#include "engine/container/data_assets_installer.h"
#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace frame {
class GameSetting;
class GraphicSetting;
class ILevelsData;
class ChargeWeaponsData;
class MiniGameEventsData;
}  // namespace frame

namespace app {

class ProjectInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  std::vector<engine::Asset<frame::GraphicSetting>> _graphicSettings;
  std::vector<engine::Asset<frame::ILevelsData>> _levelsData;
  std::vector<engine::Asset<frame::GameSetting>> _gameSettings;
  engine::Asset<frame::ChargeWeaponsData> _chargeWeaponsData;
  engine::Asset<frame::MiniGameEventsData> _eventsData;
};

// The real advert network's stand-in with its card over everything, or with `_advTestMode` one that shows nothing.
class AdvInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  bool _advTestMode = false;
  engine::Template _card;
};

class TicketsInstaller final : public engine::Installer {
 public:
  void Install(engine::ScopeBuilder& builder) override;
};

// The layer of windows that lives across scenes: a canvas made once and kept over every scene's own, and the window
// controller of the project's scope, which opens, stacks and closes the windows registered there through the window
// messages addressed to UiScope::Project.
class ProjectUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
};

// Registers each data asset under every interface it has.
class ScriptableProjectInstaller final : public engine::DataAssetsInstaller {};

}  // namespace app
