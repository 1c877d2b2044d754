/*
 * Keeps integer preferences in memory and writes each change through to the browser's localStorage
 * under the game's prefix. Reads are answered from _memory alone. A change goes into _memory
 * first, then into _unsaved, and leaves _unsaved only once the browser has accepted it, so a
 * failed write is tried again at the next change. A change made in another tab arrives through
 * engine_preferences_changed, and Reload merges it with what is still unsaved.
 */
#include "platform/app/web/WebPreferences.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/log/Log.h"

namespace engine {

namespace {

// Null until a store with readable storage is built, and again once that store is destroyed; the
// page's listener stays registered, so its events must check for null.
WebPreferences* gStore = nullptr;  // the one the page's storage events reach

// clang-format off
EM_JS(int, StorageReadable, (), {
  try {
    // Merely touching localStorage can throw when the browser blocks it; the comparison only
    // forces that access.
    return window.localStorage.length >= 0 ? 1 : 0;
  } catch (error) {
    console.warn("localStorage is not available (" + error + "); progress is kept only until the page closes");
    return 0;
  }
});

// Another tab of the game changed what is stored: this one reads it again.
EM_JS(void, FollowOtherTabs, (const char* prefix), {
  const ours = UTF8ToString(prefix);
  window.addEventListener("storage", (event) => {
    if (event.storageArea !== window.localStorage) return;
    if (event.key !== null && !event.key.startsWith(ours)) return;
    Module["_engine_preferences_changed"]();
  });
});

// Every stored key of the game without its prefix, as "key\n" lines; the caller frees the text.
EM_JS(char*, StoredKeys, (const char* prefix), {
  const ours = UTF8ToString(prefix);
  let keys = "";
  try {
    for (let i = 0; i < window.localStorage.length; ++i) {
      const key = window.localStorage.key(i);
      if (key !== null && key.startsWith(ours)) keys += key.slice(ours.length) + "\n";
    }
  } catch (error) {}
  return allocateUTF8(keys);
});

// Returns null both for an absent key and for a storage error; otherwise the caller frees the
// text.
EM_JS(char*, StoredValue, (const char* item), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(item));
    return value === null ? 0 : allocateUTF8(value);
  } catch (error) {
    return 0;
  }
});

// Writes the value, or with `raise` keeps a greater integer already stored; returns 0 on
// success, else the error as text for the caller to free.
EM_JS(char*, StoreValue, (const char* item, int value, int raise), {
  const name = UTF8ToString(item);
  try {
    if (raise) {
      const stored = window.localStorage.getItem(name);
      // Only a whole number within int32 range can hold back the write: raising to 5 keeps a
      // stored "9", but replaces "3" or "9x".
      if (stored !== null && /^-?[0-9]+$/.test(stored) && Number(stored) >= value &&
          Number(stored) <= 2147483647) {
        return 0;
      }
    }
    window.localStorage.setItem(name, String(value));
    return 0;
  } catch (error) {
    return allocateUTF8(String(error));
  }
});

EM_JS(char*, ForgetValue, (const char* item), {
  try {
    window.localStorage.removeItem(UTF8ToString(item));
    return 0;
  } catch (error) {
    return allocateUTF8(String(error));
  }
});
// clang-format on

// Takes a text that JavaScript allocated.
std::string Adopt(char* text) {
  // The text must not be null, so callers of StoredValue check first.
  std::string copy(text);
  std::free(text);
  return copy;
}

MemoryPreferences ReadStored(const std::string& prefix) {
  MemoryPreferences values;
  const std::string list = Adopt(StoredKeys(prefix.c_str()));
  std::size_t start = 0;
  for (std::size_t end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string key = list.substr(start, end - start);
    char* text = StoredValue((prefix + key).c_str());
    // Another tab may have removed the key since the list was made.
    if (text == nullptr) continue;
    const std::string value = Adopt(text);
    std::int32_t number = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character that doesn't fit, so "12ab" parses as 12 without an
    // error; only the end pointer shows the rest.
    if (ec != std::errc() || ptr != value.data() + value.size()) {
      Log::Error("localStorage \"" + prefix + key + "\": \"" + value +
                 "\" is not a 32-bit integer; it is ignored");
      continue;
    }
    values.SetInt(key, number);
  }
  return values;
}

}  // namespace

WebPreferences::WebPreferences(std::string prefix)
    : _prefix(std::move(prefix)), _readable(StorageReadable() != 0) {
  if (!_readable) return;
  _memory = ReadStored(_prefix);
  gStore = this;
  FollowOtherTabs(_prefix.c_str());
}

WebPreferences::~WebPreferences() {
  if (gStore == this) gStore = nullptr;
}

bool WebPreferences::HasKey(std::string_view key) const {
  return _memory.HasKey(key);
}

std::int32_t WebPreferences::GetInt(std::string_view key, std::int32_t fallback) const {
  return _memory.GetInt(key, fallback);
}

void WebPreferences::SetInt(std::string_view key, std::int32_t value) {
  _memory.SetInt(key, value);
  Store(key, false);
}

void WebPreferences::RaiseInt(std::string_view key, std::int32_t value) {
  _memory.RaiseInt(key, value);
  Store(key, true);
}

void WebPreferences::DeleteKey(std::string_view key) {
  _memory.DeleteKey(key);
  Store(key, false);
}

// Starts from what is stored, so keys deleted in another tab vanish here too, then lays this tab's
// unsaved changes on top. An unsaved key missing from _memory stands for a deletion.
void WebPreferences::Reload() {
  MemoryPreferences stored = ReadStored(_prefix);
  for (const auto& [key, raise] : _unsaved) {
    if (_memory.HasKey(key)) {
      stored.SetInt(key, _memory.GetInt(key));
    } else {
      stored.DeleteKey(key);
    }
  }
  _memory = std::move(stored);
}

// Expects _memory to hold the change already, since SaveUnsaved takes the value, or the deletion,
// from there.
void WebPreferences::Store(std::string_view key, bool raise) {
  if (!_readable) return;
  auto [found, added] = _unsaved.try_emplace(std::string(key), raise);
  // Stays a raise only if every pending change to the key was one: after an unsaved set to 3, a
  // raise to 5 must overwrite a stored 9, which the set had meant to replace.
  if (!added) found->second = found->second && raise;
  SaveUnsaved();
  // A raise keeps what another tab stored beyond this one's value.
  if (raise && _unsaved.find(key) == _unsaved.end()) {
    char* text = StoredValue((_prefix + std::string(key)).c_str());
    std::int32_t stored = 0;
    if (text != nullptr) {
      const std::string value = Adopt(text);
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), stored);
      if (ec == std::errc() && ptr == value.data() + value.size()) _memory.RaiseInt(key, stored);
    }
  }
}

void WebPreferences::SaveUnsaved() {
  std::string failure;
  for (auto change = _unsaved.begin(); change != _unsaved.end();) {
    const std::string& key = change->first;
    const std::string item = _prefix + key;
    char* error = _memory.HasKey(key)
                      ? StoreValue(item.c_str(), _memory.GetInt(key), change->second)
                      : ForgetValue(item.c_str());
    if (error != nullptr) {
      failure = Adopt(error);
      ++change;
    } else {
      // The erase also ends the life of `key`, which refers into the erased entry.
      change = _unsaved.erase(change);
    }
  }
  // Logs once for a run of failures, and once more when everything pending has been saved.
  if (!failure.empty() && !_failureReported) {
    Log::Error("localStorage: cannot save (" + failure +
               "); play goes on, and the game tries again at the next change");
  } else if (failure.empty() && _failureReported) {
    Log::Info("localStorage: saving works again");
  }
  _failureReported = !failure.empty();
}

}  // namespace engine

// The page's storage event: another tab of the game changed what is stored.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_preferences_changed() {
  if (engine::gStore != nullptr) engine::gStore->Reload();
}
