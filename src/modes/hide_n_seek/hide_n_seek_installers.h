#pragma once

// What the hide-and-seek scene's scope is made of: its services and scene objects, its data, and its views and
// windows. Content lists the three in Scenes/HideNSeek's ScopeRoot.

#include <vector>

#include "engine/container/data_assets_installer.h"
#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "meta/kit/input_controller.h"

namespace engine {
class Camera;
}

namespace modes::hide_n_seek {

// The services, in the order they start: the HUD, the hero, the level, the alarm and key cards, the win.
class HideNSeekInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Ref<engine::Camera> _camera;
};

// Each data asset under the interfaces it offers.
class HideNSeekScriptableInstaller final : public engine::DataAssetsInstaller {};

class HideNSeekUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _endStage;
  engine::Template _hpBars;
  engine::Template _lose;
  engine::Template _sandboxUnlock;
  engine::Template _conversation;
  engine::Template _home;
  engine::Template _levelCounter;
  // The end-of-level advert's countdown card.
  engine::Template _advView;
  // The thumb controls of each event; the first serves an event that has none.
  std::vector<meta::InputViewBundle> _inputViews;
};

}  // namespace modes::hide_n_seek
