#pragma once
// Settings and progress that outlive a run (best score, unlocked skins, sound on or off), kept as
// named 32-bit integers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/storage/BackgroundFileWriter.h"
#include "platform/storage/PreferencesText.h"

namespace engine {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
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
  void DeleteKey(std::string_view key) override;

  const Values& All() const { return _values; }

 private:
  Values _values;
};

// Kept in one small JSON file, an object of integers (see PreferencesText.h), read once at
// construction and rewritten whole after every change. The rewrite replaces the file atomically
// on a thread of its own, so a save never stalls a frame and a kill or a flat battery leaves
// either the old or the new file, never half of one; the destructor waits for the last save.
// At construction:
// - temporary files an interrupted save left next to the file are removed;
// - a file that is there but cannot be read (permission denied, I/O error) is reported and left
//   alone: play goes on with empty preferences in memory, and nothing is ever written over it;
// - a file that is read but is not a preferences file (malformed, not a regular file, over
//   1 MB) is reported and kept aside as "<file>.corrupt", and play starts empty. The newest
//   five bad files are kept, "<file>.corrupt" the newest and "<file>.corrupt.5" the oldest.
// Failing to save is reported and the values are kept for the rest of the run.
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
  void DeleteKey(std::string_view key) override;

  // Waits until every change so far is on disk, and reports a save that failed.
  void Flush();

  const std::filesystem::path& File() const { return _file; }

 private:
  void Load();
  void SetAside(std::string_view problem);
  void Save();
  void ReportFailedSave();
  std::string Describe() const;

  std::filesystem::path _file;
  MemoryPreferences _values;
  // Cleared when the file is left alone (unreadable, or bad and not movable aside), so that
  // saving never overwrites it.
  bool _canSave = true;
  BackgroundFileWriter _writer;
};

// $XDG_DATA_HOME/rayrunner/preferences.json when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/rayrunner/preferences.json, else ./rayrunner-preferences.json.
std::filesystem::path DefaultPreferencesFile();

}  // namespace engine
