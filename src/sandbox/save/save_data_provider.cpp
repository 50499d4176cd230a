/*
 * Keeps the saves in memory in step with their files. Start lists the slot files by number and
 * then settles the autosave, which comes from its file or from the text the session holds after a
 * refused write. CreateSave and DeleteSave change the disk first and the list only on success,
 * while SaveAutoSave replaces the one in memory before it tries the disk. Packed saves reach the
 * disk through Write alone, and without a folder it reports success and touches nothing.
 */
#include "sandbox/save/save_data_provider.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "frame/prefs/player_prefs.h"
#include "frame/utils/pictures.h"

namespace sandbox {
namespace fs = std::filesystem;

SaveDataProvider::SaveDataProvider() {
  // The preferences were opened on the player's data folder at boot; a world without them keeps saves in memory.
  if (const fs::path& prefs = Prefs().File(); !prefs.empty()) _runtimePath = prefs.parent_path() / kSavePath;
}

// "save12.save" has 11 characters; less 4 for the prefix and 5 for the suffix, the 2 digits of 12
// remain. "autosave.save" fails on the prefix, so the autosave is not listed as a slot.
std::optional<int> SaveDataProvider::SlotNumber(const fs::path& path) {
  const std::string name = path.filename().string();
  constexpr std::string_view kPrefix = "save", kSuffix = ".save";
  // The size test refuses "save.save", which has no digits, and keeps the unsigned subtraction
  // below from wrapping round.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits(name.data() + kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number has to use up the whole text: in "save1a.save" parsing stops at the a. One too
  // large for an int sets the error, and a minus sign is parsed, so the sign needs its own test.
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0) return std::nullopt;
  return number;
}

std::optional<DataComposite> SaveDataProvider::LoadSaveFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const std::optional<std::string> text = ReadWholeFile(path, kMaxSaveText);
  if (!text) {
    LogWarning("the save {} could not be read", path.string());
    return std::nullopt;
  }
  // An empty file is what StartAutoSave makes as a placeholder, not damage, so it is passed over
  // without a warning.
  if (text->empty()) return std::nullopt;
  std::optional<DataComposite> save = FromText(*text, path);
  if (!save) LogWarning("the save {} holds no save", path.string());
  return save;
}

std::optional<DataComposite> SaveDataProvider::FromText(std::string_view text, const fs::path& path) {
  std::optional<GameSave> save = DecompressContent(text);
  if (!save) return std::nullopt;
  // The picture is decoded before the next line moves the record away.
  auto picture = std::make_shared<Image>(frame::Base64ToTexture(save->PreviewImage));
  return DataComposite{std::make_shared<GameSave>(std::move(*save)), path, std::move(picture)};
}

void SaveDataProvider::Inject(Scope& scope) { _session = scope.Find<frame::IInGamePrefs>(); }

void SaveDataProvider::Start() {
  if (_runtimePath.empty()) return;
  std::error_code error;
  fs::create_directories(_runtimePath, error);
  if (error) LogWarning("the save folder {} could not be made: {}", _runtimePath.string(), error.message());
  RemoveAbandonedTemporaries(_runtimePath);
  std::vector<std::pair<int, fs::path>> slots;
  for (const fs::directory_entry& entry : fs::directory_iterator(_runtimePath, error)) {
    if (const std::optional<int> number = SlotNumber(entry.path())) slots.emplace_back(*number, entry.path());
  }
  // Listed by number, so the slots keep their order from one launch to the next.
  std::ranges::sort(slots);
  // A file that does not load is left out of the list but stays on disk, where FreeSlotPath still
  // finds its number taken.
  for (const auto& [number, path] : slots) {
    if (std::optional<DataComposite> save = LoadSaveFile(path)) _chacheSaves.push_back(std::move(*save));
  }
  StartAutoSave();
}

void SaveDataProvider::StartAutoSave() {
  const fs::path autosave = _runtimePath / kAutoSaveFile;
  if (std::optional<DataComposite> save = LoadSaveFile(autosave)) {
    _autoSave = std::move(*save);
  } else {
    // A missing or empty file gets here too, and is left alone by the size check inside.
    SetAsideIfDamaged(autosave);
  }
  std::error_code error;
  // A damaged autosave that was moved aside has freed the name, so the placeholder is made; one
  // that could not be moved still exists and is kept.
  if (!fs::exists(autosave, error) && !error) {
    if (const FileWriteResult written = WriteFileSafely(autosave, ""); !written) {
      LogWarning("the empty autosave could not be made: {}", written.Error);
    }
  }
  // One that the disk refused in an earlier scene of this run is newer than the file: kept, and tried again.
  const std::string unwritten = _session ? _session->GetString(kUnwrittenAutoSaveKey) : std::string();
  if (unwritten.empty()) return;
  if (std::optional<DataComposite> save = FromText(unwritten, autosave)) {
    _autoSave = std::move(*save);
    // If the disk takes it now, Write clears the session's text; otherwise the text stays for the
    // next scene.
    Write(_autoSave, /*told=*/true);
  } else {
    // A text that does not unpack would fail again in each later scene, so it is dropped.
    _session->SetString(kUnwrittenAutoSaveKey, "");
  }
}

// An autosave that is there but unreadable is moved out of the way, so that the next autosave does not write over
// what the player may still recover; one that cannot be moved is not written over either.
void SaveDataProvider::SetAsideIfDamaged(const fs::path& autosave) {
  std::error_code error;
  const uintmax_t size = fs::file_size(autosave, error);
  if (error || size == 0) return;
  const fs::path aside = SetAsideName(autosave, Time().Calendar());
  fs::rename(autosave, aside, error);
  if (error) {
    LogWarning("the damaged autosave {} could not be set aside ({}); it will not be written over", autosave.string(),
               error.message());
    // Nothing resets this, so Write refuses the autosave for the life of this provider; slots are
    // still written.
    _autoSaveBlocked = true;
    return;
  }
  LogWarning("the autosave was damaged; it is kept as {} and the sandbox starts without it", aside.filename().string());
}

bool SaveDataProvider::Write(const DataComposite& save, bool told) {
  // Nothing to write counts as success, so an autosave that was never made does not turn the
  // result of SaveSaves false.
  if (!save || save.PathToFile.empty() || _runtimePath.empty()) return true;
  const bool autosave = save.PathToFile.filename() == kAutoSaveFile;
  if (autosave && _autoSaveBlocked) {
    if (!told) LogWarning("the autosave is not written: a damaged one that could not be set aside is in its place");
    return false;
  }
  const std::string text = CompressContent(*save.Data);
  const FileWriteResult written = WriteFileSafely(save.PathToFile, text);
  // The text doubles as the flag that AutoSaveUnwritten reads: filled by a refusal, emptied by the
  // next write that succeeds.
  if (autosave && _session) _session->SetString(kUnwrittenAutoSaveKey, written ? std::string() : text);
  if (!written && !told) LogWarning("the save \"{}\" was not written: {}", save.Data->Name, written.Error);
  return static_cast<bool>(written);
}

bool SaveDataProvider::SaveSaves() {
  bool all = true;
  // Write stands to the left of &&, so an earlier failure does not keep the later files from being
  // written.
  for (const DataComposite& save : _chacheSaves) all = Write(save) && all;
  all = Write(_autoSave, AutoSaveUnwritten()) && all;
  _onStatusChange.Emit();
  return all;
}

bool SaveDataProvider::AutoSaveUnwritten() const {
  return _session && !_session->GetString(kUnwrittenAutoSaveKey).empty();
}

bool SaveDataProvider::SaveAutoSave(std::shared_ptr<GameSave> autosave, std::shared_ptr<Image> preview) {
  if (!autosave || !preview) return false;
  autosave->PreviewImage = frame::TextureToBase64(*preview);
  // Told once in a run of refusals: the autosave is written at every scene change, and a full disk stays full.
  const bool told = AutoSaveUnwritten();
  // The flag has to be read before this point, because Write changes the text it is taken from.
  _autoSave = {std::move(autosave), _runtimePath / kAutoSaveFile, std::move(preview)};
  const bool written = Write(_autoSave, told);
  _onStatusChange.Emit();
  return written;
}

// The first number from the count of slots plus 1 that no file on disk has, readable or not; none when the folder
// cannot be looked into.
std::optional<fs::path> SaveDataProvider::FreeSlotPath() const {
  if (_runtimePath.empty()) return fmt::format("save{}.save", _chacheSaves.size() + 1);
  // With save1 and save3 listed the count is 2, so 3 is tried first, found taken, and save4 is
  // returned.
  for (size_t number = _chacheSaves.size() + 1;; ++number) {
    fs::path path = _runtimePath / fmt::format("save{}.save", number);
    std::error_code error;
    const bool taken = fs::exists(path, error);
    if (error) {
      LogWarning("no new save can be made: {} cannot be looked at ({})", path.string(), error.message());
      return std::nullopt;
    }
    if (!taken) return path;
  }
}

bool SaveDataProvider::CreateSave(std::shared_ptr<GameSave> save, std::shared_ptr<Image> preview) {
  if (!save || !preview) return false;
  // The path is settled first, so a failure here leaves the caller's record without a changed
  // picture.
  std::optional<fs::path> path = FreeSlotPath();
  if (!path) return false;
  save->PreviewImage = frame::TextureToBase64(*preview);
  DataComposite composite{std::move(save), std::move(*path), std::move(preview)};
  if (!Write(composite)) return false;
  _chacheSaves.push_back(std::move(composite));
  _onStatusChange.Emit();
  return true;
}

bool SaveDataProvider::DeleteSave(const DataComposite& save) {
  const auto found = std::ranges::find(_chacheSaves, save);
  if (found == _chacheSaves.end()) return false;
  std::error_code error;
  // A file that is already gone is no error to remove, so its entry still leaves the list.
  if (!_runtimePath.empty()) fs::remove(found->PathToFile, error);
  if (error) {
    LogWarning("the save \"{}\" was not deleted: {}", found->Data->Name, error.message());
    return false;
  }
  // The argument may be a reference into this list, so it is not read again after the erase.
  _chacheSaves.erase(found);
  _onStatusChange.Emit();
  return true;
}

}  // namespace sandbox
