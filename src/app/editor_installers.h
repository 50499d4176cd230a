#pragma once

// What the character editor's scope is made of: its services, its data and its HUD.

#include "app/scene_installer.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace frame {
class VFXData;
}

namespace sandbox {
class BaseCharacterData;
class EditorObjectsData;
class EditorPanels;
}  // namespace sandbox

namespace app {

// The pools, the camera and the editor's two services.
class InGameEditorInstaller final : public SceneInstaller {
 public:
  void Install(engine::ScopeBuilder& builder) override;
};

// The mannequin, the dresses and the tabs.
class InGameEditorScriptableInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Asset<sandbox::BaseCharacterData> _baseCharacter;
  engine::Asset<sandbox::EditorObjectsData> _objects;
  engine::Asset<frame::VFXData> _vfxData;
  engine::Asset<sandbox::EditorPanels> _panels;
};

// The canvas, the home button and the inventory of dresses, in the editor's window.
class InGameUiInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas;
  engine::Template _homeView;
  engine::Template _inventoryView;
};

}  // namespace app
