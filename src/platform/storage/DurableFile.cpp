#include "platform/storage/DurableFile.h"

#include <fcntl.h>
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
