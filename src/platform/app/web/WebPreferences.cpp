/*
 * Serves integer preferences from a copy in memory and passes each change on to localStorage. The
 * constructor probes the storage once, then fills the copy from the stored items that parse as
 * integers. Reads go to the copy alone; a write or delete changes the copy first and then, if the
 * probe succeeded, the browser's item. The scripts hand text back in allocated memory, which the
 * constructor frees.
 */
#include "platform/app/web/WebPreferences.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

namespace engine {

namespace {

// clang-format off
EM_JS(int, StorageUsable, (), {
  try {
    // Writing an item tests more than the object's presence: a browser may offer localStorage and
    // still throw on setItem.
    const probe = "rayrunner.probe";
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
    return 1;
  } catch (error) {
    console.warn("localStorage is not available (" + error + "); progress is kept only until the page closes");
    return 0;
  }
});

// Every stored key of the game, as "key\n" lines; the caller frees the text.
EM_JS(char*, StoredKeys, (), {
  let keys = "";
  for (let i = 0; i < window.localStorage.length; ++i) {
    const key = window.localStorage.key(i);
    // The prefix "rayrunner." is 10 characters long, so "rayrunner.PictureQuality" is listed as
    // "PictureQuality".
    if (key.startsWith("rayrunner.") && key !== "rayrunner.probe") keys += key.slice(10) + "\n";
  }
  return allocateUTF8(keys);
});

// A missing item gives a null pointer, which keeps it apart from an item holding empty text. The
// caller frees any other result.
EM_JS(char*, StoredValue, (const char* key), {
  const value = window.localStorage.getItem("rayrunner." + UTF8ToString(key));
  return value === null ? 0 : allocateUTF8(value);
});

// A refused write is caught here and only warned about, so the value in memory stays in force
// until the page closes.
EM_JS(void, StoreValue, (const char* key, int value), {
  try {
    window.localStorage.setItem("rayrunner." + UTF8ToString(key), String(value));
  } catch (error) {
    console.warn("could not save " + UTF8ToString(key) + ": " + error);
  }
});

EM_JS(void, ForgetValue, (const char* key), {
  try { window.localStorage.removeItem("rayrunner." + UTF8ToString(key)); } catch (error) {}
});
// clang-format on

}  // namespace

WebPreferences::WebPreferences() : _persistent(StorageUsable() != 0) {
  if (!_persistent) return;
  char* keys = StoredKeys();
  std::string list(keys);
  std::free(keys);
  std::size_t start = 0;
  // Every key ends with a newline, so the last one is found too, and an empty list runs no rounds.
  for (std::size_t end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string key = list.substr(start, end - start);
    char* text = StoredValue(key.c_str());
    if (text == nullptr) continue;
    const std::string value(text);
    std::free(text);
    std::int32_t number = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be one number: "12abc" stops before the end and 3000000000 is out of
    // range, so both are skipped.
    if (ec != std::errc() || ptr != value.data() + value.size()) {
      Log::Error("localStorage \"rayrunner." + key + "\": \"" + value +
                 "\" is not a 32-bit integer; it is ignored");
      continue;
    }
    _memory.SetInt(key, number);
  }
}

bool WebPreferences::HasKey(std::string_view key) const {
  return _memory.HasKey(key);
}

std::int32_t WebPreferences::GetInt(std::string_view key, std::int32_t fallback) const {
  return _memory.GetInt(key, fallback);
}

void WebPreferences::SetInt(std::string_view key, std::int32_t value) {
  _memory.SetInt(key, value);
  // A string_view need not end in a zero byte, which the script's UTF8ToString relies on, hence
  // the std::string.
  if (_persistent) StoreValue(std::string(key).c_str(), value);
}

void WebPreferences::DeleteKey(std::string_view key) {
  _memory.DeleteKey(key);
  if (_persistent) ForgetValue(std::string(key).c_str());
}

}  // namespace engine
