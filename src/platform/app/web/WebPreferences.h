#pragma once
// Preferences kept in the browser's localStorage, one item a key (the prefix + key). What is
// stored is read at start and again whenever another tab of the game changes it (the page's
// `storage` event). A raised value is compared with the stored one at the moment it is written,
// so a tab that lags behind never takes the level back. Where localStorage cannot be read
// (storage switched off, a private window that refuses it) play goes on in memory after one
// warning; where it can be read but not written (the storage is full) everything stored is still
// read, a failed save is reported once, play goes on, and every later change tries again to save
// what is not saved yet.

#include <functional>
#include <map>
#include <string>

#include "platform/storage/Preferences.h"

namespace engine {

class WebPreferences final : public Preferences {
 public:
  // `prefix` names the game's items: "<game>.".
  explicit WebPreferences(std::string prefix);
  ~WebPreferences() override;
  WebPreferences(const WebPreferences&) = delete;
  WebPreferences& operator=(const WebPreferences&) = delete;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void RaiseInt(std::string_view key, std::int32_t value) override;
  void DeleteKey(std::string_view key) override;
  const PreferenceValues& All() const override { return _memory.All(); }

  // Reads what is stored again, keeping this tab's changes that are not saved yet.
  void Reload();

 private:
  void Store(std::string_view key, bool raise);
  void SaveUnsaved();

  const std::string _prefix;
  bool _readable;
  bool _failureReported = false;
  MemoryPreferences _memory;  // what the game sees; localStorage mirrors it
  // Keys whose latest change is not stored, each with whether every change since its last save
  // was a raise (which keeps a greater stored value).
  std::map<std::string, bool, std::less<>> _unsaved;
};

}  // namespace engine
