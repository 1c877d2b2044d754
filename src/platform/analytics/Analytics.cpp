/*
 * Turns level starts and ends into log lines and, where a file was given, JSON lines, or keeps
 * them in memory. Callers get their sink from Analytics::Sink(), which hands out the installed one
 * or else a default that has no file. LogAnalytics writes the log line first, then builds the same
 * report with JsonLine and passes it to AppendLine. A file that fails is given up while logging
 * goes on.
 */
#include "platform/analytics/Analytics.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/io/JsonText.h"
#include "platform/log/Log.h"

namespace engine {

namespace {

// Not owned. Null stands for the default sink.
AnalyticsSink* gSink = nullptr;

// An empty text is not plain, so it is shown as "" and not as a gap after "level=".
bool IsPlainWord(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

// The id level_3 stays bare, while "level 3" is quoted, so its space cannot pass for the gap
// before the next field. The JSON line quotes both.
std::string LevelField(std::string_view levelId) {
  return IsPlainWord(levelId) ? std::string(levelId) : QuoteJson(levelId);
}

// One report as a line of JSON, its fields in the order given, which is the order readers expect.
class JsonLine {
 public:
  // Named apart: a string literal would take an overload for bool over one for string_view.
  JsonLine& Text(std::string_view key, std::string_view text) {
    return Field(key, QuoteJson(text));
  }
  JsonLine& Number(std::string_view key, std::int32_t number) {
    return Field(key, std::to_string(number));
  }
  JsonLine& Flag(std::string_view key, bool flag) { return Field(key, flag ? "true" : "false"); }
  std::string Close() const { return _text + "}"; }

 private:
  // The value must already be JSON, which is why Text quotes it first. A size of 1 means that only
  // the opening brace is there, so the first field gets no comma.
  JsonLine& Field(std::string_view key, const std::string& value) {
    if (_text.size() > 1) _text += ',';
    _text += QuoteJson(key) + ":" + value;
    return *this;
  }
  std::string _text = "{";
};

}  // namespace

// Appending keeps the reports of earlier runs. If opening fails, _file stays null and AppendLine
// returns at once, but the log lines are still written.
LogAnalytics::LogAnalytics(const std::filesystem::path& jsonLinesFile)
    : _filePath(jsonLinesFile), _file(std::fopen(jsonLinesFile.c_str(), "a")) {
  if (!_file) {
    Log::Error("analytics file " + QuoteJson(_filePath.string()) +
               ": cannot be opened for appending: " + std::generic_category().message(errno) +
               "; reports go to the log only");
  }
}

// The reports' event and field names are fixed: the publisher's service and saved report files
// read them.
void LogAnalytics::ReportLevelStart(std::string_view levelId, bool measureFrameRate,
                                    std::string_view skin, std::string_view gameType) {
  Log::Info("analytics level_start level=" + LevelField(levelId) +
            " measure_fps=" + (measureFrameRate ? "true" : "false") + " skin=" + QuoteJson(skin) +
            " game_type=" + QuoteJson(gameType));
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
            " reason=" + QuoteJson(reason) + " enemy=" + QuoteJson(enemy) +
            " game_type=" + QuoteJson(gameType));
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
    Log::Error("analytics file " + QuoteJson(_filePath.string()) + ": cannot write: " +
               std::generic_category().message(errno) + "; later reports go to the log only");
    // Closes the file and leaves the pointer null, so a failure is logged once and not again for
    // each later report.
    _file.reset();
  }
}

// The views may point at text that ends with the call, so the record takes its own copies.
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

// The answer can change with SetSink, so a reference kept from an earlier call may name the former
// sink.
AnalyticsSink& Analytics::Sink() {
  static LogAnalytics defaultSink;
  return gSink != nullptr ? *gSink : defaultSink;
}

void Analytics::SetSink(AnalyticsSink* sink) {
  gSink = sink;
}

}  // namespace engine
