#pragma once
// Settings and progress that outlive a run (best score, unlocked skins, sound on or off), kept as
// named 32-bit integers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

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
  using Values = std::map<std::string, std::int32_t, std::less<>>;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void DeleteKey(std::string_view key) override;

  const Values& All() const { return _values; }

 private:
  Values _values;
};

// Kept in one JSON file, an object of integers. The file is read once at construction and
// rewritten whole after every change, by replacing it atomically, so a crash or a flat battery
// leaves either the old or the new file and never half of one. A file that cannot be read is
// reported, moved aside to "<file>.corrupt" and the game starts with empty preferences.
// Failing to save is reported and the value is kept for the rest of the run.
class FilePreferences final : public Preferences {
 public:
  explicit FilePreferences(std::filesystem::path file);
  FilePreferences(const FilePreferences&) = delete;
  FilePreferences& operator=(const FilePreferences&) = delete;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  // Keys must be valid UTF-8, as JSON requires; any other key is reported and ignored.
  void SetInt(std::string_view key, std::int32_t value) override;
  void DeleteKey(std::string_view key) override;

  const std::filesystem::path& File() const { return _file; }

 private:
  void Load();
  void SetAside(std::string_view problem);
  void Save(std::string_view change);
  std::string Describe() const;

  std::filesystem::path _file;
  MemoryPreferences _values;
  // Cleared when a bad file could not be moved aside, so that saving never overwrites it.
  bool _canSave = true;
};

// $XDG_DATA_HOME/rayrunner/preferences.json when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/rayrunner/preferences.json, else ./rayrunner-preferences.json.
std::filesystem::path DefaultPreferencesFile();

}  // namespace engine
