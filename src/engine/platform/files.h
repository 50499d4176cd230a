#pragma once

// Where the game keeps the player's files, and how it writes them so that a crash never leaves half a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a write: empty on success, otherwise the step that failed and the system's reason.
struct FileWriteResult {
  std::string Error;

  explicit operator bool() const { return Error.empty(); }
};

// `override` when given, else $XDG_DATA_HOME/tumbleyard, else ~/.local/share/tumbleyard. Created when missing;
// throws std::runtime_error, with a message for the player, when it cannot be.
std::filesystem::path DataFolder(const std::filesystem::path& override = {});

// The steps of WriteFileSafely, in order.
enum class WriteStep { Create, Write, Sync, Close, Rename, OpenFolder, SyncFolder };

// For tests of what survives a failed write: from now on every write fails at that step, as a full disk or a pulled
// card would make it; none lets them succeed again.
void FailWritesAt(std::optional<WriteStep> step);

// Writes to a temporary name beside `file`, syncs it, renames it over `file` and syncs the folder, checking each
// step. On failure `file` is as it was and the temporary is gone.
FileWriteResult WriteFileSafely(const std::filesystem::path& file, std::string_view contents);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine
