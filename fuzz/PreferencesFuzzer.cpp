// Feeds the preferences reader any text. It must report or read, never crash; what it reads it
// must write back to the same values, and what it reports must stay one short line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/PreferencesText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::PreferenceValues values;
  std::string problem = engine::ParsePreferences(text, values);
  // A shortened key and value, however escaped, and a few words around them.
  if (problem.size() > 16 * engine::kMaxQuotedText) std::abort();
  if (!problem.empty()) return 0;
  engine::PreferenceValues reread;
  if (!engine::ParsePreferences(engine::FormatPreferences(values), reread).empty()) std::abort();
  if (reread != values) std::abort();
  return 0;
}
