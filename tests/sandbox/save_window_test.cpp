/*
 * Runs the save window's controller in a sandbox scope with its UI, and reads the outcome from its
 * cells, the provider's list and the clipboard. New slots go through the window, which stores them
 * and rebuilds its cells. Open() makes the scope again on the same folder, so what is listed after
 * it came from disk. The tests cover the limit on slots, the cut of names, importing a shared
 * save, and a clipboard that must stay untouched when nothing is imported.
 */
#include <gtest/gtest.h>

#include "engine/container/scope_root.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frame/services/analytics.h"
#include "sandbox/sandbox_scope.h"
#include "sandbox/save/game_save_window.h"
#include "sandbox/save/sandbox_save_service.h"
#include "sandbox/save/save_data_provider.h"
#include "sandbox/save/save_panels.h"
#include "temp_folder.h"

namespace sandbox {
namespace {

// The sandbox's scope with its UI, as its scene lists it but without the rewards, shop and events.
constexpr const char* kScopeWithUi = R"({"components": {"ScopeRoot": {"installers": [
      {"type": "GameInstaller", "_camera": "Camera", "_cameraTarget": "Target"},
      {"type": "GameScriptableInstaller", "_dragData": "data/sandbox_drag", "_cameraSettings": "data/sandbox_camera",
       "_factoryData": "data/catalogue/factory", "_vfxData": "data/effects", "_slowMoData": "data/slow_mo"},
      {"type": "GameUiInstaller", "_canvas": "ui/canvas", "_inventory": "ui/hud/inventory",
       "_selectMenu": "ui/hud/select_menu", "_conversation": "ui/hud/conversation", "_home": "ui/hud/home",
       "_restart": "ui/hud/restart", "_saveButton": "ui/hud/save_button", "_saveWindow": "ui/hud/save_window",
       "_shootingLine": "ui/hud/shooting_line", "_unlockHolder": "ui/hud/unlock_holder",
       "_cameraFollow": "ui/hud/camera_follow", "_tips": "ui/hud/tips", "_tutorial": "ui/hud/tutorial",
       "_panels": "data/inventory/panels", "_blocked": "data/inventory/blocked",
       "_selectionSettings": "data/selection"},
      {"type": "SpeedAndAdvertInstaller", "_canvas": "ui/speed_canvas", "_timeScaleView": "ui/time_scale_panel",
       "_advView": "ui/adv_window", "_advData": "data/sandbox_adverts"}]}},
      "children": {"Target": {"components": {"CameraTarget": {}}},
                   "Camera": {"position": [0, 2, -12], "components": {"Camera": {"_offset": [0, 0, -12]}}}}})";

// Nothing opens the HUD, so nothing is drawn, and the window's list is built all the same.
class SaveWindow : public RelaunchedSandboxTest {
 protected:
  // The base class's default scope has no UI installer, so the template with one is passed in; the
  // base keeps it for each later Open().
  SaveWindow() : RelaunchedSandboxTest(kScopeWithUi) {}
  // This and the accessors below look things up in the current scope at each call, because Open()
  // replaces it. A reference kept across Open() would belong to the old scope.
  GameSaveController& Window() { return scope->Get<GameSaveController>(); }
  GameSaveView& View() { return *Window().View; }
  ISaveDataProvider& Provider() { return scope->Get<ISaveDataProvider>(); }
  // Each cell as its button's name, with "+delete" where it can be deleted and "+fallback" where it shows no picture.
  std::vector<std::string> Cells() {
    std::vector<std::string> cells;
    for (const Ref<GameSavePanel>& panel : Window().Panels()) {
      // The button's name tells the kinds of cell apart: AutoSave, SaveSlot or NewSave.
      std::string cell = panel->LoadButton->Self().Name();
      if (panel->DeleteButton->Self().IsActiveSelf()) cell += "+delete";
      if (panel->FallbackImage->IsActiveSelf()) cell += "+fallback";
      cells.push_back(cell);
    }
    return cells;
  }
  // Goes through the window and not straight to the provider, so the name is cut and the cells are
  // rebuilt as for a player. The picture keeps "+fallback" out of the cell.
  void StoreSlot(const std::string& name) { Window().StoreNewSave(name, std::make_shared<Image>(4, 4)); }
};

TEST_F(SaveWindow, ListsTheAutosaveAndEverySlotAndOffersANewSaveUntilThereAreEleven) {
  EXPECT_EQ(Cells(), (std::vector<std::string>{"NewSave"}));
  EXPECT_EQ(Window().ProposedName(), "Save1");
  // The autosave is stored behind the window's back and shows up once the next StoreSlot rebuilds
  // the list.
  ASSERT_TRUE(Provider().SaveAutoSave(scope->Get<ISandboxSaveService>().CreateSave(std::string(kAutoSaveName)),
                                      std::make_shared<Image>(4, 4)));
  for (int i = 0; i < 3; ++i) StoreSlot(Window().ProposedName());
  // The autosave does not count towards the number: three slots give Save4.
  EXPECT_EQ(Window().ProposedName(), "Save4");
  EXPECT_EQ(Cells(),
            (std::vector<std::string>{"AutoSave", "SaveSlot+delete", "SaveSlot+delete", "SaveSlot+delete", "NewSave"}));
  // Seven more make ten slots. With the autosave and the NewSave cell that is 12 cells.
  for (int i = 3; i < 10; ++i) StoreSlot(Window().ProposedName());
  EXPECT_EQ(Cells().size(), 12u);
  EXPECT_EQ(Cells().back(), "NewSave");
  // The eleventh slot takes the place of the NewSave cell, so the count stays at 12 while the last
  // cell changes.
  StoreSlot("eleventh");
  EXPECT_EQ(Cells().size(), 12u);
  EXPECT_EQ(Cells().back(), "SaveSlot+delete");

  // A delete from its cell rebuilds the list, and a relaunch lists the same saves in the same order.
  Window().DeleteSave(Window().Panels()[1]->SaveRef);
  Open();
  ASSERT_EQ(Cells().size(), 12u);
  EXPECT_EQ(Window().Panels()[1]->NameText->Value(), "Save2");
  EXPECT_EQ(Window().Panels()[10]->NameText->Value(), "eleventh");
  EXPECT_EQ(Cells().back(), "NewSave");
}

TEST_F(SaveWindow, ANewSlotKeepsTheFirstSixteenUtf16UnitsOfItsNameAndNeverHalfAPair) {
  // The first and last names are 17 units long and lose one. An empty name is stored as it is and
  // does not stop the save.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Seventeen letters", "Seventeen letter"},
      {"", ""},
      // The pair would be the 16th and 17th units: it goes whole.
      {"fifteen letters\U0001F600", "fifteen letters"},
      {"沙盒里的一个很长很长很长很长的名字", "沙盒里的一个很长很长很长很长的名"},
  };
  for (const auto& [name, stored] : cases) {
    StoreSlot(name);
    // A new slot is added at the end of the provider's list, so back() is the one just stored.
    EXPECT_EQ(Provider().ChacheSaves().back().Data->Name, stored) << name;
  }
}

TEST_F(SaveWindow, AnImportIsANewSlotOfTheSharedSaveWithTheFallbackPictureAndEmptiesTheClipboard) {
  StoreSlot("shared");
  // Refers to the save behind the Data pointer and not to an entry of the list, which grows with
  // the import below.
  const GameSave& slot = *Provider().ChacheSaves()[0].Data;
  // What the share button puts on the clipboard: the save without its picture.
  GameSave shared = slot;
  shared.PreviewImage.clear();
  Input& input = SystemOf<Input>();
  // White space round the text stands for what a chat or a note may add when a save is copied; the
  // import has to ignore it.
  input.SetClipboard("  " + CompressContent(shared) + "\n");

  EXPECT_TRUE(Window().LoadShare());
  EXPECT_EQ(input.Clipboard(), "");
  ASSERT_EQ(Provider().ChacheSaves().size(), 2u);
  const GameSave& imported = *Provider().ChacheSaves()[1].Data;
  // Name and date come from the shared save, not from the moment of import. The picture is left
  // out of the comparison because the shared text had none.
  EXPECT_EQ(imported.Name, slot.Name);
  EXPECT_EQ(imported.TimeStamp, slot.TimeStamp);
  EXPECT_EQ(imported.SavableData, slot.SavableData);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"SaveSlot+delete", "SaveSlot+delete+fallback", "NewSave"}));
  const std::deque<std::string>& sent = scope->Get<frame::Analytics>().Sent();
  // Storing the first slot may have sent events too, so only the last two are compared; this check
  // keeps end() - 2 within the queue.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()),
            (std::vector<std::string>{"SaveSystem:CreateSave", "SaveSystem:LoadFromShare"}));

  // Opened, it shows the same fallback, not its blank placeholder; loaded, the autosave it becomes shows it too.
  const Ref<SceneObject> confirm = View().LoadConfirmPanel->Self().Find("Panel");
  // There is no autosave yet, so panel 0 is the original slot and panel 1 the import.
  Window().OnLoadClick(*Window().Panels()[1]);
  EXPECT_TRUE(confirm->Find("Fallback")->IsActiveSelf());
  EXPECT_FALSE(confirm->Find("Picture")->IsActiveSelf());
  // The same panel is used for both saves, so opening one with a picture must switch the fallback
  // off again.
  Window().OnLoadClick(*Window().Panels()[0]);
  EXPECT_FALSE(confirm->Find("Fallback")->IsActiveSelf()) << "a save with a picture shows it";
  // Loading writes the chosen save as the autosave before the scene is reloaded, which is why it
  // succeeds here and is listed after Open().
  ASSERT_TRUE(scope->Get<ISandboxSaveService>().LoadSave(Provider().ChacheSaves()[1]));
  // This world has no sandbox scene to reload; the autosave is on disk all the same.
  EXPECT_EQ(TakeErrors().size(), 1u);
  Open();
  EXPECT_EQ(Cells(),
            (std::vector<std::string>{"AutoSave+fallback", "SaveSlot+delete", "SaveSlot+delete+fallback", "NewSave"}));
}

TEST_F(SaveWindow, AClipboardThatHoldsNoSaveOrCannotBeStoredIsLeftAsItWas) {
  GameSave save;
  save.SavableData.push_back({std::string(kRepositoryKey), R"({"ObjectSaveDatas":[]})"});
  const std::string good = CompressContent(save);
  Input& input = SystemOf<Input>();
  // Nothing at all, two texts that do not unpack, and a well-formed save without records, which is
  // refused as well.
  for (const std::string& text :
       {std::string(), std::string("H4sIAAAAAA"), std::string("H4sI not a save at all"), CompressContent(GameSave{})}) {
    input.SetClipboard(text);
    EXPECT_FALSE(Window().LoadShare()) << text;
    EXPECT_EQ(input.Clipboard(), text);
  }
  // The text is good this time and only the write fails. The setting holds until it is cleared,
  // and EXPECT, unlike ASSERT, lets the test reach that line even if the import wrongly succeeds.
  FailWritesAt(WriteStep::Rename);
  input.SetClipboard(good);
  EXPECT_FALSE(Window().LoadShare());
  FailWritesAt(std::nullopt);
  // The clipboard may be emptied only after the slot is stored; otherwise a failed write would
  // lose the shared save.
  EXPECT_EQ(input.Clipboard(), good);
  EXPECT_TRUE(Provider().ChacheSaves().empty());
  EXPECT_EQ(Cells(), (std::vector<std::string>{"NewSave"}));
}

}  // namespace
}  // namespace sandbox
