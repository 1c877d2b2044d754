#pragma once
// The engine's log: one place where the engine and the game report what happens.
// Every line goes to the installed sink; the default sink prints to stdout (errors to stderr),
// and tests install a LogCapture to read what was reported.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Installs a sink and returns the previous one; nullptr restores the default sink.
  static LogSink* SetSink(LogSink* sink);
};

// Collects every log line while it lives, then restores the previous sink.
class LogCapture final : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view message) override;

  const std::vector<LogEntry>& Entries() const { return _entries; }
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { _entries.clear(); }

 private:
  LogSink* _previous;
  std::vector<LogEntry> _entries;
};

}  // namespace engine
