#include "platform/analytics/Analytics.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {

namespace {

AnalyticsSink* gSink = nullptr;

// The length of the UTF-8 sequence that starts `text`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, narrowed where the lead needs it
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Quoted as a JSON string, for a log line and for a JSON line alike: '"', '\\' and control
// characters are escaped, so a report stays one line, and a byte that is not UTF-8 becomes the
// replacement character, so the line stays JSON.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8Length(text.substr(i));
    if (length == 0) {
      quoted += "\\ufffd";
      ++i;
      continue;
    }
    if (length > 1) {
      quoted += text.substr(i, length);
      i += length;
      continue;
    }
    const char c = text[i++];
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

bool IsPlainWord(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

std::string LevelField(std::string_view levelId) {
  return IsPlainWord(levelId) ? std::string(levelId) : Quote(levelId);
}

// One report as a line of JSON, its fields in the order given, which is the order readers expect.
class JsonLine {
 public:
  // Named apart: a string literal would take an overload for bool over one for string_view.
  JsonLine& Text(std::string_view key, std::string_view text) { return Field(key, Quote(text)); }
  JsonLine& Number(std::string_view key, std::int32_t number) {
    return Field(key, std::to_string(number));
  }
  JsonLine& Flag(std::string_view key, bool flag) { return Field(key, flag ? "true" : "false"); }
  std::string Close() const { return _text + "}"; }

 private:
  JsonLine& Field(std::string_view key, const std::string& value) {
    if (_text.size() > 1) _text += ',';
    _text += Quote(key) + ":" + value;
    return *this;
  }
  std::string _text = "{";
};

}  // namespace

LogAnalytics::LogAnalytics(const std::filesystem::path& jsonLinesFile)
    : _filePath(jsonLinesFile), _file(std::fopen(jsonLinesFile.c_str(), "a")) {
  if (!_file) {
    Log::Error("analytics file " + Quote(_filePath.string()) +
               ": cannot be opened for appending: " + std::generic_category().message(errno) +
               "; reports go to the log only");
  }
}

void LogAnalytics::ReportLevelStart(std::string_view levelId, bool measureFrameRate,
                                    std::string_view skin, std::string_view gameType) {
  Log::Info("analytics level_start level=" + LevelField(levelId) +
            " measure_fps=" + (measureFrameRate ? "true" : "false") + " skin=" + Quote(skin) +
            " game_type=" + Quote(gameType));
  AppendLine(JsonLine()
                 .Text("event", "level_start")
                 .Text("level", levelId)
                 .Flag("measure_fps", measureFrameRate)
                 .Text("skin", skin)
                 .Text("game_type", gameType)
                 .Close());
}

void LogAnalytics::ReportLevelEnd(std::string_view levelId, std::int32_t result,
                                  std::int32_t playTimeSeconds, std::string_view reason,
                                  std::string_view enemy, std::string_view gameType) {
  Log::Info("analytics level_end level=" + LevelField(levelId) +
            " result=" + std::to_string(result) + " time=" + std::to_string(playTimeSeconds) +
            " reason=" + Quote(reason) + " enemy=" + Quote(enemy) +
            " game_type=" + Quote(gameType));
  AppendLine(JsonLine()
                 .Text("event", "level_end")
                 .Text("level", levelId)
                 .Number("result", result)
                 .Number("time", playTimeSeconds)
                 .Text("reason", reason)
                 .Text("enemy", enemy)
                 .Text("game_type", gameType)
                 .Close());
}

void LogAnalytics::AppendLine(const std::string& jsonLine) {
  if (!_file) return;
  // Flushed at once, so the reports before a crash are not lost with it.
  if (std::fprintf(_file.get(), "%s\n", jsonLine.c_str()) < 0 || std::fflush(_file.get()) != 0) {
    Log::Error("analytics file " + Quote(_filePath.string()) + ": cannot write: " +
               std::generic_category().message(errno) + "; later reports go to the log only");
    _file.reset();
  }
}

void RecordingAnalytics::ReportLevelStart(std::string_view levelId, bool measureFrameRate,
                                          std::string_view skin, std::string_view gameType) {
  _starts.push_back(
      {std::string(levelId), measureFrameRate, std::string(skin), std::string(gameType)});
}

void RecordingAnalytics::ReportLevelEnd(std::string_view levelId, std::int32_t result,
                                        std::int32_t playTimeSeconds, std::string_view reason,
                                        std::string_view enemy, std::string_view gameType) {
  _ends.push_back({std::string(levelId), result, playTimeSeconds, std::string(reason),
                   std::string(enemy), std::string(gameType)});
}

AnalyticsSink& Analytics::Sink() {
  static LogAnalytics defaultSink;
  return gSink != nullptr ? *gSink : defaultSink;
}

void Analytics::SetSink(AnalyticsSink* sink) {
  gSink = sink;
}

}  // namespace engine
