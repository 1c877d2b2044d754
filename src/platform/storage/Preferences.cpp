/*
 * Holds named integers in memory and, for the file-backed kind, mirrors them to disk. Construction
 * reads the file once; after that, lookups are answered from the map in memory, and each accepted
 * change hands the whole map as text to the background writer. The writer's failures surface
 * later, so they are collected before the next save and after a flush. _canSave gates the saves,
 * and loading clears it when the file has to stay as it is.
 */
#include "platform/storage/Preferences.h"

#include <cstdlib>
#include <system_error>

#include "platform/io/JsonText.h"
#include "platform/log/Log.h"
#include "platform/storage/DurableFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// <file>.corrupt for the newest kept copy, then <file>.corrupt.2 up to the oldest.
fs::path CorruptCopyName(const fs::path& file, int age) {
  // += extends the file name itself, where / would start a new path component. For
  // preferences.json, age 1 gives preferences.json.corrupt and age 3 gives
  // preferences.json.corrupt.3.
  return fs::path(file) += age == 1 ? ".corrupt" : ".corrupt." + std::to_string(age);
}

// Frees <file>.corrupt for a new copy by ageing the kept ones by one, dropping the oldest.
// Fails rather than let a rename replace a copy that is not the oldest.
std::string MakeRoomForCorruptCopy(const fs::path& file, int kept) {
  std::error_code error;
  const fs::path oldest = CorruptCopyName(file, kept);
  // symlink_status looks at the entry itself, so a dangling link under this name counts as present
  // and is removed too.
  if (fs::exists(fs::symlink_status(oldest, error)) && !fs::remove(oldest, error)) {
    return "cannot remove the oldest kept copy " + Quoted(oldest) + ": " + error.message();
  }
  // Runs from old to new so that each rename lands on a name just vacated. With kept = 5, copy 5
  // is removed above, then 4 becomes 5, 3 becomes 4, 2 becomes 3 and 1 becomes 2, which leaves
  // ".corrupt" free.
  for (int age = kept - 1; age >= 1; --age) {
    const fs::path copy = CorruptCopyName(file, age);
    // Gaps in the numbering are normal while fewer than the full number of copies exist.
    if (!fs::exists(fs::symlink_status(copy, error))) continue;
    fs::rename(copy, CorruptCopyName(file, age + 1), error);
    if (error) return "cannot rename the kept copy " + Quoted(copy) + ": " + error.message();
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

// The members are all initialised before the body runs, so Load may fill _values and clear
// _canSave without either being reset afterwards.
FilePreferences::FilePreferences(std::filesystem::path file) : _file(file), _writer(file) {
  Load();
}

FilePreferences::~FilePreferences() {
  // No later Save will collect the outcome of the last write, so it is waited for and reported
  // here, while _writer still exists.
  Flush();
}

bool FilePreferences::HasKey(std::string_view key) const {
  return _values.HasKey(key);
}

std::int32_t FilePreferences::GetInt(std::string_view key, std::int32_t fallback) const {
  return _values.GetInt(key, fallback);
}

void FilePreferences::SetInt(std::string_view key, std::int32_t value) {
  // The key is checked before it enters the map, because the JSON library throws when it has to
  // write a string that is not UTF-8. One such key would make every later save fail.
  if (!IsValidUtf8(key)) {
    Log::Error(Describe() + ": key " + QuotedKey(key) + " is not valid UTF-8; ignored");
    return;
  }
  _values.SetInt(key, value);
  Save();
}

void FilePreferences::DeleteKey(std::string_view key) {
  _values.DeleteKey(key);
  Save();
}

void FilePreferences::Flush() {
  _writer.Flush();
  ReportFailedSave();
}

void FilePreferences::Load() {
  // This has to come before any save is handed to the writer, since a replace under way owns such
  // a temporary file.
  if (int removed = RemoveTemporaryLeftovers(_file); removed > 0) {
    Log::Info(Describe() + ": removed " + std::to_string(removed) +
              " temporary file(s) left by an interrupted save");
  }
  FileRead read = ReadSmallRegularFile(_file, kMaxFileBytes);
  switch (read.outcome) {
    case FileRead::Outcome::Missing:
      return;  // the first run
    case FileRead::Outcome::Unreadable:
      _canSave = false;
      Log::Error(Describe() + ": " + read.problem +
                 "; playing on with empty preferences, and the file is left as it is");
      return;
    case FileRead::Outcome::Unusable:
      SetAside(read.problem);
      return;
    case FileRead::Outcome::Read:
      PreferenceValues values;
      // Parsing fills a separate map, which becomes _values only when the whole text was good.
      if (std::string problem = ParsePreferences(read.text, values); !problem.empty()) {
        SetAside(problem);
      } else {
        _values = MemoryPreferences(std::move(values));
      }
      return;
  }
}

void FilePreferences::SetAside(std::string_view problem) {
  const fs::path copy = CorruptCopyName(_file, 1);
  // Room is made first and the bad file is moved only if that worked, so that the rename cannot
  // replace a kept copy.
  std::string failure = MakeRoomForCorruptCopy(_file, kKeptCorruptCopies);
  if (failure.empty()) {
    std::error_code error;
    fs::rename(_file, copy, error);
    if (error) failure = "cannot move it to " + Quoted(copy) + ": " + error.message();
  }
  std::string message =
      Describe() + ": " + std::string(problem) + "; starting with empty preferences";
  if (!failure.empty()) {
    // The bad file still sits under the real name, and a save would overwrite the only copy of it.
    // After a successful move _canSave stays true, and the next change writes a fresh file.
    _canSave = false;
    Log::Error(message + " and saving nothing, since it cannot be kept aside: " + failure);
  } else {
    Log::Error(message + "; the file is kept as " + Quoted(copy) + " (the newest " +
               std::to_string(kKeptCorruptCopies) + " bad files are kept)");
  }
}

void FilePreferences::Save() {
  ReportFailedSave();
  // The text is built here, on the caller's thread, so the writer gets a finished snapshot and
  // does not touch the map.
  if (_canSave) _writer.Write(FormatPreferences(_values.All()));
}

void FilePreferences::ReportFailedSave() {
  if (std::string failure = _writer.TakeFailure(); !failure.empty()) {
    Log::Error(Describe() + ": cannot save: " + failure +
               "; the changes are kept until the game closes");
  }
}

std::string FilePreferences::Describe() const {
  return "preferences file " + Quoted(_file);
}

std::filesystem::path DefaultPreferencesFile() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // An empty value is not an absolute path either, so it falls through to HOME just like an unset
  // one.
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
