#pragma once
// The text of a preferences file: one JSON object, {"CurrentLevel": 3, "Sound": 1}. The game reads
// its 32-bit integers; every other value (a text setting of a newer build, a hand-edited 7.5) is
// reported, not used, and written back as it was, so that one odd value never costs the rest.
// Reading never recurses and never builds more than that flat object, so no file, however deep
// or large, makes it overflow the stack or allocate far beyond the file's own size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using PreferenceValues = std::map<std::string, std::int32_t, std::less<>>;
// Values that are no 32-bit integer, by key, each as its JSON text.
using KeptPreferenceValues = std::map<std::string, std::string, std::less<>>;

// The most of a key or a value that a report quotes, so that reports stay one short line.
constexpr std::size_t kMaxQuotedText = 40;

struct PreferencesRead {
  PreferenceValues values;  // the integers, whole numbers written as 7.0 among them
  KeptPreferenceValues kept;
  // One line per kept value, as "value of key \"Sound\" is \"on\", not a 32-bit integer".
  std::vector<std::string> ignored;
  // What stopped the reading ("malformed JSON at byte 12", "holds a JSON array, not an object",
  // "is empty"), or nothing; what was read before it stays in values and kept.
  std::string fault;

  bool NothingRead() const { return values.empty() && kept.empty(); }
};

// Never throws.
PreferencesRead ReadPreferences(std::string_view text);

// The text that ReadPreferences reads back as `values` and `kept`; keys must be valid UTF-8, and
// a key in both is written with its integer.
std::string FormatPreferences(const PreferenceValues& values,
                              const KeptPreferenceValues& kept = {});

// A key as it appears in the file, quoted, escaped and shortened to kMaxQuotedText; bytes that
// are not UTF-8 show as U+FFFD.
std::string QuotedKey(std::string_view key);

}  // namespace engine
