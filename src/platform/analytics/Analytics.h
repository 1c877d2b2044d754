#pragma once
// What the game tells the outside analytics service: when a level starts and how it ended.
// The game reports through Analytics::Sink(); a build that links the service installs its own
// sink, everything else logs the reports.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  virtual void ReportLevelStart(std::string_view levelId, bool measureFrameRate,
                                std::string_view skin, std::string_view gameType) = 0;
  virtual void ReportLevelEnd(std::string_view levelId, std::int32_t result,
                              std::int32_t playTimeSeconds, std::string_view reason,
                              std::string_view enemy, std::string_view gameType) = 0;
};

// Writes each report as one info line in the log, for example
//   analytics level_start level=level_3 measure_fps=true skin="" game_type=""
// Text values are quoted and escaped so that no value can break the line; a level id that is a
// plain word (letters, digits, '_', '-', '.') is written bare. Given a file, it also appends each
// report to it as one JSON object per line.
class LogAnalytics final : public AnalyticsSink {
 public:
  LogAnalytics() = default;
  explicit LogAnalytics(const std::filesystem::path& jsonLinesFile);

  void ReportLevelStart(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                        std::string_view gameType) override;
  void ReportLevelEnd(std::string_view levelId, std::int32_t result, std::int32_t playTimeSeconds,
                      std::string_view reason, std::string_view enemy,
                      std::string_view gameType) override;

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void AppendLine(const std::string& jsonLine);

  std::filesystem::path _filePath;
  std::unique_ptr<std::FILE, FileCloser> _file;
};

// Keeps every report for tests to read back.
class RecordingAnalytics final : public AnalyticsSink {
 public:
  struct LevelStart {
    std::string levelId;
    bool measureFrameRate;
    std::string skin;
    std::string gameType;
  };
  struct LevelEnd {
    std::string levelId;
    std::int32_t result;
    std::int32_t playTimeSeconds;
    std::string reason;
    std::string enemy;
    std::string gameType;
  };

  void ReportLevelStart(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                        std::string_view gameType) override;
  void ReportLevelEnd(std::string_view levelId, std::int32_t result, std::int32_t playTimeSeconds,
                      std::string_view reason, std::string_view enemy,
                      std::string_view gameType) override;

  const std::vector<LevelStart>& Starts() const { return _starts; }
  const std::vector<LevelEnd>& Ends() const { return _ends; }

 private:
  std::vector<LevelStart> _starts;
  std::vector<LevelEnd> _ends;
};

// The one place the game reports to, for the whole run.
class Analytics {
 public:
  static AnalyticsSink& Sink();
  // The sink must outlive its use; nullptr restores the default LogAnalytics.
  static void SetSink(AnalyticsSink* sink);
};

}  // namespace engine
