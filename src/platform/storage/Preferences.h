#pragma once
// Settings and progress that outlive a run (best score, unlocked skins, sound on or off), kept as
// named 32-bit integers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/BackgroundFileWriter.h"
#include "platform/storage/PreferencesText.h"

namespace engine {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  // Stores the value unless the key holds a greater one: for progress, which never goes back,
  // not even when another copy of the game saves at the same time.
  virtual void RaiseInt(std::string_view key, std::int32_t value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every key with its value.
  virtual const PreferenceValues& All() const = 0;
};

// Lives only as long as the object: for tests, and for when nothing can be saved.
class MemoryPreferences final : public Preferences {
 public:
  using Values = PreferenceValues;

  MemoryPreferences() = default;
  explicit MemoryPreferences(Values values) : _values(std::move(values)) {}

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void RaiseInt(std::string_view key, std::int32_t value) override;
  void DeleteKey(std::string_view key) override;

  const Values& All() const override { return _values; }

 private:
  Values _values;
};

// Kept in one small JSON file, an object of integers (see PreferencesText.h), read once at
// construction and rewritten whole after every change. The rewrite replaces the file atomically
// on a thread of its own, so a save never stalls a frame and a kill or a flat battery leaves
// either the old or the new file, never half of one; the destructor waits for the last save.
// Each rewrite reads the file again and applies this run's changes to it, while other copies of
// the game wait: a setting takes the last change made, a raised value the greater one, and
// what another copy stored and this one never touched stays. A symbolic link in the file's
// place is followed. At construction:
// - temporary files an interrupted save left next to the file are removed;
// - a file that is there but cannot be read (permission denied, I/O error) is reported and left
//   alone: play goes on with empty preferences in memory, and nothing is ever written over it;
// - a value that is no 32-bit integer is reported and not used; the file keeps it;
// - a file in which nothing can be read (malformed from the start, not an object, not a regular
//   file, over 1 MB) is reported and kept aside as "<file>.corrupt", and play starts empty;
//   a malformed file whose first values can be read plays on with those, and a copy of it is
//   kept the same way. The newest five bad files are kept, "<file>.corrupt" the newest and
//   "<file>.corrupt.5" the oldest.
// Failing to save is reported once; the values are kept, and the next change saves them all.
class FilePreferences final : public Preferences {
 public:
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr int kKeptCorruptCopies = 5;

  explicit FilePreferences(std::filesystem::path file);
  ~FilePreferences() override;
  FilePreferences(const FilePreferences&) = delete;
  FilePreferences& operator=(const FilePreferences&) = delete;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  // Keys must be valid UTF-8, as JSON requires; any other key is reported and ignored.
  void SetInt(std::string_view key, std::int32_t value) override;
  void RaiseInt(std::string_view key, std::int32_t value) override;
  void DeleteKey(std::string_view key) override;

  const PreferenceValues& All() const override { return _values.All(); }

  // Waits until every change so far is on disk, and reports a save that failed.
  void Flush();

  const std::filesystem::path& File() const { return _file; }

 private:
  // One key's change since the last save, the newest one standing for all before it.
  struct Change {
    enum class Kind { Set, Raise, Delete };
    Kind kind;
    std::int32_t value = 0;
    bool operator==(const Change&) const = default;
  };
  using Changes = std::map<std::string, Change, std::less<>>;

  void Load();
  void ReportIgnored(const std::vector<std::string>& ignored) const;
  void KeepAside(std::string_view problem, bool playOnWithWhatWasRead);
  void Record(std::string_view key, Change change);
  void Save();
  void ReportFailedSave();
  std::string Describe() const;
  // The writer's side: the file's new text from its current one, and the news that it is saved.
  std::string Compose(const FileRead& current);
  void Saved();

  std::filesystem::path _file;
  MemoryPreferences _values;
  // Cleared when the file is left alone (unreadable, or bad and not movable aside), so that
  // saving never overwrites it.
  bool _canSave = true;
  std::mutex _changesMutex;
  Changes _unsaved;   // what the file may not hold yet
  Changes _inFlight;  // what the update under way applies
  BackgroundFileWriter _writer;
};

// $XDG_DATA_HOME/<game>/preferences.json when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/<game>/preferences.json, else ./<game>-preferences.json.
std::filesystem::path DefaultPreferencesFile(std::string_view gameName);

}  // namespace engine
