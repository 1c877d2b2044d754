#include "platform/storage/PreferencesText.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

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

bool FitsInt32(double value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// Takes the top-level object's members as the parser meets them. An integer is stored; any other
// value is written out again as JSON text, event by event with a stack of open containers, so a
// value nested a hundred thousand deep is copied without recursion.
class FlatObjectReader final : public nlohmann::json_sax<Json> {
 public:
  PreferencesRead read;

  bool null() override { return Scalar("null", "null", "null"); }
  bool boolean(bool value) override {
    const char* text = value ? "true" : "false";
    return Scalar("boolean", text, text);
  }
  bool number_integer(number_integer_t value) override {
    if (!Nested() && _inObject && FitsInt32(static_cast<double>(value))) {
      return Store(static_cast<std::int32_t>(value));
    }
    return Scalar("number", std::to_string(value), std::to_string(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (!Nested() && _inObject &&
        value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max())) {
      return Store(static_cast<std::int32_t>(value));
    }
    return Scalar("number", std::to_string(value), std::to_string(value));
  }
  bool number_float(number_float_t value, const string_t& token) override {
    if (!Nested() && _inObject && std::trunc(value) == value && FitsInt32(value)) {
      return Store(static_cast<std::int32_t>(value));
    }
    return Scalar("number", token, token);
  }
  bool string(string_t& value) override {
    return Scalar("string", QuoteJson(value), QuotedKey(value));
  }
  bool binary(binary_t&) override { return Fail("holds binary data"); }

  bool start_object(std::size_t) override {
    if (!_inObject) {
      _inObject = true;
      return true;
    }
    return Open('{');
  }
  bool key(string_t& name) override {
    if (!Nested()) {
      _key = std::move(name);
      return true;
    }
    if (_open.back().hasElements) _text += ',';
    _open.back().hasElements = true;
    _text += QuoteJson(name) + ':';
    return true;
  }
  bool end_object() override { return Close('}'); }
  bool start_array(std::size_t) override { return _inObject ? Open('[') : NotAnObject("array"); }
  bool end_array() override { return Close(']'); }

  // Also reached for text after the closing brace, since the parser expects the input to end
  // there.
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    std::string what = error.id == kNumberOverflowId ? "a number beyond range" : "malformed JSON";
    return Fail(what + " at byte " + std::to_string(position));
  }

 private:
  struct Container {
    char close;
    bool hasElements = false;
  };

  bool Nested() const { return !_open.empty(); }

  // Starts a value inside a nested container: arrays separate their elements here, objects
  // before each key.
  void BeginNestedValue() {
    if (!Nested() || _open.back().close != ']') return;
    if (_open.back().hasElements) _text += ',';
    _open.back().hasElements = true;
  }
  bool Open(char open) {
    BeginNestedValue();
    _text += open;
    _open.push_back({open == '{' ? '}' : ']'});
    return true;
  }
  bool Close(char close) {
    if (!Nested()) return true;  // the end of the top-level object
    _text += close;
    _open.pop_back();
    if (!Nested()) Keep(close == '}' ? "an object" : "an array");
    return true;
  }
  bool Scalar(const char* kind, const std::string& text, const std::string& shown) {
    if (!_inObject) return NotAnObject(kind);
    BeginNestedValue();
    _text += text;
    if (!Nested()) Keep(Shortened(shown));
    return true;
  }
  void Keep(const std::string& shown) {
    read.ignored.push_back("value of key " + QuotedKey(_key) + " is " + shown +
                           ", not a 32-bit integer");
    read.values.erase(_key);
    read.kept.insert_or_assign(_key, std::exchange(_text, {}));
  }
  bool NotAnObject(const char* kind) {
    return Fail(std::string("holds a JSON ") + kind + ", not an object");
  }
  bool Store(std::int32_t value) {
    read.kept.erase(_key);
    read.values.insert_or_assign(_key, value);
    return true;
  }
  bool Fail(std::string text) {
    read.fault = std::move(text);
    return false;
  }

  bool _inObject = false;
  std::string _key;
  std::vector<Container> _open;  // the containers open inside the current member's value
  std::string _text;             // the current member's value, as JSON text
};

}  // namespace

PreferencesRead ReadPreferences(std::string_view text) {
  FlatObjectReader reader;
  if (text.empty()) {
    reader.read.fault = "is empty";
    return std::move(reader.read);
  }
  try {
    Json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& error) {
    // The reader stops the parser on every fault it sees; this is only the unforeseen.
    reader.read.fault = "cannot be parsed: " + Shortened(error.what());
  }
  return std::move(reader.read);
}

std::string FormatPreferences(const PreferenceValues& values, const KeptPreferenceValues& kept) {
  std::map<std::string_view, std::string> members;
  for (const auto& [key, text] : kept) members.insert_or_assign(key, text);
  for (const auto& [key, value] : values) members.insert_or_assign(key, std::to_string(value));
  if (members.empty()) return "{}\n";
  std::string text = "{";
  for (const auto& [key, value] : members) {
    text += text.size() > 1 ? ",\n  " : "\n  ";
    text += QuoteJson(key) + ": " + value;
  }
  return text + "\n}\n";
}

std::string QuotedKey(std::string_view key) {
  // Cut before escaping, so the limit counts bytes of the raw key and no escape sequence is split.
  // A 50-byte key shows its first 40 bytes and then "...".
  std::string shown = QuoteJson(key.substr(0, kMaxQuotedText));
  if (key.size() > kMaxQuotedText) shown += "...";
  return shown;
}

}  // namespace engine
