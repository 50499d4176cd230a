/*
 * Registers the character editor's services, data and HUD with a ScopeBuilder. The Install methods
 * run before the scope exists: they make the canvas and add registrations, and what needs a
 * finished scope waits in an OnBuilt callback. InGameUiInstaller hangs its views and its windows
 * controller on one shared canvas.
 */
#include "app/editor_installers.h"

#include "engine/content/fields.h"
#include "frame/data/tuning_data.h"
#include "frame/services/scene_loader.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "sandbox/editor/editor_hud.h"
#include "sandbox/editor/editor_objects.h"
#include "sandbox/scene/hud_controllers.h"

namespace app {

using namespace sandbox;
using frame::RegisterUiView;

REGISTER_TYPE(InGameEditorInstaller);
REGISTER_TYPE(InGameEditorScriptableInstaller);
REGISTER_TYPE(InGameUiInstaller);

void InGameEditorInstaller::Install(ScopeBuilder& builder) {
  AddPoolsAndCamera(builder);
  builder.Add<EditorObjectsProvider, IEditorObjectsProvider>();
  builder.Add<CreatingCharacterService>();
}

void InGameEditorScriptableInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_baseCharacter);
  REQUIRED_FIELD(_objects);
  REQUIRED_FIELD(_vfxData);
  REQUIRED_FIELD(_panels);
}

void InGameEditorScriptableInstaller::Install(ScopeBuilder& builder) {
  builder.AddAsset(_baseCharacter);
  builder.AddAsset(_objects);
  builder.AddAsset(_vfxData);
  builder.AddAsset(_panels);
}

void InGameUiInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_homeView);
  REQUIRED_FIELD(_inventoryView);
}

void InGameUiInstaller::Install(ScopeBuilder& builder) {
  // The canvas is made first, since both views and the windows controller below take it.
  const Ref<SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("EditorCanvas");
  RegisterUiView<EditorInventoryController, InventoryView>(builder, _inventoryView, canvas);
  RegisterUiView<HomeController, HomeView, IInventoryButtonController>(builder, _homeView, canvas)
      ->Self()
      .SetName("HomeButton");
  // The inventory controller can be fetched only once the scope is built, and then gets that scope
  // as its resolver.
  builder.OnBuilt([](Scope& scope) { scope.Get<EditorInventoryController>().SetResolver(scope); });
  frame::RegisterWindow<EditorHud>(builder);
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace app
