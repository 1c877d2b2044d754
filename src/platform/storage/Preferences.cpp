#include "platform/storage/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// How many bad files are kept aside at most, as .corrupt, .corrupt.2, .corrupt.3 and so on.
constexpr int kMaxCorruptCopies = 100;
constexpr std::size_t kMaxQuotedValue = 40;

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// A key as it appears in the file, quoted and escaped; bytes that are not UTF-8 show as U+FFFD.
std::string QuotedKey(std::string_view key) {
  return Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsValidUtf8(std::string_view text) {
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

struct FileContents {
  bool missing = false;
  std::string text;
  std::string problem;
};

FileContents ReadWholeFile(const fs::path& file) {
  FileContents contents;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file yet, or not even its folder, is the first run and not an error.
    contents.missing = errno == ENOENT || errno == ENOTDIR;
    if (!contents.missing) contents.problem = "cannot be read: " + ErrnoText(errno);
    return contents;
  }
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      contents.text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      contents.problem = "cannot be read: " + ErrnoText(errno);
      break;
    }
  }
  ::close(fd);
  return contents;
}

std::optional<std::int32_t> ToInt32(const Json& value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Non-negative whole numbers parse as unsigned, negative ones as signed.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

// Reads preferences from the file's text; returns what is wrong, or nothing when all is well.
std::string Parse(const std::string& text, MemoryPreferences& values) {
  if (text.empty()) return "is empty";
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return "malformed JSON at byte " + std::to_string(error.byte);
  }
  if (!json.is_object()) return std::string("holds a JSON ") + json.type_name() + ", not an object";
  MemoryPreferences parsed;
  for (const auto& [key, value] : json.items()) {
    std::optional<std::int32_t> number = ToInt32(value);
    if (!number) {
      std::string shown = value.dump();
      if (shown.size() > kMaxQuotedValue) shown = shown.substr(0, kMaxQuotedValue) + "...";
      return "value of key " + QuotedKey(key) + " is " + shown + ", not a 32-bit integer";
    }
    parsed.SetInt(key, *number);
  }
  values = std::move(parsed);
  return {};
}

// The first of <file>.corrupt, <file>.corrupt.2, ... that is free, so no earlier copy is lost.
fs::path CorruptCopyName(const fs::path& file) {
  fs::path candidate = fs::path(file) += ".corrupt";
  for (int copy = 2; copy <= kMaxCorruptCopies; ++copy) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(candidate, error))) break;
    candidate = fs::path(file) += ".corrupt." + std::to_string(copy);
  }
  return candidate;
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

// Replaces the file with text through a temporary file in the same folder, so that the rename
// that puts it in place is atomic. Returns what went wrong, or nothing once the file is replaced.
std::string ReplaceFile(const fs::path& file, std::string_view text) {
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create folder " + Quoted(folder) + ": " + error.message();
  std::string temporary = (folder / file.filename()).string() + ".tmp-XXXXXX";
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

}  // namespace

bool MemoryPreferences::HasKey(std::string_view key) const {
  return _values.find(key) != _values.end();
}

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t fallback) const {
  auto found = _values.find(key);
  return found != _values.end() ? found->second : fallback;
}

void MemoryPreferences::SetInt(std::string_view key, std::int32_t value) {
  _values.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto found = _values.find(key);
  if (found != _values.end()) _values.erase(found);
}

FilePreferences::FilePreferences(std::filesystem::path file) : _file(std::move(file)) {
  Load();
}

bool FilePreferences::HasKey(std::string_view key) const {
  return _values.HasKey(key);
}

std::int32_t FilePreferences::GetInt(std::string_view key, std::int32_t fallback) const {
  return _values.GetInt(key, fallback);
}

void FilePreferences::SetInt(std::string_view key, std::int32_t value) {
  if (!IsValidUtf8(key)) {
    Log::Error(Describe() + ": key " + QuotedKey(key) + " is not valid UTF-8; ignored");
    return;
  }
  _values.SetInt(key, value);
  Save(key);
}

void FilePreferences::DeleteKey(std::string_view key) {
  _values.DeleteKey(key);
  Save(key);
}

void FilePreferences::Load() {
  FileContents contents = ReadWholeFile(_file);
  if (contents.missing) return;
  std::string problem =
      contents.problem.empty() ? Parse(contents.text, _values) : std::move(contents.problem);
  if (!problem.empty()) SetAside(problem);
}

void FilePreferences::SetAside(std::string_view problem) {
  fs::path copy = CorruptCopyName(_file);
  std::error_code error;
  fs::rename(_file, copy, error);
  std::string message =
      Describe() + ": " + std::string(problem) + "; starting with empty preferences";
  if (error) {
    _canSave = false;
    Log::Error(message + " and saving nothing, since the file cannot be moved to " + Quoted(copy) +
               ": " + error.message());
  } else {
    Log::Error(message + "; the file is kept as " + Quoted(copy));
  }
}

void FilePreferences::Save(std::string_view change) {
  if (!_canSave) return;
  Json json = Json::object();
  for (const auto& [key, value] : _values.All()) json[key] = value;
  std::string failure = ReplaceFile(_file, json.dump(2) + "\n");
  if (!failure.empty()) {
    Log::Error(Describe() + ": cannot save the change to " + QuotedKey(change) + ": " + failure +
               "; it is kept until the game closes");
  }
}

std::string FilePreferences::Describe() const {
  return "preferences file " + Quoted(_file);
}

std::filesystem::path DefaultPreferencesFile() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / "rayrunner" / "preferences.json";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "rayrunner" / "preferences.json";
  }
  return "./rayrunner-preferences.json";
}

}  // namespace engine
