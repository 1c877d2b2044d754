/*
 * Serves reads from an in-memory map and merges this run's changes into a JSON file through a
 * background writer. Each accepted change updates that map at once, is folded into a pending map
 * with one entry per key, and then requests a save. The writer calls back to compose the new text
 * from the file's current content, and again once it is saved, so that the changes just applied
 * leave the pending map. A mutex guards the pending map, which both sides use; the callbacks do
 * not touch the in-memory one. What other processes store therefore shows up only at the next
 * construction.
 */
#include "platform/storage/Preferences.h"

#include <algorithm>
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
  // The conditional picks the whole suffix before += appends it, without a separator: age 1 gives
  // "p.json.corrupt", age 3 "p.json.corrupt.3".
  return fs::path(file) += age == 1 ? ".corrupt" : ".corrupt." + std::to_string(age);
}

// Frees <file>.corrupt for a new copy by ageing the kept ones by one, dropping the oldest.
// Fails rather than let a rename replace a copy that is not the oldest.
std::string MakeRoomForCorruptCopy(const fs::path& file, int kept) {
  std::error_code error;
  const fs::path oldest = CorruptCopyName(file, kept);
  if (fs::exists(fs::symlink_status(oldest, error)) && !fs::remove(oldest, error)) {
    return "cannot remove the oldest kept copy " + Quoted(oldest) + ": " + error.message();
  }
  // Goes from old to new so that each target name is already free: with five kept, 4 becomes 5
  // before 3 becomes 4. Upwards, the first rename would overwrite the next copy.
  for (int age = kept - 1; age >= 1; --age) {
    const fs::path copy = CorruptCopyName(file, age);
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

void MemoryPreferences::RaiseInt(std::string_view key, std::int32_t value) {
  auto found = _values.find(key);
  if (found == _values.end()) {
    // A missing key takes any value, even a negative one; it does not count as 0.
    _values.emplace(std::string(key), value);
  } else if (found->second < value) {
    found->second = value;
  }
}

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto found = _values.find(key);
  if (found != _values.end()) _values.erase(found);
}

// The callbacks use the mutex and both change maps, so _writer must stay the last member: it is
// then built after them and destroyed before them.
FilePreferences::FilePreferences(std::filesystem::path file)
    : _file(file),
      _writer(
          file, kMaxFileBytes, [this](const FileRead& current) { return Compose(current); },
          [this] { Saved(); }) {
  Load();
}

FilePreferences::~FilePreferences() {
  Flush();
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
  Record(key, {Change::Kind::Set, value});
}

void FilePreferences::RaiseInt(std::string_view key, std::int32_t value) {
  if (!IsValidUtf8(key)) {
    Log::Error(Describe() + ": key " + QuotedKey(key) + " is not valid UTF-8; ignored");
    return;
  }
  _values.RaiseInt(key, value);
  // Records the requested value, not the resulting one, because the file may hold a greater value
  // from another process, which only Compose can compare.
  Record(key, {Change::Kind::Raise, value});
}

// Recorded even if the key is absent from memory, since the file may still hold it. The key needs
// no UTF-8 check: a delete only erases, so the key never reaches the written text.
void FilePreferences::DeleteKey(std::string_view key) {
  _values.DeleteKey(key);
  Record(key, {Change::Kind::Delete});
}

void FilePreferences::Flush() {
  _writer.Flush();
  ReportFailedSave();
}

void FilePreferences::Load() {
  // Temporaries are created beside the link's target, hence the search there and not beside the
  // link.
  if (int removed = RemoveTemporaryLeftovers(FollowLinks(_file)); removed > 0) {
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
      KeepAside(read.problem, false);
      return;
    case FileRead::Outcome::Read:
      PreferencesRead text = ReadPreferences(read.text);
      ReportIgnored(text.ignored);
      // Must run before the values are moved out, as NothingRead looks at them. Non-integer values
      // count as read too, so a file holding only those is copied, not moved away.
      if (!text.fault.empty()) KeepAside(text.fault, !text.NothingRead());
      _values = MemoryPreferences(std::move(text.values));
      return;
  }
}

void FilePreferences::ReportIgnored(const std::vector<std::string>& ignored) const {
  // A few lines say what is wrong; a file of thousands of odd values does not flood the log.
  constexpr std::size_t kMostReported = 5;
  for (std::size_t i = 0; i < ignored.size() && i < kMostReported; ++i) {
    Log::Warning(Describe() + ": " + ignored[i] + "; it is not used, and the file keeps it");
  }
  if (ignored.size() > kMostReported) {
    Log::Warning(Describe() + ": " + std::to_string(ignored.size() - kMostReported) +
                 " more values are no 32-bit integers; they are not used, and the file keeps them");
  }
}

void FilePreferences::KeepAside(std::string_view problem, bool playOnWithWhatWasRead) {
  const fs::path copy = CorruptCopyName(_file, 1);
  // Has to come first: copy_file refuses an existing target, while rename would silently replace
  // the newest kept copy.
  std::string failure = MakeRoomForCorruptCopy(_file, kKeptCorruptCopies);
  if (failure.empty()) {
    std::error_code error;
    // What was read is saved back into the file by the next change; until then it stays.
    if (playOnWithWhatWasRead) {
      fs::copy_file(_file, copy, error);
    } else {
      fs::rename(_file, copy, error);
    }
    if (error) failure = "cannot keep it as " + Quoted(copy) + ": " + error.message();
  }
  std::string message = Describe() + ": " + std::string(problem) +
                        (playOnWithWhatWasRead ? "; playing on with the values read before it"
                                               : "; starting with empty preferences");
  if (!failure.empty()) {
    // With no copy kept aside, a save would destroy the only one.
    _canSave = false;
    Log::Error(message + " and saving nothing, since it cannot be kept aside: " + failure);
  } else {
    Log::Error(message + "; the file is kept as " + Quoted(copy) + " (the newest " +
               std::to_string(kKeptCorruptCopies) + " bad files are kept)");
  }
}

// Folds a change into the key's pending one: Set 5 then Raise 9 gives Set 9, Raise 9 then Raise 5
// stays Raise 9. The lock ends before Save, as the writer's callbacks take the same mutex.
void FilePreferences::Record(std::string_view key, Change change) {
  {
    std::lock_guard lock(_changesMutex);
    auto [found, added] = _unsaved.try_emplace(std::string(key), change);
    Change& stored = found->second;
    if (!added) {
      // A raise after a set or a delete leaves a known value, whatever the file holds.
      if (change.kind != Change::Kind::Raise) {
        stored = change;
      } else if (stored.kind == Change::Kind::Delete) {
        // Staying a Raise would let the deleted value win: with 10 in the file, Delete then Raise
        // 4 must store 4.
        stored = {Change::Kind::Set, change.value};
      } else {
        stored.value = std::max(stored.value, change.value);
      }
    }
  }
  Save();
}

void FilePreferences::Save() {
  ReportFailedSave();
  // When saving is off, changes still collect in _unsaved but are never written.
  if (_canSave) _writer.Write();
}

std::string FilePreferences::Compose(const FileRead& current) {
  PreferencesRead stored;
  // For a missing or unusable file, stored stays empty and the text is built from the pending
  // changes alone.
  if (current.outcome == FileRead::Outcome::Read) stored = ReadPreferences(current.text);
  {
    std::lock_guard lock(_changesMutex);
    _inFlight = _unsaved;
  }
  for (const auto& [key, change] : _inFlight) {
    // Any change to a key also drops its non-integer value; otherwise a deleted key would be
    // written back with it.
    stored.kept.erase(key);
    auto found = stored.values.find(key);
    switch (change.kind) {
      case Change::Kind::Set:
        stored.values.insert_or_assign(key, change.value);
        break;
      case Change::Kind::Raise:
        if (found == stored.values.end() || found->second < change.value) {
          stored.values.insert_or_assign(key, change.value);
        }
        break;
      case Change::Kind::Delete:
        if (found != stored.values.end()) stored.values.erase(found);
        break;
    }
  }
  return FormatPreferences(stored.values, stored.kept);
}

void FilePreferences::Saved() {
  std::lock_guard lock(_changesMutex);
  for (const auto& [key, change] : _inFlight) {
    auto found = _unsaved.find(key);
    // A change recorded during the write differs from the one applied and stays for the next save:
    // with Set 3 in flight and Set 5 pending, Set 5 remains.
    if (found != _unsaved.end() && found->second == change) _unsaved.erase(found);
  }
  _inFlight.clear();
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

// Expects a plain name: operator/ discards the left side when the right one is absolute. An empty
// XDG_DATA_HOME is not absolute and falls through to HOME.
std::filesystem::path DefaultPreferencesFile(std::string_view gameName) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / gameName / "preferences.json";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / gameName / "preferences.json";
  }
  return "./" + std::string(gameName) + "-preferences.json";
}

}  // namespace engine
