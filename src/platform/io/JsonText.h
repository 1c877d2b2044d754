#pragma once
// Text written into JSON (and into log lines that quote like JSON), without the JSON library.

#include <string>
#include <string_view>

namespace engine {

// Quoted as a JSON string: '"', '\\' and control characters are escaped, so the text stays on one
// line, and a byte that is not UTF-8 becomes the replacement character (\ufffd), so the result
// stays JSON.
std::string QuoteJson(std::string_view text);

bool IsValidUtf8(std::string_view text);

}  // namespace engine
