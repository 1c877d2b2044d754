#pragma once
// Preferences kept in the browser's localStorage, one item a key ("rayrunner." + key). Where
// localStorage cannot be used (storage switched off, a private window that refuses it) play goes
// on with preferences in memory, after one warning in the console.

#include "platform/storage/Preferences.h"

namespace engine {

class WebPreferences final : public Preferences {
 public:
  WebPreferences();

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void DeleteKey(std::string_view key) override;

  bool Persistent() const { return _persistent; }

 private:
  bool _persistent;
  MemoryPreferences _memory;  // what the game sees; localStorage mirrors it
};

}  // namespace engine
