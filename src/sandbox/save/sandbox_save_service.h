#pragma once

// Saving the sandbox: every saveable service writes one record of a save, the whole scene is autosaved whenever the
// player leaves it through the scene loader, the autosave is loaded into the fresh scene after its start, and a
// chosen save is loaded by making it the autosave and reloading the scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "sandbox/save/saveable.h"

namespace engine {
class Camera;
struct Image;
}  // namespace engine

namespace frame {
class ISceneLoaderService;
class ISettingsManager;
}  // namespace frame

namespace world {
class IMainFactory;
class ISandboxRepository;
}  // namespace world

namespace sandbox {

struct DataComposite;
class ConversationController;
class InventoryPanels;
class ISaveDataProvider;

class ISandboxSaveService : public Interface {
 public:
  // Makes it the autosave and reloads the scene, whether or not the disk took the autosave's file; false, with
  // nothing done, for an empty save.
  virtual bool LoadSave(const DataComposite& save) = 0;
  // A save of the scene as it stands, named, dated and without a preview; nothing is written.
  virtual std::shared_ptr<GameSave> CreateSave(const std::string& name) = 0;
};

class SandboxSaveService final : public Service, public ISandboxSaveService {
 public:
  // Between one saveable's load and the next's, in game seconds.
  static constexpr float kLoadPause = 0.3f;

  SandboxSaveService(frame::ISceneLoaderService& sceneLoaderService, ISaveDataProvider& dataProvider,
                     engine::Camera& camera);

  void Inject(Scope& scope) override;
  void Start() override;
  void PostStart() override;
  void Dispose() override;

  bool LoadSave(const DataComposite& save) override;
  std::shared_ptr<GameSave> CreateSave(const std::string& name) override;

  // True from the start of a load until every saveable has finished it.
  bool IsLoading() const;

 private:
  // On leaving the scene: the autosave, unless a load is still building the scene.
  void SaveData();
  Task<> LoadData(std::shared_ptr<GameSave> save);
  std::shared_ptr<Image> TakePreview() const;

  frame::ISceneLoaderService& _sceneLoaderService;
  std::vector<Ref<ISaveable>> _saveables;
  ISaveDataProvider& _dataProvider;
  Ref<engine::Camera> _camera;
  ActivityHandle _onSceneChange;
  ActivityHandle _load;
  std::vector<ActivityHandle> _saveableLoads;
  // Cancelled on dispose, which stops every load at its next wait.
  Lifetime _cancellationTokenSource;
};

// The scene's contents: the repository's characters, objects and weapons by factory id. A load places no more than
// a finger could: characters up to the main setting's "CHARACTER_MAX_COUNT", and of each inventory item no more than
// its MaxCount; the rest is left out, and the player is told how much.
class SandboxRepositorySaver final : public Service, public ISaveable {
 public:
  // Said over the yard when a load left things out; {} is how many.
  static constexpr std::string_view kLeftOutMessage = "存档超出场景上限，{}个物体未载入";

  SandboxRepositorySaver(world::ISandboxRepository& repository, world::IMainFactory& factory)
      : _repository(repository), _factory(factory) {}

  void Inject(Scope& scope) override;
  std::string_view Key() const override { return kRepositoryKey; }
  sandbox::SaveData SaveData() override;
  ActivityHandle LoadData(const sandbox::SaveData& data, Lifetime& token) override;

  // The record of the repository as it stands.
  RepositoryData Build() const;

 private:
  Task<> Load(RepositoryData data);
  // The most of that item the inventory lets a finger place; items it does not list are not limited here.
  int MostOf(std::string_view id) const;
  void SayLeftOut(size_t count);

  world::ISandboxRepository& _repository;
  world::IMainFactory& _factory;
  // Each may be missing from a scope without the inventory or its dialog.
  Ref<frame::ISettingsManager> _settings;
  Ref<InventoryPanels> _panels;
  Ref<ConversationController> _conversation;
};

}  // namespace sandbox
