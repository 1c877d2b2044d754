/*
 * Turns preferences into JSON text and back. Parsing is event-driven: the JSON library calls
 * FlatObjectReader for each token, and the first handler to return false ends the parse with its
 * reason in problem. ParsePreferences hands the collected values over only if no reason was
 * recorded. Formatting goes through an ordinary JSON object, and QuotedKey serves the messages.
 */
#include "platform/storage/PreferencesText.h"

#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// nlohmann's error id for a number that does not fit a double.
constexpr int kNumberOverflowId = 406;

std::string Shortened(std::string text) {
  if (text.size() > kMaxQuotedText) text = text.substr(0, kMaxQuotedText) + "...";
  return text;
}

// Takes the top-level object's keys and integer values as the parser meets them and stops at
// the first thing that is not one, before any nested value is read.
class FlatObjectReader final : public nlohmann::json_sax<Json> {
 public:
  PreferenceValues values;
  std::string problem;

  bool null() override { return Scalar("null", "null"); }
  bool boolean(bool value) override { return Scalar("boolean", value ? "true" : "false"); }
  // The library reports negative integers here and non-negative ones through number_unsigned, so
  // the two handlers together cover the 32-bit range: 2147483647 is stored, 2147483648 is refused.
  bool number_integer(number_integer_t value) override {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      return Scalar("number", std::to_string(value));
    }
    return Store(static_cast<std::int32_t>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max())) {
      return Scalar("number", std::to_string(value));
    }
    return Store(static_cast<std::int32_t>(value));
  }
  // Any number written with a fraction or an exponent arrives here, so 3.0 is refused although its
  // value is whole. The token is shown as the file spells it.
  bool number_float(number_float_t, const string_t& token) override {
    return Scalar("number", token);
  }
  bool string(string_t& value) override { return Scalar("string", QuotedKey(value)); }
  bool binary(binary_t&) override { return Scalar("binary", "binary data"); }

  bool start_object(std::size_t) override {
    // Only the outermost object is accepted. A second start means a nested value, refused before
    // its contents are read.
    if (_inObject) return Fail(NotAnInteger("an object"));
    _inObject = true;
    return true;
  }
  bool key(string_t& name) override {
    // Kept until the value arrives, which is stored under it or named by it in the problem.
    _key = std::move(name);
    return true;
  }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override {
    return _inObject ? Fail(NotAnInteger("an array")) : NotAnObject("array");
  }
  bool end_array() override { return true; }

  // Also reached for text after the closing brace, since the parser expects the input to end
  // there.
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    std::string what = error.id == kNumberOverflowId ? "a number beyond range" : "malformed JSON";
    return Fail(what + " at byte " + std::to_string(position));
  }

 private:
  bool Scalar(const char* kind, const std::string& shown) {
    return _inObject ? Fail(NotAnInteger(Shortened(shown))) : NotAnObject(kind);
  }
  bool NotAnObject(const char* kind) {
    return Fail(std::string("holds a JSON ") + kind + ", not an object");
  }
  std::string NotAnInteger(const std::string& shown) const {
    return "value of key " + QuotedKey(_key) + " is " + shown + ", not a 32-bit integer";
  }
  bool Store(std::int32_t value) {
    // A bare number as the whole text gets here without a key to store it under.
    if (!_inObject) return NotAnObject("number");
    // When a key occurs twice in the file, the later value wins.
    values.insert_or_assign(_key, value);
    return true;
  }
  bool Fail(std::string text) {
    problem = std::move(text);
    return false;
  }

  bool _inObject = false;
  std::string _key;
};

}  // namespace

std::string ParsePreferences(std::string_view text, PreferenceValues& values) {
  if (text.empty()) return "is empty";
  FlatObjectReader reader;
  try {
    Json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& error) {
    // The reader stops the parser on every fault it sees; this is only the unforeseen.
    return "cannot be parsed: " + Shortened(error.what());
  }
  // The result of sax_parse is not needed, because each handler that stops the parse goes through
  // Fail, which sets problem.
  if (!reader.problem.empty()) return reader.problem;
  values = std::move(reader.values);
  return {};
}

std::string FormatPreferences(const PreferenceValues& values) {
  // Starting from an explicit object makes an empty map come out as {} and not as null, which
  // ParsePreferences would refuse.
  Json json = Json::object();
  for (const auto& [key, value] : values) json[key] = value;
  return json.dump(2) + "\n";
}

std::string QuotedKey(std::string_view key) {
  // Cut before escaping, so the limit counts bytes of the raw key and no escape sequence is split.
  // A 50-byte key shows its first 40 bytes and then "...".
  std::string shown = QuoteJson(key.substr(0, kMaxQuotedText));
  if (key.size() > kMaxQuotedText) shown += "...";
  return shown;
}

}  // namespace engine
