// Feeds the preferences reader any text. It must report or read, never crash; what it reads it
// must write back to the same values, and what it reports must stay one short line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/PreferencesText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::PreferencesRead read = engine::ReadPreferences(text);
  // A shortened key and value, however escaped, and a few words around them.
  if (read.fault.size() > 16 * engine::kMaxQuotedText) std::abort();
  for (const std::string& ignored : read.ignored) {
    if (ignored.size() > 16 * engine::kMaxQuotedText) std::abort();
  }
  const engine::PreferencesRead reread =
      engine::ReadPreferences(engine::FormatPreferences(read.values, read.kept));
  if (!reread.fault.empty() || reread.values != read.values || reread.kept != read.kept) {
    std::abort();
  }
  return 0;
}
