/*
 * Resolves the folder for the player's files, and replaces, reads, sets aside and clears up files
 * in it. A write fills a temporary, syncs it and renames it over the target, so the target's name
 * leads to the old contents or the new, not to a mixture. Each step that fails hands back a text
 * built from errno, and an empty text means success. The step chosen through FailWritesAt is
 * shared by all writes in the process. The process id in a temporary's name ties writing to
 * cleaning up, which spares temporaries whose writer still runs.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFolderName = "tumbleyard";
std::optional<WriteStep> failingStep;

// True, with errno set as an input-output error would, when a test asked this step to fail.
bool Fails(WriteStep step) {
  if (failingStep != step) return false;
  errno = EIO;
  return true;
}

// Reads errno, so it must run before any other call that could change it.
std::string Failed(std::string_view step, const fs::path& path) {
  return fmt::format("could not {} {}: {}", step, path.string(), std::strerror(errno));
}

// Closes the descriptor however the write ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  // A copy would close the same number twice, and by then that number may belong to another open
  // file.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  int Get() const { return _fd; }
  // A close can report a failed write that the writes themselves did not.
  bool Close() { return ::close(std::exchange(_fd, -1)) == 0; }

 private:
  int _fd;
};

// Empty on success. The sync comes before the caller's rename, since otherwise the new name could
// survive a power cut while its data did not.
std::string WriteAndSync(const fs::path& temporary, std::string_view contents) {
  if (Fails(WriteStep::Create)) return Failed("create", temporary);
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) return Failed("create", temporary);
  while (!contents.empty()) {
    // A failed write leaves half the contents behind in the temporary, as a full disk does.
    if (failingStep == WriteStep::Write) {
      [[maybe_unused]] const ssize_t half = ::write(file.Get(), contents.data(), contents.size() / 2);
      // Called only to set errno, after the real write above may have changed it.
      Fails(WriteStep::Write);
      return Failed("write", temporary);
    }
    // The system may take fewer bytes than offered. If it takes 3 of 10, the loop comes round with
    // the remaining 7.
    const ssize_t written = ::write(file.Get(), contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, or a write that makes no progress would loop forever.
    if (written <= 0) return Failed("write", temporary);
    contents.remove_prefix(static_cast<size_t>(written));
  }
  if (Fails(WriteStep::Sync) || ::fsync(file.Get()) != 0) return Failed("sync", temporary);
  // The real close runs first, so the descriptor is released even when a test fails this step.
  if (!file.Close() || Fails(WriteStep::Close)) return Failed("close", temporary);
  return {};
}

// The process id in a temporary's name "{file}.{pid}.tmp", or none for any other name.
std::optional<pid_t> WriterOf(const fs::path& path) {
  const std::string name = path.filename().string();
  constexpr std::string_view kSuffix = ".tmp";
  if (!name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view stem(name.data(), name.size() - kSuffix.size());
  // For "prefs.json.4321.tmp" the stem is "prefs.json.4321" and its last dot stands before 4321. A
  // dot at position 0 means that no file name precedes the id.
  const size_t dot = stem.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(stem.data() + dot + 1, stem.data() + stem.size(), pid);
  // The digits must run to the end of the stem, so "a.12x.tmp" is refused. Zero and negative ids
  // are refused because kill takes them for groups of processes.
  if (error != std::errc() || end != stem.data() + stem.size() || pid <= 0) return std::nullopt;
  return pid;
}

// Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does but
// belongs to someone else. An id since reused by another process counts as running, so that
// temporary stays.
bool Runs(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

fs::path DataFolder(const fs::path& override) {
  fs::path folder = override;
  if (folder.empty()) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The standard asks that a relative XDG_DATA_HOME be ignored.
    if (dataHome && fs::path(dataHome).is_absolute()) {
      folder = fs::path(dataHome) / kFolderName;
    } else if (home && *home) {
      folder = fs::path(home) / ".local/share" / kFolderName;
    } else {
      throw std::runtime_error("There is no home folder to keep the game's files in (set HOME or use --data-dir)");
    }
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder)) {
    throw std::runtime_error(fmt::format("Could not make the folder {} for the game's files: {}", folder.string(),
                                         error ? error.message() : "something else is in the way"));
  }
  return folder;
}

void FailWritesAt(std::optional<WriteStep> step) { failingStep = step; }

FileWriteResult WriteFileSafely(const fs::path& file, std::string_view contents) {
  // A bare name such as "prefs.json" has no parent, and its folder is the current one.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  fs::path temporary = file;
  // Appended to the file's own name, so the temporary shares its folder; a rename cannot cross
  // file systems.
  temporary += fmt::format(".{}.tmp", ::getpid());
  if (std::string error = WriteAndSync(temporary, contents); !error.empty()) {
    ::unlink(temporary.c_str());
    return {error};
  }
  if (Fails(WriteStep::Rename) || ::rename(temporary.c_str(), file.c_str()) != 0) {
    // Built before the unlink, which could overwrite the errno of the rename.
    FileWriteResult result{Failed("rename onto", file)};
    ::unlink(temporary.c_str());
    return result;
  }
  // The rename is only durable once the folder that holds it is.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (Fails(WriteStep::OpenFolder) || directory.Get() < 0) return {Failed("open the folder", folder)};
  if (Fails(WriteStep::SyncFolder) || ::fsync(directory.Get()) != 0) return {Failed("sync the folder", folder)};
  return {};
}

void RemoveAbandonedTemporaries(const fs::path& folder) {
  std::error_code error;
  // A folder that cannot be opened gives an empty iteration, so nothing is removed.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::optional<pid_t> writer = WriterOf(entry.path());
    if (!writer || Runs(*writer) || !entry.is_regular_file(error)) continue;
    if (fs::remove(entry.path(), error)) LogInfo("removed {}, left by a write that never ended", entry.path().string());
  }
}

fs::path SetAsideName(const fs::path& file, Clock::Date today) {
  const std::time_t time = std::chrono::system_clock::to_time_t(today);
  std::tm parts{};
  // In UTC, so the stamp does not depend on the machine's time zone.
  gmtime_r(&time, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &parts);
  fs::path aside = file;
  aside += fmt::format(".damaged-{}", stamp);
  std::error_code error;
  // A second file set aside within the same second gets "-2" after the stamp, the next "-3".
  for (int copy = 2; fs::exists(aside, error); ++copy) {
    aside = file;
    aside += fmt::format(".damaged-{}-{}", stamp, copy);
  }
  return aside;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, size_t limit) {
  FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (descriptor.Get() < 0 || ::fstat(descriptor.Get(), &status) != 0) {
    if (errno != ENOENT) LogWarning("{} could not be read: {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  if (static_cast<uintmax_t>(status.st_size) > limit) {
    LogWarning("{} is not read: it holds {} bytes, and no such file of the game holds more than {}", file.string(),
               status.st_size, limit);
    return std::nullopt;
  }
  // Read to its end, in case it grew since the look, but never past the bound.
  std::string text(static_cast<size_t>(status.st_size), '\0');
  size_t length = 0;
  for (;;) {
    if (length == text.size()) {
      if (text.size() > limit) break;
      // One byte past the limit is enough to prove the file too long. With a limit of 150, a file
      // of 100 bytes that grows to 200 gets a buffer of 151, fills it and is refused below. An
      // unchanged file also comes here once, as only a read of 0 bytes shows its end.
      text.resize(std::min(limit + 1, std::max<size_t>(text.size() * 2, 4096)));
    }
    const ssize_t read = ::read(descriptor.Get(), text.data() + length, text.size() - length);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      LogWarning("{} could not be read: {}", file.string(), std::strerror(errno));
      return std::nullopt;
    }
    if (read == 0) break;
    length += static_cast<size_t>(read);
  }
  if (length > limit) {
    LogWarning("{} is not read: it grew past {} bytes while it was read", file.string(), limit);
    return std::nullopt;
  }
  text.resize(length);
  return text;
}

}  // namespace engine
