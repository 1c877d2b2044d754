#include "platform/io/DataDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

using nlohmann::json;

namespace {

std::string NestingFault(const std::string& file) {
  return file + ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
         " levels";
}

// A number of a packed file that is no whole number comes as its decimal text in a byte string
// (a form JSON never makes), which compresses better than a float's bits: "-1.25", "3e-05", an
// optional sign, digits with an optional point and an optional exponent; false for anything
// else or a number beyond double range. Its value is the double nearest the text, as the JSON
// text's would be read, wherever the text's first 19 significant digits are all it has and they
// need at most 22 powers of ten either way, as every float the packer writes within 1e-13 and 1e22
// does: both factors are exact doubles, so one multiplication or division rounds once. Further
// out the steps of 1e22 may each round, a few units in a double's last place in all. (A reader of
// its own: the C library's, which is exact everywhere, is 3 KB gzip of the web build's code.)
bool ReadDecimalText(std::string_view text, double& number) {
  constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kMostExact = 22;
  constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
  constexpr std::size_t kLongest = 32;  // a double needs 17 digits, and the sign and exponent
  if (text.empty() || text.size() > kLongest) return false;
  std::size_t at = 0;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  std::uint64_t digits = 0;  // the first 19 significant ones
  int exponent = 0;          // the power of ten `digits` stands for
  int seen = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++seen;
    if (digits < std::uint64_t{1000000000000000000}) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) --exponent;
    } else if (!point) {
      ++exponent;
    }
  }
  if (seen == 0) return false;
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return false;
    ++at;
    const bool below = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size()) return false;
    int power = 0;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return false;
      power = std::min(power * 10 + (text[at] - '0'), 100000);
    }
    exponent += below ? -power : power;
  }
  // "1e30": digits that take some of a large power and stay exact leave the rest within reach.
  while (exponent > kMostExact && digits != 0 && digits <= kExactWhole / 10) {
    digits *= 10;
    --exponent;
  }
  double value = static_cast<double>(digits);
  for (; exponent > kMostExact && value != 0 && std::isfinite(value); exponent -= kMostExact) {
    value *= kPowers[kMostExact];
  }
  for (; exponent < -kMostExact && value != 0; exponent += kMostExact) {
    value /= kPowers[kMostExact];
  }
  if (exponent > kMostExact || exponent < -kMostExact) exponent = 0;  // an infinity or a zero
  value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
  number = negative ? -value : value;
  return std::isfinite(number);
}

// Reads the packed form: the part of CBOR that tools/pack-scenes.mjs writes (maps with text
// keys and arrays, with an open length or a count; texts; whole numbers; the other numbers as
// decimal texts in byte strings, or as 32- and 64-bit floats; true, false and null), and nothing
// else. A few dozen lines of its own, where the JSON library's reader of every binary form and
// every CBOR feature would weigh on the web download.
class PackedReader {
 public:
  PackedReader(const std::string& bytes, const std::string& file) : _bytes(bytes), _file(file) {}

  bool ReadWhole(json& document) {
    if (!Value(document, 0)) return false;
    return _at == _bytes.size() || Malformed("bytes after the end of the document");
  }
  const std::string& Error() const { return _error; }

 private:
  enum Major {
    kUnsigned = 0,
    kNegative = 1,
    kDecimalText = 2,
    kText = 3,
    kArray = 4,
    kMap = 5,
    kSimple = 7
  };
  static constexpr unsigned char kEnd = 0xff;  // closes an array or a map of open length
  static constexpr int kOpenLength = 31;

  bool Value(json& value, int depth) {
    const std::size_t start = _at;
    int major = 0;
    int info = 0;
    std::uint64_t argument = 0;
    if (!Head(major, info, argument)) return false;
    switch (major) {
      case kUnsigned:
        value = argument;
        return true;
      case kNegative:
        if (argument > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return Malformed("a number beyond range", start);
        }
        value = -1 - static_cast<std::int64_t>(argument);
        return true;
      case kDecimalText:
        return DecimalText(value, argument, start);
      case kText:
        return Text(value, argument);
      case kArray:
      case kMap: {
        const bool open = info == kOpenLength;
        // Every element takes a byte at least: a count beyond the bytes left is a cut file.
        if (!open && argument > _bytes.size() - _at) return Malformed("cut short");
        if (depth >= kMaxJsonDepth) {
          _error = NestingFault(_file);
          return false;
        }
        return major == kArray ? Array(value, open, argument, depth + 1)
                               : Map(value, open, argument, depth + 1);
      }
      case kSimple:
        return Simple(value, info, argument, start);
      default:
        return Malformed("a kind of value that no packed file holds", start);
    }
  }

  // The value's kind and its count, length or bits; an open length only for arrays and maps.
  bool Head(int& major, int& info, std::uint64_t& argument) {
    if (_at >= _bytes.size()) return Malformed("cut short");
    const auto initial = static_cast<unsigned char>(_bytes[_at++]);
    major = initial >> 5;
    info = initial & 31;
    if (info < 24) {
      argument = static_cast<std::uint64_t>(info);
      return true;
    }
    if (info == kOpenLength && (major == kArray || major == kMap)) return true;
    if (info > 27) return Malformed("a length that is not given up front", _at - 1);
    const std::size_t size = std::size_t{1} << (info - 24);
    if (size > _bytes.size() - _at) return Malformed("cut short");
    argument = 0;
    for (std::size_t i = 0; i < size; ++i) {
      argument = argument << 8 | static_cast<unsigned char>(_bytes[_at++]);
    }
    return true;
  }

  // Whether another element follows: before the count's end, or before the end byte, which it
  // takes.
  bool More(bool open, std::uint64_t count, std::uint64_t read) {
    if (!open) return read < count;
    if (_at < _bytes.size() && static_cast<unsigned char>(_bytes[_at]) == kEnd) {
      ++_at;
      return false;
    }
    return true;
  }

  bool Text(json& value, std::uint64_t size) {
    if (size > _bytes.size() - _at) return Malformed("cut short");
    value = _bytes.substr(_at, static_cast<std::size_t>(size));
    _at += static_cast<std::size_t>(size);
    return true;
  }

  bool DecimalText(json& value, std::uint64_t size, std::size_t start) {
    if (size > _bytes.size() - _at) return Malformed("cut short");
    double number = 0;
    if (!ReadDecimalText(std::string_view(_bytes).substr(_at, static_cast<std::size_t>(size)),
                         number)) {
      return Malformed("a number's text is no number", start);
    }
    value = number;
    _at += static_cast<std::size_t>(size);
    return true;
  }

  bool Array(json& value, bool open, std::uint64_t count, int depth) {
    value = json::array();
    for (std::uint64_t i = 0; More(open, count, i); ++i) {
      json element;
      if (!Value(element, depth)) return false;
      value.push_back(std::move(element));
    }
    return true;
  }

  // A key given twice keeps its last value, as in a JSON text.
  bool Map(json& value, bool open, std::uint64_t count, int depth) {
    value = json::object();
    for (std::uint64_t i = 0; More(open, count, i); ++i) {
      json key;
      const std::size_t keyAt = _at;
      if (!Value(key, depth)) return false;
      if (!key.is_string()) return Malformed("a key that is not a text", keyAt);
      if (!Value(value[key.get_ref<const std::string&>()], depth)) return false;
    }
    return true;
  }

  bool Simple(json& value, int info, std::uint64_t argument, std::size_t start) {
    switch (info) {
      case 20:
      case 21:
        value = info == 21;
        return true;
      case 22:
        value = nullptr;
        return true;
      case 26: {
        float number = 0;
        const auto bits = static_cast<std::uint32_t>(argument);
        std::memcpy(&number, &bits, sizeof number);
        value = static_cast<double>(number);
        return true;
      }
      case 27: {
        double number = 0;
        std::memcpy(&number, &argument, sizeof number);
        value = number;
        return true;
      }
      default:
        return Malformed("a kind of value that no packed file holds", start);
    }
  }

  bool Malformed(const std::string& what) { return Malformed(what, _at); }
  bool Malformed(const std::string& what, std::size_t at) {
    _error = _file + ": malformed packed data: " + what + " at byte " + std::to_string(at);
    return false;
  }

  const std::string& _bytes;
  const std::string& _file;
  std::size_t _at = 0;
  std::string _error;
};

bool ParsePacked(const std::string& bytes, const std::string& file, json& document,
                 std::string& error) {
  json read;
  PackedReader reader(bytes, file);
  if (!reader.ReadWhole(read)) {
    error = reader.Error();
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
