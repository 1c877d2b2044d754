#include "platform/analytics/Analytics.h"

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {

namespace {

// Keeps the fields in the order they are written here, which is the order readers expect.
using Json = nlohmann::ordered_json;

AnalyticsSink* gSink = nullptr;

// Quoted for a log line: '"', '\' and control characters are escaped, so a report stays one line.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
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

std::string ToJsonLine(const Json& report) {
  // Text that is not UTF-8 is written with replacement characters rather than failing.
  return report.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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
  AppendLine(ToJsonLine({{"event", "level_start"},
                         {"level", levelId},
                         {"measure_fps", measureFrameRate},
                         {"skin", skin},
                         {"game_type", gameType}}));
}

void LogAnalytics::ReportLevelEnd(std::string_view levelId, std::int32_t result,
                                  std::int32_t playTimeSeconds, std::string_view reason,
                                  std::string_view enemy, std::string_view gameType) {
  Log::Info("analytics level_end level=" + LevelField(levelId) +
            " result=" + std::to_string(result) + " time=" + std::to_string(playTimeSeconds) +
            " reason=" + Quote(reason) + " enemy=" + Quote(enemy) +
            " game_type=" + Quote(gameType));
  AppendLine(ToJsonLine({{"event", "level_end"},
                         {"level", levelId},
                         {"result", result},
                         {"time", playTimeSeconds},
                         {"reason", reason},
                         {"enemy", enemy},
                         {"game_type", gameType}}));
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
