#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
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

std::string Failed(std::string_view step, const fs::path& path) {
  return fmt::format("could not {} {}: {}", step, path.string(), std::strerror(errno));
}

// Closes the descriptor however the write ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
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

std::string WriteAndSync(const fs::path& temporary, std::string_view contents) {
  if (Fails(WriteStep::Create)) return Failed("create", temporary);
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) return Failed("create", temporary);
  while (!contents.empty()) {
    // A failed write leaves half the contents behind in the temporary, as a full disk does.
    if (failingStep == WriteStep::Write) {
      [[maybe_unused]] const ssize_t half = ::write(file.Get(), contents.data(), contents.size() / 2);
      Fails(WriteStep::Write);
      return Failed("write", temporary);
    }
    const ssize_t written = ::write(file.Get(), contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Failed("write", temporary);
    contents.remove_prefix(static_cast<size_t>(written));
  }
  if (Fails(WriteStep::Sync) || ::fsync(file.Get()) != 0) return Failed("sync", temporary);
  if (!file.Close() || Fails(WriteStep::Close)) return Failed("close", temporary);
  return {};
}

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
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  fs::path temporary = file;
  temporary += fmt::format(".{}.tmp", ::getpid());
  if (std::string error = WriteAndSync(temporary, contents); !error.empty()) {
    ::unlink(temporary.c_str());
    return {error};
  }
  if (Fails(WriteStep::Rename) || ::rename(temporary.c_str(), file.c_str()) != 0) {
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

std::optional<std::string> ReadWholeFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace engine
