#include "platform/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// mkstemp replaces the six X with letters and digits.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::string_view kUniqueTemplate = "XXXXXX";

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

bool IsTemporaryName(std::string_view name, const std::string& fileName) {
  const std::string prefix = fileName + std::string(kTemporaryMark);
  if (name.size() != prefix.size() + kUniqueTemplate.size() || !name.starts_with(prefix)) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Writes everything and makes sure it reached the disk; always closes fd.
std::string WriteAndSync(int fd, std::string_view text) {
  std::string failure;
  while (!text.empty() && failure.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written >= 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno != EINTR) {
      failure = "cannot write: " + ErrnoText(errno);
    }
  }
  if (failure.empty() && ::fsync(fd) != 0) failure = "cannot flush to disk: " + ErrnoText(errno);
  if (::close(fd) != 0 && failure.empty()) failure = "cannot close: " + ErrnoText(errno);
  return failure;
}

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// Holds an exclusive lock on a folder while it lives. Locking the folder leaves no lock file
// behind; the system drops the lock when a process dies, so a killed save never blocks the next.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : _fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (_fd < 0) {
      _failure = "cannot open folder " + Quoted(folder) + ": " + ErrnoText(errno);
      return;
    }
    // A file system without locks still saves, only without this guard.
    while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (_fd >= 0) ::close(_fd);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::string& Failure() const { return _failure; }

 private:
  int _fd;
  std::string _failure;
};

}  // namespace

FileRead ReadSmallRegularFile(const fs::path& file, std::size_t maxBytes) {
  FileRead result;
  // Non-blocking, so that opening a FIFO returns at once; reads of a regular file never block.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    result.outcome = errno == ENOENT || errno == ENOTDIR ? FileRead::Outcome::Missing
                                                         : FileRead::Outcome::Unreadable;
    result.problem = "cannot be read: " + ErrnoText(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.outcome = FileRead::Outcome::Unreadable;
    result.problem = "cannot be read: " + ErrnoText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.outcome = FileRead::Outcome::Unusable;
    result.problem = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
  } else {
    result.outcome = FileRead::Outcome::Read;
    char buffer[4096];
    // One byte past the limit tells a file at the limit from one that grew beyond it.
    while (result.text.size() <= maxBytes) {
      ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count > 0) {
        result.text.append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0) {
        break;
      } else if (errno != EINTR) {
        result.outcome = FileRead::Outcome::Unreadable;
        result.problem = "cannot be read: " + ErrnoText(errno);
        break;
      }
    }
    if (result.outcome == FileRead::Outcome::Read && result.text.size() > maxBytes) {
      result.outcome = FileRead::Outcome::Unusable;
      result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
    }
  }
  if (result.outcome != FileRead::Outcome::Read) result.text.clear();
  ::close(fd);
  return result;
}

std::string ReplaceFileAtomically(const fs::path& file, std::string_view text) {
  fs::path folder = FolderOf(file);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create folder " + Quoted(folder) + ": " + error.message();
  std::string temporary = (folder / file.filename()).string() + std::string(kTemporaryMark) +
                          std::string(kUniqueTemplate);
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    return "cannot create a temporary file in " + Quoted(folder) + ": " + ErrnoText(errno);
  }
  std::string failure = WriteAndSync(fd, text);
  if (failure.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
    failure = "cannot move " + Quoted(temporary) + " into place: " + ErrnoText(errno);
  }
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return failure;
  }
  // The new file is complete already; syncing the folder only makes the rename itself survive a
  // power cut, so a failure here is not worth reporting.
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return {};
}

fs::path FollowLinks(const fs::path& file) {
  // As many links as the system itself follows before it gives up on a loop.
  constexpr int kMostLinks = 40;
  fs::path target = file;
  for (int links = 0; links < kMostLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
    fs::path next = fs::read_symlink(target, error);
    if (error) return target;
    target = next.is_absolute() ? next : FolderOf(target) / next;
  }
  return target;
}

std::string UpdateFileAtomically(const fs::path& file, std::size_t maxBytes,
                                 const ComposeFile& compose) {
  const fs::path target = FollowLinks(file);
  const fs::path folder = FolderOf(target);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create folder " + Quoted(folder) + ": " + error.message();
  FolderLock lock(folder);
  if (!lock.Failure().empty()) return lock.Failure();
  const FileRead current = ReadSmallRegularFile(target, maxBytes);
  if (current.outcome == FileRead::Outcome::Unreadable) return "the file " + current.problem;
  return ReplaceFileAtomically(target, compose(current));
}

int RemoveTemporaryLeftovers(const fs::path& file) {
  const std::string fileName = file.filename().string();
  std::error_code error;
  fs::directory_iterator entries(FolderOf(file), error);
  int removed = 0;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path& path = entries->path();
    std::error_code ignored;
    // Only what mkstemp made for this file: a regular file of exactly that name's shape.
    if (IsTemporaryName(path.filename().string(), fileName) &&
        fs::is_regular_file(fs::symlink_status(path, ignored)) && fs::remove(path, ignored)) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace engine
