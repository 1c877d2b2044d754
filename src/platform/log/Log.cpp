/*
 * Routes each log line to a single sink held in a file-level pointer, which starts at a console
 * printer. A capture puts itself in that pointer when constructed, stores the lines it receives,
 * and reinstalls the sink it replaced when destroyed, so nested captures must end in reverse order
 * of creation.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace engine {

namespace {

class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
    // A string_view need not end in a zero byte, so the precision limits how much is read.
    std::fprintf(stream, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(stream);
  }
};

ConsoleSink gConsoleSink;
LogSink* gSink = &gConsoleSink;

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  gSink->Write(level, message);
}

LogSink* Log::SetSink(LogSink* sink) {
  LogSink* previous = gSink;
  // Falling back to the console keeps gSink non-null, which Log::Write relies on.
  gSink = sink != nullptr ? sink : &gConsoleSink;
  return previous;
}

LogCapture::LogCapture() : _previous(Log::SetSink(this)) {}

LogCapture::~LogCapture() {
  Log::SetSink(_previous);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
  _entries.push_back({level, std::string(message)});
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogEntry& entry : _entries) {
    if (entry.level == level && entry.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int count = 0;
  for (const LogEntry& entry : _entries) count += entry.level == level ? 1 : 0;
  return count;
}

}  // namespace engine
