#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "characters/character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "combat/weapon.h"
#include "engine/container/scope_root.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/scene_loader.h"
#include "sandbox/camera/camera_controller.h"
#include "sandbox/sandbox_scope.h"
#include "sandbox/save/sandbox_save_service.h"
#include "sandbox/save/save_data_provider.h"
#include "support/world_test.h"
#include "temp_folder.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"

namespace sandbox {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<GameSave> Named(std::string name) {
  auto save = std::make_shared<GameSave>();
  save->SavableData.push_back({std::string(kRepositoryKey), R"({"ObjectSaveDatas":[]})"});
  save->Name = std::move(name);
  return save;
}

std::shared_ptr<Image> Picture() { return std::make_shared<Image>(2, 2); }

class SaveFiles : public WorldTest {
 protected:
  // A provider that has read the folder, as at a scene's start.
  std::unique_ptr<SaveDataProvider> Launch() {
    auto provider = std::make_unique<SaveDataProvider>(folder.Path());
    provider->Start();
    return provider;
  }
  std::vector<std::string> Names(const SaveDataProvider& provider) {
    std::vector<std::string> names;
    for (const DataComposite& save : provider.ChacheSaves()) names.push_back(save.Data->Name);
    return names;
  }
  // What every file in the folder holds, by name; unreadable ones as "?".
  std::map<std::string, std::string> OnDisk() {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
      const std::optional<DataComposite> save = SaveDataProvider::LoadSaveFile(entry.path());
      files[entry.path().filename().string()] = save ? save->Data->Name : "?";
    }
    return files;
  }

  TempFolder folder;
};

TEST_F(SaveFiles, ThreeSavesOneDeletedAndANewOneAreThreeDistinctFilesAfterARelaunch) {
  auto provider = Launch();
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"autosave.save", "?"}}));
  int changes = 0;
  const Subscription counting = provider->OnStatusChange().Subscribe([&] { ++changes; });
  for (const char* name : {"one", "two", "three"}) EXPECT_TRUE(provider->CreateSave(Named(name), Picture()));
  EXPECT_TRUE(provider->DeleteSave(provider->ChacheSaves()[0]));
  // Two saves are left, so the count gives 3: that file is taken, and the new slot goes on to 4.
  EXPECT_TRUE(provider->CreateSave(Named("four"), Picture()));
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(OnDisk(),
            (std::map<std::string, std::string>{
                {"autosave.save", "?"}, {"save2.save", "two"}, {"save3.save", "three"}, {"save4.save", "four"}}));
  EXPECT_EQ(Names(*Launch()), (std::vector<std::string>{"two", "three", "four"}));
  EXPECT_FALSE(provider->CreateSave(nullptr, Picture()));
  EXPECT_FALSE(provider->CreateSave(Named("no picture"), nullptr));
}

TEST_F(SaveFiles, ListingSkipsTemporariesDamageAndTheAutosaveAndABadPreviewHidesNothing) {
  auto first = Launch();
  ASSERT_TRUE(first->CreateSave(Named("good"), Picture()));
  ASSERT_TRUE(first->SaveAutoSave(Named("自动保存"), Picture()));
  auto badPreview = Named("bad preview");
  badPreview->PreviewImage = std::string(200, 'Q');
  ASSERT_TRUE(WriteFileSafely(folder.Path() / "save7.save", CompressContent(*badPreview)));
  ASSERT_TRUE(WriteFileSafely(folder.Path() / "save3.save", "damaged beyond reading"));
  ASSERT_TRUE(WriteFileSafely(folder.Path() / "save1.save.123.tmp", CompressContent(*Named("temporary"))));
  ASSERT_TRUE(WriteFileSafely(folder.Path() / "notes.txt", CompressContent(*Named("stray"))));
  auto provider = Launch();
  EXPECT_EQ(Names(*provider), (std::vector<std::string>{"good", "bad preview"}));
  EXPECT_EQ(provider->ChacheSaves()[1].Texture->Width, 1);
  EXPECT_EQ(provider->ChacheSaves()[0].Texture->Width, 2);
  EXPECT_EQ(provider->AutoSave().Data->Name, "自动保存");
  // The damaged file's number is not free: a new slot goes past it and leaves it for the player to recover.
  ASSERT_TRUE(provider->CreateSave(Named("new"), Picture()));
  EXPECT_EQ(provider->ChacheSaves().back().PathToFile.filename(), "save4.save");
  EXPECT_EQ(*ReadWholeFile(folder.Path() / "save3.save"), "damaged beyond reading");
}

TEST_F(SaveFiles, AWriteThatFailsAtAnyStepLeavesEveryEarlierSaveAndReportsNothingDone) {
  for (const WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Close,
                               WriteStep::Rename, WriteStep::OpenFolder, WriteStep::SyncFolder}) {
    fs::remove_all(folder.Path());
    auto provider = Launch();
    ASSERT_TRUE(provider->CreateSave(Named("kept"), Picture()));
    ASSERT_TRUE(provider->SaveAutoSave(Named("autosave"), Picture()));
    const std::map<std::string, std::string> before = OnDisk();
    int changes = 0;
    const Subscription counting = provider->OnStatusChange().Subscribe([&] { ++changes; });

    FailWritesAt(step);
    EXPECT_FALSE(provider->CreateSave(Named("new"), Picture()));
    EXPECT_EQ(changes, 0);
    // The autosave stays in memory all the same, for the scene that the player goes on to.
    EXPECT_FALSE(provider->SaveAutoSave(Named("newer autosave"), Picture()));
    FailWritesAt(std::nullopt);

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Names(*provider), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(provider->AutoSave().Data->Name, "newer autosave");
    // Up to the rename the folder is as it was. Past it the new files stand but may not last, so the slots are
    // untouched and the autosave holds one whole save or the other; no temporary is left either way.
    std::map<std::string, std::string> after = OnDisk();
    if (step < WriteStep::OpenFolder) {
      EXPECT_EQ(after, before) << static_cast<int>(step);
    } else {
      EXPECT_EQ(after["save1.save"], "kept");
      EXPECT_EQ(after["autosave.save"], "newer autosave");
      EXPECT_EQ(after.size(), 3u);
    }
  }
}

TEST_F(SaveFiles, ADeleteThatFailsKeepsTheSlotListed) {
  auto provider = Launch();
  ASSERT_TRUE(provider->CreateSave(Named("stuck"), Picture()));
  // A folder with something in it where the file was cannot be removed as a file.
  const fs::path path = provider->ChacheSaves()[0].PathToFile;
  fs::remove(path);
  fs::create_directories(path / "inside");
  EXPECT_FALSE(provider->DeleteSave(provider->ChacheSaves()[0]));
  EXPECT_EQ(Names(*provider), (std::vector<std::string>{"stuck"}));
}

// A slot file that cannot even be looked at (here a link that leads to itself) ends the search for a free number.
TEST_F(SaveFiles, ANewSaveThatCannotCheckItsFileFailsAtOnce) {
  auto provider = Launch();
  fs::create_symlink("save1.save", folder.Path() / "save1.save");
  EXPECT_FALSE(provider->CreateSave(Named("new"), Picture()));
  EXPECT_TRUE(provider->ChacheSaves().empty());
}

TEST_F(SaveFiles, ADamagedAutosaveIsSetAsideAndNeverWrittenOver) {
  ASSERT_TRUE(WriteFileSafely(folder.Path() / "autosave.save", "damaged beyond reading"));
  auto provider = Launch();
  EXPECT_FALSE(provider->AutoSave());
  ASSERT_TRUE(provider->SaveAutoSave(Named("next home"), Picture()));
  std::map<std::string, std::string> files = OnDisk();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files["autosave.save"], "next home");
  const std::string aside = std::prev(files.end())->first;
  EXPECT_TRUE(aside.starts_with("autosave.save.damaged-")) << aside;
  EXPECT_EQ(*ReadWholeFile(folder.Path() / aside), "damaged beyond reading");
}

// What a write killed halfway left behind goes at the next start; a temporary of a game that still runs stays.
TEST_F(SaveFiles, TheTemporariesOfAKilledWriteAreRemovedAtStart) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string killed = fmt::format("save1.save.{}.tmp", gone), running = fmt::format("save2.save.{}.tmp", 1);
  for (const std::string& name : {killed, running}) ASSERT_TRUE(WriteFileSafely(folder.Path() / name, "half"));
  Launch();
  EXPECT_FALSE(fs::exists(folder.Path() / killed));
  EXPECT_TRUE(fs::exists(folder.Path() / running));
}

}  // namespace
}  // namespace sandbox

namespace sandbox {
namespace {

// A sandbox scope on the shipped tables whose saves go to a fresh folder; made again as a relaunch would.
class SandboxSaves : public RelaunchedSandboxTest {
 protected:
  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  world::ISandboxRepository& Repository() { return scope->Get<world::ISandboxRepository>(); }
  ISaveDataProvider& Provider() { return scope->Get<ISaveDataProvider>(); }
  SandboxSaveService& Service() { return dynamic_cast<SandboxSaveService&>(scope->Get<ISandboxSaveService>()); }
  CameraController& Camera() { return dynamic_cast<CameraController&>(scope->Get<ICameraController>()); }
  // Where the repository's objects stand, in its order.
  std::vector<Vec3> Places() {
    std::vector<Vec3> places;
    for (const Ref<world::AbstractObject>& object : Repository().AbstractObjects()) {
      places.push_back(object->Self().Position());
    }
    return places;
  }
};

TEST_F(SandboxSaves, TheAutosaveBringsBackTheCratesAndTheZoomAfterARelaunch) {
  Factory().Create<world::AbstractObject>("crate", {-4, 3, 0});
  Factory().Create<world::AbstractObject>("crate", {5, 6, 0}, Euler(0, 0, 30));
  Camera().SetZoom(21);
  const std::vector<Vec3> saved = Places();
  const std::shared_ptr<GameSave> save = Service().CreateSave(std::string(kAutoSaveName));
  // Contents first, then the camera, as the scope lists its saveables.
  ASSERT_EQ(save->SavableData.size(), 2u);
  EXPECT_EQ(save->SavableData[0].Key, kRepositoryKey);
  EXPECT_EQ(save->SavableData[1].Key, kCameraKey);
  ASSERT_TRUE(Provider().SaveAutoSave(save, std::make_shared<Image>(1, 1)));

  Open();
  EXPECT_TRUE(Service().IsLoading());
  RunFrames(1);
  // The crates come back where they were, turned as their template is.
  const std::vector<Vec3> loaded = Places();
  ASSERT_EQ(loaded.size(), 2u);
  for (size_t i = 0; i < loaded.size(); ++i) EXPECT_LT(Distance(loaded[i], saved[i]), 0.05f) << i;
  EXPECT_NEAR(Angle(Repository().AbstractObjects().Items()[1]->Self().Rotation(), Quat()), 0, 1e-3f);
  RunFor(0.6f);
  EXPECT_FALSE(Service().IsLoading());
  EXPECT_FLOAT_EQ(Camera().Zoom(), 21);
}

TEST_F(SandboxSaves, ALoadSkipsUnknownIdsAndBadPlacesAndTheSkipPreferenceOnce) {
  GameSave save;
  const auto crate = [](std::string id, std::string x) {
    return R"({"FactoryId":")" + id + R"(","TransformData":{"Position":{"X":)" + x + R"(,"Y":1,"Z":0}}})";
  };
  save.SavableData = {{std::string(kRepositoryKey), R"({"ObjectSaveDatas":[)" + crate("no such prop", "0") + "," +
                                                        crate("crate", "1e30") + "," + crate("crate", "2") + "]}"},
                      {std::string(kCameraKey), R"({"Zoom":1e30,"targetTransform":{}})"}};
  ASSERT_TRUE(Provider().SaveAutoSave(std::make_shared<GameSave>(save), std::make_shared<Image>(1, 1)));
  const float zoom = Camera().Zoom();

  Prefs().SetInt(frame::Consts::AUTO_SAVE_KEY, 1);
  Open();
  RunFor(0.6f);
  EXPECT_TRUE(Places().empty());
  EXPECT_EQ(Prefs().GetInt(frame::Consts::AUTO_SAVE_KEY), 0);

  Open();
  RunFrames(1);
  ASSERT_EQ(Places().size(), 1u);
  EXPECT_LT(Distance(Places()[0], {2, 1, 0}), 0.05f);
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(Camera().Zoom(), zoom);
}

TEST_F(SandboxSaves, PeopleComeBackWithTheirHealthDancingAndFacingBesideTheirGunsEachWithItsOwnRecord) {
  const Ref<cast::Character> slim = Factory().Create<cast::Character>("slim", {-2, 0, 0}, Euler(0, 90, 0));
  const Ref<cast::Character> butch = Factory().Create<cast::Character>("butch", {3, 0, 0}, Euler(0, -90, 0));
  Factory().Create<cast::Weapon>("rifle", {0.5f, 0.3f, 0});
  RunFrames(2);
  slim->HealthRecord().GetDamageSilent(35);
  slim->Locomotion().Dance(true);
  slim->TargetRotation = Euler(0, 90, 0);
  butch->TargetRotation = Euler(0, -90, 0);
  const std::shared_ptr<GameSave> save = Service().CreateSave(std::string(kAutoSaveName));
  std::optional<RepositoryData> record = ParseRepositoryData(save->Find(kRepositoryKey)->Data);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->CharacterSaveDatas.size(), 2u);
  EXPECT_FLOAT_EQ(record->CharacterSaveDatas[0].ExtraData.Health, 65);
  EXPECT_TRUE(record->CharacterSaveDatas[0].ExtraData.IsDancing);
  ASSERT_EQ(record->WeaponSaveDatas.size(), 1u);
  EXPECT_EQ(record->WeaponSaveDatas[0].FactoryId, "rifle");
  // An id that makes no one, first in the list, takes no one's record with it.
  record->CharacterSaveDatas.insert(record->CharacterSaveDatas.begin(), record->CharacterSaveDatas[1]);
  record->CharacterSaveDatas[0].FactoryId = "nobody";
  save->SavableData[0].Data = ToJson(*record);
  ASSERT_TRUE(Provider().SaveAutoSave(save, std::make_shared<Image>(1, 1)));

  Open();
  RunFor(0.8f);
  EXPECT_FALSE(Service().IsLoading());
  const auto& people = Repository().Characters().Items();
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0]->NameKey(), "slim");
  EXPECT_FLOAT_EQ(people[0]->Health().CurrentHealth(), 65);
  EXPECT_TRUE(people[0]->Locomotion().IsDancing());
  EXPECT_LT(Angle(people[0]->TargetRotation, Euler(0, 90, 0)), 1);
  EXPECT_LT(Distance(people[0]->Body().Position(), {-2, 0, 0}), 0.1f);
  EXPECT_EQ(people[1]->NameKey(), "butch");
  EXPECT_FLOAT_EQ(people[1]->Health().CurrentHealth(), people[1]->Health().MaxHealth());
  EXPECT_FALSE(people[1]->Locomotion().IsDancing());
  EXPECT_LT(Angle(people[1]->TargetRotation, Euler(0, -90, 0)), 1);
  ASSERT_EQ(Repository().Weapons().Items().size(), 1u);
  EXPECT_EQ(Repository().Weapons().Items()[0]->NameKey(), "rifle");
  // Made where it lay; with no floor under this scene it has been falling since.
  EXPECT_NEAR(Repository().Weapons().Items()[0]->Self().Position().x, 0.5f, 0.05f);
}

}  // namespace
}  // namespace sandbox
