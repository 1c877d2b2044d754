#include "platform/io/DataDocument.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

std::string NestingFault(const std::string& file) {
  return file + ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
         " levels";
}

// Builds the document from the binary reader's events, and stops it (false) at a nesting past
// the limit, before the reader's recursion goes deeper.
class NestingLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  explicit NestingLimitedBuilder(json& document) : json_sax_dom_parser(document) {}
  bool start_object(std::size_t size) {
    return Deeper() && json_sax_dom_parser::start_object(size);
  }
  bool start_array(std::size_t size) { return Deeper() && json_sax_dom_parser::start_array(size); }
  bool end_object() { return --_depth, json_sax_dom_parser::end_object(); }
  bool end_array() { return --_depth, json_sax_dom_parser::end_array(); }
  bool TooDeep() const { return _depth > kMaxJsonDepth; }

 private:
  bool Deeper() { return ++_depth <= kMaxJsonDepth; }
  int _depth = 0;
};

bool ParsePacked(const std::string& bytes, const std::string& file, json& document,
                 std::string& error) {
  json read;
  NestingLimitedBuilder builder(read);
  try {
    if (!json::sax_parse(bytes.begin(), bytes.end(), &builder, json::input_format_t::cbor)) {
      error = builder.TooDeep() ? NestingFault(file) : file + ": malformed packed data";
      return false;
    }
  } catch (const json::exception& fault) {
    error = file + ": malformed packed data: " + fault.what();
    return false;
  }
  document = std::move(read);
  return true;
}

#ifndef GAME_PACKED_DATA_ONLY
// The deepest nesting of arrays and objects in the text, counted without parsing it: the
// parser recurses once a level. (The parser's own callback could count too, but its bookkeeping
// rescans the enclosing array after every element, which makes a wide scene quadratic.)
int NestingDepth(const std::string& text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool ParseText(const std::string& text, const std::string& file, json& document,
               std::string& error) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    error = NestingFault(file);
    return false;
  }
  try {
    document = json::parse(text);
    return true;
  } catch (const json::exception& fault) {
    error = file + ": malformed JSON: " + fault.what();
    return false;
  }
}
#endif

}  // namespace

bool ParseDataDocument(const std::string& bytes, const std::string& file, json& document,
                       std::string& error) {
  if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) >= 0x80) {
    return ParsePacked(bytes, file, document, error);
  }
#ifdef GAME_PACKED_DATA_ONLY
  (void)document;
  error =
      file + ": is JSON text, and this build reads its data files packed (tools/pack-scenes.mjs)";
  return false;
#else
  return ParseText(bytes, file, document, error);
#endif
}

}  // namespace engine
