#pragma once
// The text of a preferences file: one JSON object whose values are 32-bit integers,
// {"CurrentLevel": 3, "Sound": 1}. Reading never builds more than that flat object, so no file,
// however deep or large, makes it recurse or allocate beyond the file's own size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using PreferenceValues = std::map<std::string, std::int32_t, std::less<>>;

// The most of a key or a value that a report quotes, so that reports stay one short line.
constexpr std::size_t kMaxQuotedText = 40;

// Reads the text into `values` and returns nothing, or returns what is wrong with it (as
// "malformed JSON at byte 12") and leaves `values` untouched. Never throws.
std::string ParsePreferences(std::string_view text, PreferenceValues& values);

// The text that ParsePreferences reads back as `values`; keys must be valid UTF-8.
std::string FormatPreferences(const PreferenceValues& values);

// A key as it appears in the file, quoted, escaped and shortened to kMaxQuotedText; bytes that
// are not UTF-8 show as U+FFFD.
std::string QuotedKey(std::string_view key);

}  // namespace engine
