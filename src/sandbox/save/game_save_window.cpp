/*
 * Builds the list of save cells and carries the clicks in it to the save provider or the save
 * service. The controller reads the provider's saves after the start and again on a status change,
 * so the handlers that create or delete a save leave the cells alone. A new save goes from
 * screenshot to name dialog, then to the service, which gathers the records, and on to the
 * provider, which stores them with the picture. Shared text goes from the clipboard through
 * DecompressContent straight to the provider.
 */
#include "sandbox/save/game_save_window.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "frame/services/analytics.h"
#include "frame/utils/pictures.h"
#include "frame/windows/window_messages.h"
#include "sandbox/save/sandbox_save_service.h"
#include "sandbox/save/save_panels.h"

namespace sandbox {

REGISTER_TYPE(SaveMenuButtonView);
REGISTER_TYPE(GameSaveView);

namespace {

constexpr std::string_view kNamePrompt = "输入名称";
constexpr std::string_view kNewSaveName = "save";

}  // namespace

void SaveMenuButtonView::Describe(Fields& fields) { REQUIRED_FIELD(Button); }

void SaveButtonControllerController::SetParent(Ref<SceneObject> parent) { View->SetParent(parent); }

void SaveButtonControllerController::OnShow() {
  // Ends the subscription of an earlier show first, so that two shows without a hide between them
  // still open one window per click.
  _openWindow.EndActivities();
  View->Button->Clicked().Subscribe(_openWindow, [this] { OnClick(); });
}

void SaveButtonControllerController::OnClick() { frame::OpenWindow<GameSaveWindow>(); }

void GameSaveWindow::AddControllers() { AddController<GameSaveController>(); }

void GameSaveView::Describe(Fields& fields) {
  REQUIRED_FIELD(PanelPrefab);
  REQUIRED_FIELD(PanelsRoot);
  REQUIRED_FIELD(CloseButton);
  REQUIRED_FIELD(ShareLoadButton);
  REQUIRED_FIELD(ConfirmPanel);
  REQUIRED_FIELD(LoadConfirmPanel);
}

GameSaveController::GameSaveController(ISaveDataProvider& provider, ISandboxSaveService& saveService,
                                       engine::Camera& camera, frame::Analytics& analytics)
    : _provider(provider), _saveService(saveService), _camera(&camera), _analytics(analytics) {}

void GameSaveController::PostStart() {
  View->CloseButton->Clicked().Subscribe(_subscriptions, [] { frame::BackWindow(); });
  View->ShareLoadButton->Clicked().Subscribe(_subscriptions, [this] { LoadShare(); });
  _provider.OnStatusChange().Subscribe(_subscriptions, [this] { RefreshPanels(); });
  CreatePanels();
}

// Each cell is recorded in _panels as it is made, because RefreshPanels destroys what that list
// holds.
Ref<GameSavePanel> GameSaveController::MakePanel(std::string name) {
  const Ref<GameSavePanel> panel = View->PanelPrefab.Instantiate<GameSavePanel>({.Parent = View->PanelsRoot});
  panel->LoadButton->Self().SetName(std::move(name));
  _panels.push_back(panel);
  return panel;
}

// The order of the calls is the order of the cells: autosave, slots, new save. With 10 slots the
// new-save cell is still built, so an eleventh can be made; with 11 it is left out.
void GameSaveController::CreatePanels() {
  if (const DataComposite& autosave = _provider.AutoSave()) MakePanel("AutoSave")->SetUp(autosave, *this, false);
  for (const DataComposite& save : _provider.ChacheSaves()) MakePanel("SaveSlot")->SetUp(save, *this, true);
  if (_provider.ChacheSaves().size() <= kMaxSlotsForNew) {
    MakePanel("NewSave")->SetUpNewSave(std::string(kNewSaveName), "", *this);
  }
}

void GameSaveController::RefreshPanels() {
  for (const Ref<GameSavePanel>& panel : _panels) {
    if (!panel) continue;
    // Out of the list's layout at once; gone at the frame's end.
    panel->Self().SetActive(false);
    panel->Self().Destroy();
  }
  // Cleared before the rebuild, since MakePanel appends; otherwise Panels() would go on listing
  // the destroyed cells.
  _panels.clear();
  CreatePanels();
}

// The save is copied into the callback, so the answer to the dialog doesn't depend on the cell,
// which a refresh may destroy while the dialog is open.
void GameSaveController::OnLoadClick(GameSavePanel& panel) {
  View->LoadConfirmPanel->CallConfirm(panel, [this, save = panel.SaveRef] { _saveService.LoadSave(save); });
}

void GameSaveController::DeleteSave(const DataComposite& save) {
  // A copy: the cell that holds it goes when the list is rebuilt.
  const DataComposite kept = save;
  _provider.DeleteSave(kept);
}

std::string GameSaveController::ProposedName() const {
  // Three slots give "Save4", none gives "Save1"; the autosave is not counted here.
  return fmt::format("Save{}", _provider.ChacheSaves().size() + 1);
}

void GameSaveController::CreateSave() {
  // Taken before the name is asked, so the dialog is not in it.
  auto picture = std::make_shared<engine::Image>(frame::TakeScreenShoot(kPreviewPixels, kPreviewPixels));
  // The picture is shared between the dialog and the callback, so the image shown beside the name
  // is the one stored.
  View->ConfirmPanel->CallConfirm(std::string(kNamePrompt), ProposedName(), picture,
                                  [this, picture](const std::string& name) { StoreNewSave(name, picture); });
}

// The picture dates from the click on the new-save cell, but the records are gathered here, once
// the name is confirmed.
void GameSaveController::StoreNewSave(const std::string& name, std::shared_ptr<engine::Image> picture) {
  _analytics.DesignEvent("SaveSystem:CreateSave");
  _provider.CreateSave(_saveService.CreateSave(CutName(name)), std::move(picture));
}

bool GameSaveController::LoadShare() {
  _analytics.DesignEvent("SaveSystem:LoadFromShare");
  Input& input = SystemOf<Input>();
  const std::string text = input.Clipboard();
  // The length is in bytes: 10 or fewer end here, 11 go on to DecompressContent.
  if (text.size() <= kMinShareText) return false;
  std::optional<GameSave> save = DecompressContent(text);
  if (!save) return false;
  // Decoded before the save is moved into the new slot below, after which PreviewImage could no
  // longer be relied on.
  auto picture = std::make_shared<engine::Image>(frame::Base64ToTexture(save->PreviewImage));
  // Emptied only once the slot is on disk: a failed write leaves the player's text where it was.
  if (!_provider.CreateSave(std::make_shared<GameSave>(std::move(*save)), std::move(picture))) return false;
  input.SetClipboard("");
  return true;
}

}  // namespace sandbox
