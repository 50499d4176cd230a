#pragma once

// Where the game keeps the player's files, and how it writes them so that a crash never leaves half a file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"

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

// Larger than any file the game writes; a reader that knows its own bound passes that.
inline constexpr size_t kMaxReadBytes = 64 * 1024 * 1024;

// Removes the temporaries in `folder` that WriteFileSafely made in a process which no longer runs: a write cut
// short by a crash or a kill. Those of a running game are left to it.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

// Where a damaged `file` is set aside: beside it, with the date of `today`, and never over an earlier one.
std::filesystem::path SetAsideName(const std::filesystem::path& file, Clock::Date today);

// The whole file, or nothing, with a warning naming the file, when it cannot be read or holds more than `limit`
// bytes. The size is looked at before anything is read, so an enormous file costs neither memory nor time.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t limit = kMaxReadBytes);

}  // namespace engine
