/*
 * Turns the running sandbox into save records and back. For a save, each saveable adds one keyed
 * JSON record; the repository saver's record lists the characters, objects and weapons. Loading
 * goes through a scene reload: LoadSave stores the chosen save as the autosave and reloads the
 * scene, and PostStart then starts LoadData from that autosave. LoadData hands each record to its
 * saveable in turn, and the repository saver creates its entities over several frames. While any
 * of this runs, leaving the scene does not write the autosave.
 */
#include "sandbox/save/sandbox_save_service.h"

#include <cmath>
#include <limits>
#include <map>

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/scene_loader.h"
#include "frame/settings/game_setting.h"
#include "frame/utils/pictures.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/save/save_data_provider.h"
#include "sandbox/scene/hud_controllers.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {
namespace {

// The character keeps its own part of the record: where its body stands, its health, dancing and facing.
CharacterExtraData SaveCharacter(const cast::Character& character) {
  const cast::CharacterExtraData own = character.Save();
  CharacterExtraData data;
  data.BodyTransformData.Position = JsonVector3::From(own.Position);
  data.BodyTransformData.Rotation = JsonQuaternion::From(own.Rotation);
  data.BodyTransformData.Scale = JsonVector3::From(own.Scale);
  data.Health = own.Health;
  data.IsDancing = own.IsDancing;
  data.TargetRotation = JsonQuaternion::From(own.TargetRotation);
  return data;
}

// A saved health of 150 on a character whose maximum is 100 becomes 100, and a NaN leaves the
// current health. The body's rotation goes through AsQuat and comes out normalised, unlike the
// target rotation. Quat takes W first, while the record lists it last.
void LoadCharacter(cast::Character& character, const CharacterExtraData& data) {
  cast::CharacterExtraData own;
  own.Position = data.BodyTransformData.Position.AsVec();
  own.Rotation = data.BodyTransformData.Rotation.AsQuat();
  own.Scale = data.BodyTransformData.Scale.AsVec();
  // A health that went bad in the file is no health to set, and none is more than the character can have.
  own.Health = std::isfinite(data.Health) ? std::min(data.Health, character.Health().MaxHealth())
                                          : character.Health().CurrentHealth();
  own.IsDancing = data.IsDancing;
  // Kept raw: the character keeps the facing it has when this one is worn down to nothing.
  own.TargetRotation = Quat(data.TargetRotation.W, data.TargetRotation.X, data.TargetRotation.Y, data.TargetRotation.Z);
  character.Load(own);
}

// A place that went bad in the file is skipped, with the rest of the scene still loading.
bool Placeable(const TransformData& transform, const std::string& id) {
  if (transform.HasSanePosition()) return true;
  LogWarning("a saved \"{}\" stands at no real place and is skipped", id);
  return false;
}

// An empty reference counts as not writable, so the loops in Build need no check of their own.
template <class T>
bool Writable(const Ref<T>& entity) {
  return entity && entity->CanSave();
}

}  // namespace

SandboxSaveService::SandboxSaveService(frame::ISceneLoaderService& sceneLoaderService, ISaveDataProvider& dataProvider,
                                       engine::Camera& camera)
    : _sceneLoaderService(sceneLoaderService), _dataProvider(dataProvider), _camera(&camera) {}

// The order found here is used twice: CreateSave writes the records in it and LoadData loads them
// in it.
void SandboxSaveService::Inject(Scope& scope) { _saveables = scope.All<ISaveable>(); }

void SandboxSaveService::Start() {
  // Cancelled first, so that a second Start doesn't leave two subscriptions writing the autosave
  // twice.
  _onSceneChange.Cancel();
  _onSceneChange = _sceneLoaderService.OnSceneChange().Subscribe(*this, [this] { SaveData(); });
}

void SandboxSaveService::PostStart() {
  const DataComposite& autosave = _dataProvider.AutoSave();
  if (!autosave) return;
  // A flag of 1 skips the autosave for one start: it is set back to 0 here, so the next start
  // loads again. Without an autosave the method has already returned and the flag stays as it was.
  if (Prefs().GetInt(frame::Consts::AUTO_SAVE_KEY) == 1) {
    Prefs().SetInt(frame::Consts::AUTO_SAVE_KEY, 0);
    return;
  }
  // The handle is kept for IsLoading, and running under the token lets Dispose end the load.
  _load = _cancellationTokenSource.Run(LoadData(autosave.Data));
}

void SandboxSaveService::Dispose() {
  _onSceneChange.Cancel();
  // Stops a load halfway, along with the repository saver's own load, which runs under the same
  // token.
  _cancellationTokenSource.EndActivities();
}

// Both checks are needed. _load covers the loop that hands out the records, but a load it started
// may take more frames than the pause after it and still be running when the loop is done.
bool SandboxSaveService::IsLoading() const {
  return _load.IsRunning() || std::ranges::any_of(_saveableLoads, &ActivityHandle::IsRunning);
}

// The shared pointer is taken by value, so the coroutine itself keeps the save alive across its
// pauses, and `record`, which points into it, stays valid.
Task<> SandboxSaveService::LoadData(std::shared_ptr<GameSave> save) {
  for (const Ref<ISaveable>& saveable : _saveables) {
    if (!saveable) continue;
    const sandbox::SaveData* record = save->Find(saveable->Key());
    // A missing record ends the whole loop: saveables before it keep what they loaded, and those
    // after it are not asked.
    if (!record) {
      LogWarning("the save holds no \"{}\"; the rest of it is not loaded", saveable->Key());
      co_return;
    }
    _saveableLoads.push_back(saveable->LoadData(*record, _cancellationTokenSource));
    co_await Delay(kLoadPause);
  }
}

std::shared_ptr<Image> SandboxSaveService::TakePreview() const {
  return std::make_shared<Image>(frame::TakeScreenShoot(kPreviewPixels, kPreviewPixels));
}

void SandboxSaveService::SaveData() {
  // The autosave on disk is the whole scene that was loaded; a scene half rebuilt from it would be less.
  if (IsLoading()) {
    LogInfo("the sandbox is left while it loads; the autosave stays as it was");
    return;
  }
  // A failed write is logged by the provider, and the player leaves all the same.
  _dataProvider.SaveAutoSave(CreateSave(std::string(kAutoSaveName)), TakePreview());
}

// The name is stored as given, so a caller with typed text cuts it first. PreviewImage is left
// empty here; the picture goes to the provider as a separate argument.
std::shared_ptr<GameSave> SandboxSaveService::CreateSave(const std::string& name) {
  auto save = std::make_shared<GameSave>();
  for (const Ref<ISaveable>& saveable : _saveables) {
    if (saveable) save->SavableData.push_back(saveable->SaveData());
  }
  save->Name = name;
  save->TimeStamp = ShortDate();
  return save;
}

bool SandboxSaveService::LoadSave(const DataComposite& save) {
  if (!save) return false;
  // A copy of the record, because the rename below would otherwise change the slot's own save
  // through the shared pointer.
  auto autosave = std::make_shared<GameSave>(*save.Data);
  autosave->Name = kAutoSaveName;
  // A disk that refuses the file does not stop the load: the provider keeps the autosave for the fresh scene.
  _dataProvider.SaveAutoSave(autosave, save.Texture ? save.Texture : std::make_shared<Image>(1, 1));
  // The flag must be 0 before the scene loads again, or PostStart would skip the autosave just
  // stored and the chosen save would not appear.
  Prefs().SetInt(frame::Consts::AUTO_SAVE_KEY, 0);
  // Loaded through World and not through _sceneLoaderService, whose change event is the one
  // SaveData is subscribed to.
  World::Current().LoadScene(World::Current().SceneName());
  return true;
}

// NameKey is written as the FactoryId, and Load passes it back to the factory and to MostOf, so a
// changed key cuts older saves off from their entity.
RepositoryData SandboxRepositorySaver::Build() const {
  RepositoryData data;
  for (const Ref<cast::Character>& character : _repository.Characters().Items()) {
    if (Writable(character)) data.CharacterSaveDatas.push_back({character->NameKey(), SaveCharacter(*character)});
  }
  for (const Ref<world::AbstractObject>& object : _repository.AbstractObjects().Items()) {
    if (Writable(object)) data.ObjectSaveDatas.push_back({object->NameKey(), TransformData::From(object->Self())});
  }
  for (const Ref<cast::Weapon>& weapon : _repository.Weapons().Items()) {
    if (Writable(weapon)) data.WeaponSaveDatas.push_back({weapon->NameKey(), TransformData::From(weapon->Self())});
  }
  return data;
}

sandbox::SaveData SandboxRepositorySaver::SaveData() { return {std::string(kRepositoryKey), ToJson(Build())}; }

// Empty or unreadable data gives an empty handle and leaves the yard as it is. A good record is
// moved into the coroutine, which therefore doesn't depend on `data` after the return.
ActivityHandle SandboxRepositorySaver::LoadData(const sandbox::SaveData& data, Lifetime& token) {
  if (data.Data.empty()) return {};
  std::optional<RepositoryData> record = ParseRepositoryData(data.Data);
  if (!record) return {};
  return token.Run(Load(std::move(*record)));
}

// Each of the three may be absent: without settings characters have no cap, without panels items
// have no limit, and without the conversation the player gets no message, though the warning is
// still logged.
void SandboxRepositorySaver::Inject(Scope& scope) {
  _settings = scope.Find<frame::ISettingsManager>();
  _panels = scope.Find<InventoryPanels>();
  _conversation = scope.Find<ConversationController>();
}

// The first inventory item with this id decides. An id that no panel lists has no limit, and so
// has every id when there are no panels.
int SandboxRepositorySaver::MostOf(std::string_view id) const {
  if (!_panels) return std::numeric_limits<int>::max();
  for (const Asset<frame::PanelData>& panel : _panels->Panels) {
    for (const Asset<frame::GroupData>& group : panel->GroupData) {
      for (const Asset<frame::ObjectDataSo>& item : group->ObjectsDataSo) {
        if (item->ObjectData().FactoryId == id) return item->ObjectData().MaxCount;
      }
    }
  }
  return std::numeric_limits<int>::max();
}

void SandboxRepositorySaver::SayLeftOut(size_t count) {
  LogWarning("the save holds more than the yard takes: {} things were left out", count);
  if (!_conversation) return;
  // The callbacks hold their own reference to the dialog instead of `this`, so they don't depend
  // on the saver when a button is pressed.
  const Ref<ConversationController> dialog = _conversation;
  const auto close = [dialog] {
    if (dialog) dialog->Hide();
  };
  // With fmt::runtime the message is not checked when compiled; a placeholder that doesn't fit the
  // single count throws here.
  _conversation->Show(fmt::format(fmt::runtime(kLeftOutMessage), count), close, close);
}

// Takes the data by value because `made` keeps pointers into it across the frame waits. Objects,
// characters and weapons are each created after a wait of their own, which spreads the work over
// frames.
Task<> SandboxRepositorySaver::Load(RepositoryData data) {
  // How many of each item stand in the yard, those already there first, and how many of each it takes.
  std::map<std::string, int, std::less<>> placed;
  // Remembers MostOf's answers, so the panels are searched once per id and not once per record.
  std::map<std::string, int, std::less<>> most;
  for (const Ref<world::AbstractObject>& object : _repository.AbstractObjects().Items()) {
    if (object) ++placed[object->NameKey()];
  }
  for (const Ref<cast::Weapon>& weapon : _repository.Weapons().Items()) {
    if (weapon) ++placed[weapon->NameKey()];
  }
  size_t leftOut = 0;
  // Counts a refusal but takes no place itself; `placed` grows after the factory has made
  // something, so a failed creation uses up no room. With a limit of 3, two already standing and
  // four records, one is created and three are left out.
  const auto hasRoom = [&](const std::string& id) {
    const auto [limit, isNew] = most.try_emplace(id, 0);
    if (isNew) limit->second = MostOf(id);
    if (placed[id] < limit->second) return true;
    ++leftOut;
    return false;
  };

  co_await NextFrame();
  for (const ObjectSaveData& object : data.ObjectSaveDatas) {
    // The place is checked first, so a record with a bad position is logged but not counted among
    // the things left out for lack of room.
    if (!Placeable(object.Transform, object.FactoryId) || !hasRoom(object.FactoryId)) continue;
    if (_factory.Create<world::AbstractObject>(object.FactoryId, object.Transform.Position.AsVec(),
                                               object.Transform.Rotation.AsQuat())) {
      ++placed[object.FactoryId];
    }
  }
  co_await NextFrame();
  // Each character made is kept with its own record, so an id that makes nothing shifts no one's state.
  std::vector<std::pair<Ref<cast::Character>, const CharacterExtraData*>> made;
  const int mostCharacters = _settings ? frame::MostCharacters(*_settings) : std::numeric_limits<int>::max();
  for (const CharacterSaveData& character : data.CharacterSaveDatas) {
    const TransformData& body = character.ExtraData.BodyTransformData;
    if (!Placeable(body, character.FactoryId)) continue;
    // Unlike items, characters share one cap over all ids, compared with the repository's live
    // count, so those already in the yard take up room too.
    if (_repository.Characters().Count().Value() >= mostCharacters) {
      ++leftOut;
      continue;
    }
    if (Ref<cast::Character> created =
            _factory.Create<cast::Character>(character.FactoryId, body.Position.AsVec(), body.Rotation.AsQuat())) {
      // The pointer holds because `data` is not changed after this point.
      made.emplace_back(created, &character.ExtraData);
    }
  }
  co_await NextFrame();
  for (const WeaponSaveData& weapon : data.WeaponSaveDatas) {
    if (!Placeable(weapon.Transform, weapon.FactoryId) || !hasRoom(weapon.FactoryId)) continue;
    if (_factory.Create<cast::Weapon>(weapon.FactoryId, weapon.Transform.Position.AsVec(),
                                      weapon.Transform.Rotation.AsQuat())) {
      ++placed[weapon.FactoryId];
    }
  }
  // State is set last, at least one frame after the characters were made, so one that has gone in
  // the meantime is skipped.
  for (const auto& [character, extra] : made) {
    if (character) LoadCharacter(*character, *extra);
  }
  // One message covers all three kinds, with their refusals added together.
  if (leftOut > 0) SayLeftOut(leftOut);
}

}  // namespace sandbox
