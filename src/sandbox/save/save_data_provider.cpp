#include "sandbox/save/save_data_provider.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/image.h"
#include "frame/utils/pictures.h"

namespace sandbox {
namespace fs = std::filesystem;

SaveDataProvider::SaveDataProvider() {
  // The preferences were opened on the player's data folder at boot; a world without them keeps saves in memory.
  if (const fs::path& prefs = Prefs().File(); !prefs.empty()) _runtimePath = prefs.parent_path() / kSavePath;
}

std::optional<int> SaveDataProvider::SlotNumber(const fs::path& path) {
  const std::string name = path.filename().string();
  constexpr std::string_view kPrefix = "save", kSuffix = ".save";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits(name.data() + kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0) return std::nullopt;
  return number;
}

std::optional<DataComposite> SaveDataProvider::LoadSaveFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    LogWarning("the save {} could not be read", path.string());
    return std::nullopt;
  }
  if (text->empty()) return std::nullopt;
  std::optional<GameSave> save = DecompressContent(*text);
  if (!save) {
    LogWarning("the save {} holds no save and is left aside", path.string());
    return std::nullopt;
  }
  auto picture = std::make_shared<Image>(frame::Base64ToTexture(save->PreviewImage));
  return DataComposite{std::make_shared<GameSave>(std::move(*save)), path, std::move(picture)};
}

void SaveDataProvider::Start() {
  if (_runtimePath.empty()) return;
  std::error_code error;
  fs::create_directories(_runtimePath, error);
  if (error) LogError("the save folder {} could not be made: {}", _runtimePath.string(), error.message());
  std::vector<std::pair<int, fs::path>> slots;
  for (const fs::directory_entry& entry : fs::directory_iterator(_runtimePath, error)) {
    if (const std::optional<int> number = SlotNumber(entry.path())) slots.emplace_back(*number, entry.path());
  }
  // Listed by number, so the slots keep their order from one launch to the next.
  std::ranges::sort(slots);
  for (const auto& [number, path] : slots) {
    if (std::optional<DataComposite> save = LoadSaveFile(path)) _chacheSaves.push_back(std::move(*save));
  }
  const fs::path autosave = _runtimePath / kAutoSaveFile;
  if (std::optional<DataComposite> save = LoadSaveFile(autosave)) _autoSave = std::move(*save);
  if (!fs::exists(autosave, error) && !error) {
    if (const FileWriteResult written = WriteFileSafely(autosave, ""); !written) {
      LogError("the empty autosave could not be made: {}", written.Error);
    }
  }
}

bool SaveDataProvider::Write(const DataComposite& save) {
  if (!save || save.PathToFile.empty() || _runtimePath.empty()) return true;
  const FileWriteResult written = WriteFileSafely(save.PathToFile, CompressContent(*save.Data));
  if (!written) LogError("the save \"{}\" was not written: {}", save.Data->Name, written.Error);
  return static_cast<bool>(written);
}

bool SaveDataProvider::SaveSaves() {
  bool all = true;
  for (const DataComposite& save : _chacheSaves) all = Write(save) && all;
  all = Write(_autoSave) && all;
  _onStatusChange.Emit();
  return all;
}

bool SaveDataProvider::SaveAutoSave(std::shared_ptr<GameSave> autosave, std::shared_ptr<Image> preview) {
  if (!autosave || !preview) return false;
  autosave->PreviewImage = frame::TextureToBase64(*preview);
  DataComposite composite{std::move(autosave), _runtimePath / kAutoSaveFile, std::move(preview)};
  if (!Write(composite)) return false;
  _autoSave = std::move(composite);
  _onStatusChange.Emit();
  return true;
}

// The first number from the count of slots plus 1 that no file on disk has, readable or not.
fs::path SaveDataProvider::FreeSlotPath() const {
  if (_runtimePath.empty()) return fmt::format("save{}.save", _chacheSaves.size() + 1);
  for (size_t number = _chacheSaves.size() + 1;; ++number) {
    fs::path path = _runtimePath / fmt::format("save{}.save", number);
    std::error_code error;
    if (!fs::exists(path, error) && !error) return path;
  }
}

bool SaveDataProvider::CreateSave(std::shared_ptr<GameSave> save, std::shared_ptr<Image> preview) {
  if (!save || !preview) return false;
  save->PreviewImage = frame::TextureToBase64(*preview);
  DataComposite composite{std::move(save), FreeSlotPath(), std::move(preview)};
  if (!Write(composite)) return false;
  _chacheSaves.push_back(std::move(composite));
  _onStatusChange.Emit();
  return true;
}

bool SaveDataProvider::DeleteSave(const DataComposite& save) {
  const auto found = std::ranges::find(_chacheSaves, save);
  if (found == _chacheSaves.end()) return false;
  std::error_code error;
  if (!_runtimePath.empty()) fs::remove(found->PathToFile, error);
  if (error) {
    LogError("the save \"{}\" was not deleted: {}", found->Data->Name, error.message());
    return false;
  }
  _chacheSaves.erase(found);
  _onStatusChange.Emit();
  return true;
}

}  // namespace sandbox
