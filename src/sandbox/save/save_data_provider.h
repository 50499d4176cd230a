#pragma once

// The save files of the sandbox: every slot save and the autosave, read at the scene's start and kept in memory
// with their preview pictures. A change writes only the file it changes, by temporary file and rename, and a slot's
// write or delete that fails is logged and leaves memory as it was, so no slot is listed that is not on disk. The
// autosave is the one exception: one that the disk refuses is kept in memory all the same and handed to the next
// scene's provider, so that a full disk costs the player a load nothing. A damaged autosave is set aside, never
// written over.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "sandbox/save/game_save.h"

namespace engine {
struct Image;
}

namespace frame {
class IInGamePrefs;
}

namespace sandbox {

// One save held in memory. Equal only to itself: the same record, path and picture.
struct DataComposite {
  std::shared_ptr<GameSave> Data;
  // Empty for a save that has no file yet.
  std::filesystem::path PathToFile;
  std::shared_ptr<engine::Image> Texture;

  explicit operator bool() const { return Data != nullptr; }
  bool operator==(const DataComposite& other) const {
    return Data == other.Data && PathToFile == other.PathToFile && Texture == other.Texture;
  }
};

class ISaveDataProvider : public Interface {
 public:
  // The slot saves, in slot-number order and then as made.
  virtual const std::vector<DataComposite>& ChacheSaves() const = 0;
  // Empty until an autosave is read or written.
  virtual const DataComposite& AutoSave() const = 0;
  // Writes every file again. False when one could not be written; the others still are.
  virtual bool SaveSaves() = 0;
  // Each of these is false, with a warning, when its file was not written or deleted, and then changes nothing in
  // memory. OnStatusChange follows each change that reached the disk.
  //
  // The autosave is the exception: it is kept in memory and for the rest of the run even when its file was not
  // written, and then the warning is given once until a write succeeds. OnStatusChange follows it either way.
  virtual bool SaveAutoSave(std::shared_ptr<GameSave> autosave, std::shared_ptr<engine::Image> preview) = 0;
  // Nothing, and false, without a save or a picture. The new slot never takes the file of another.
  virtual bool CreateSave(std::shared_ptr<GameSave> save, std::shared_ptr<engine::Image> preview) = 0;
  virtual bool DeleteSave(const DataComposite& save) = 0;
  virtual const Signal<>& OnStatusChange() const = 0;
};

class SaveDataProvider final : public Service, public ISaveDataProvider {
 public:
  static constexpr std::string_view kSavePath = "saves";
  static constexpr std::string_view kAutoSaveFile = "autosave.save";
  // The packed autosave that the disk refused, kept for the rest of the run in the application's memory.
  static constexpr std::string_view kUnwrittenAutoSaveKey = "UNWRITTEN_AUTO_SAVE";

  // The folder "saves" in the player's data folder; with no data folder (a test's world) saves stay in memory.
  SaveDataProvider();
  // For tests: another folder.
  explicit SaveDataProvider(std::filesystem::path folder) : _runtimePath(std::move(folder)) {}

  // The application's memory, which carries an unwritten autosave from one scene to the next; none in tests.
  void Inject(Scope& scope) override;
  // Reads every slot file and the autosave, and creates an empty autosave file when there is none. Removes what
  // a killed write left behind.
  void Start() override;

  const std::vector<DataComposite>& ChacheSaves() const override { return _chacheSaves; }
  const DataComposite& AutoSave() const override { return _autoSave; }
  bool SaveSaves() override;
  bool SaveAutoSave(std::shared_ptr<GameSave> autosave, std::shared_ptr<engine::Image> preview) override;
  bool CreateSave(std::shared_ptr<GameSave> save, std::shared_ptr<engine::Image> preview) override;
  bool DeleteSave(const DataComposite& save) override;
  const Signal<>& OnStatusChange() const override { return _onStatusChange; }

  const std::filesystem::path& Folder() const { return _runtimePath; }
  // The save a file holds, with its decoded preview; empty for a missing, empty, overlarge or damaged file (logged
  // as a warning, apart from a missing or empty one).
  static std::optional<DataComposite> LoadSaveFile(const std::filesystem::path& path);
  // The same for a packed text that is said to come from `path`.
  static std::optional<DataComposite> FromText(std::string_view text, const std::filesystem::path& path);
  // The slot number of a file named "save{n}.save"; empty for any other name, temporaries included.
  static std::optional<int> SlotNumber(const std::filesystem::path& path);

 private:
  void StartAutoSave();
  void SetAsideIfDamaged(const std::filesystem::path& autosave);
  // A refused write is logged as a warning unless it was `told` already.
  bool Write(const DataComposite& save, bool told = false);
  bool AutoSaveUnwritten() const;
  std::optional<std::filesystem::path> FreeSlotPath() const;

  std::vector<DataComposite> _chacheSaves;
  DataComposite _autoSave;
  std::filesystem::path _runtimePath;
  Signal<> _onStatusChange;
  Ref<frame::IInGamePrefs> _session;
  // A damaged autosave could not be moved out of the way.
  bool _autoSaveBlocked = false;
};

}  // namespace sandbox
