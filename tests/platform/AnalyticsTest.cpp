/*
 * Checks the exact text the log sink writes for level starts and ends, the JSON lines it appends
 * to a file, and the swapping of the shared sink. The tests send reports to a sink and read back
 * what a LogCapture collected, so the capture has to exist before the first report. The file tests
 * share a fixture that holds the capture and a file path, and the last test goes through
 * Analytics::Sink() with a recording sink standing in for the default.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Messages(const LogCapture& log) {
  std::vector<std::string> messages;
  for (const LogEntry& entry : log.Entries()) messages.push_back(entry.message);
  return messages;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream stream(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A JSON-lines file of this test's own, removed afterwards.
class AnalyticsFileTest : public testing::Test {
 protected:
  // A missing file makes fs::remove return false rather than throw, so this also suits the test
  // that never creates the file.
  void TearDown() override { fs::remove(_file); }

  // The process id keeps test processes that run at the same time apart. Tests within one process
  // reuse the name, which works because each removes the file when it ends.
  fs::path _file =
      fs::temp_directory_path() / ("rayrunner-analytics-" + std::to_string(::getpid()) + ".jsonl");
  LogCapture _log;
};

}  // namespace

TEST(Analytics, ReportsAreLoggedAsOneLineEach) {
  LogCapture log;
  LogAnalytics analytics;
  analytics.ReportLevelStart("level_3", true, "", "");
  analytics.ReportLevelEnd("level_3", 0, 59, "", "", "");
  analytics.ReportLevelStart("level_10", false, "neon", "endless");
  analytics.ReportLevelEnd("boss-1.b", -1, 0, "fell", "crusher", "story");
  // Free text such as skin or reason is quoted even when empty, while level names like level_3 and
  // boss-1.b stand bare.
  const std::vector<std::string> expected = {
      R"(analytics level_start level=level_3 measure_fps=true skin="" game_type="")",
      R"(analytics level_end level=level_3 result=0 time=59 reason="" enemy="" game_type="")",
      R"(analytics level_start level=level_10 measure_fps=false skin="neon" game_type="endless")",
      R"(analytics level_end level=boss-1.b result=-1 time=0 reason="fell" enemy="crusher" )"
      R"(game_type="story")",
  };
  EXPECT_EQ(Messages(log), expected);
  EXPECT_EQ(log.Count(LogLevel::Info), 4);
}

TEST(Analytics, ValuesCannotBreakTheLogLine) {
  LogCapture log;
  LogAnalytics analytics;
  analytics.ReportLevelStart("level 3\n", false, "say \"hi\"\\", "a\tb\rc\x01\x7f");
  // An empty level is quoted too. The quotes inside the reason are escaped, so its game_type text
  // stays part of the reason and the real field still follows.
  analytics.ReportLevelEnd("", 1, 2, "x\" game_type=\"forged", "", "");
  const std::vector<std::string> expected = {
      R"(analytics level_start level="level 3\n" measure_fps=false skin="say \"hi\"\\" )"
      R"(game_type="a\tb\rc\u0001\u007f")",
      R"(analytics level_end level="" result=1 time=2 reason="x\" game_type=\"forged" enemy="" )"
      R"(game_type="")",
  };
  EXPECT_EQ(Messages(log), expected);
}

TEST(Analytics, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  const Case cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"bad\xff", R"("bad\ufffd")"},
      {"cut\xe2\x82", R"("cut\ufffd\ufffd")"},                // a sequence cut short
      {"\xc0\xaf", R"("\ufffd\ufffd")"},                      // an overlong '/'
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},            // a surrogate
      {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    LogCapture log;
    LogAnalytics analytics;
    analytics.ReportLevelStart("1", false, c.text, "");
    EXPECT_EQ(Messages(log).at(0),
              std::string("analytics level_start level=1 measure_fps=false skin=") + c.quoted +
                  " game_type=\"\"")
        << c.quoted;
  }
}

TEST_F(AnalyticsFileTest, ReportsAreAppendedAsJsonLines) {
  // The unnamed stream closes at the end of this statement, so the earlier line is in the file
  // before the sink opens it.
  std::ofstream(_file) << R"({"event":"from an earlier run"})" << '\n';
  {
    // The inner scope destroys the sink before the file is read, so the checks don't depend on
    // when it flushes.
    LogAnalytics analytics(_file);
    analytics.ReportLevelStart("level_3", true, "", "");
    analytics.ReportLevelEnd("level_3", 0, 59, "hit \"wall\"\n", "", "");
    analytics.ReportLevelEnd("bad\xff", 2, 3, "", "", "");  // not UTF-8, still one line
  }
  const std::vector<std::string> lines = Lines(_file);
  // One earlier line plus three reports: the file was not truncated, and the newline inside a
  // reason did not split its line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], R"({"event":"level_start","level":"level_3","measure_fps":true,"skin":"",)"
                      R"("game_type":""})");
  EXPECT_EQ(lines[2], R"({"event":"level_end","level":"level_3","result":0,"time":59,)"
                      R"("reason":"hit \"wall\"\n","enemy":"","game_type":""})");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["reason"], "hit \"wall\"\n");
  // The parser throws on invalid UTF-8, so reading a result here also shows that the 0xFF byte
  // never reached the file as it was.
  EXPECT_EQ(nlohmann::json::parse(lines[3])["result"], 2);
  EXPECT_EQ(_log.Count(LogLevel::Info), 3);
  EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

TEST_F(AnalyticsFileTest, FileThatCannotBeOpenedIsReportedAndTheLogStillGetsReports) {
  const fs::path missingFolder = _file / "no" / "such" / "folder.jsonl";
  LogAnalytics analytics(missingFolder);
  EXPECT_EQ(_log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "analytics file \"" + missingFolder.string() + "\""));
  analytics.ReportLevelStart("level_1", false, "", "");
  EXPECT_TRUE(_log.Contains(LogLevel::Info, "analytics level_start level=level_1"));
}

TEST(Analytics, InstalledSinkReceivesReportsUntilTheDefaultIsRestored) {
  LogCapture log;
  AnalyticsSink& defaultSink = Analytics::Sink();
  EXPECT_EQ(&Analytics::Sink(), &defaultSink);

  RecordingAnalytics recording;
  Analytics::SetSink(&recording);
  Analytics::Sink().ReportLevelStart("level_2", true, "gold", "daily");
  Analytics::Sink().ReportLevelEnd("level_2", 1, 75, "finished", "none", "daily");
  // Null brings the default back. This has to happen before the local recording sink goes out of
  // scope, or the shared pointer would outlive it.
  Analytics::SetSink(nullptr);

  ASSERT_EQ(recording.Starts().size(), 1u);
  const RecordingAnalytics::LevelStart& start = recording.Starts()[0];
  EXPECT_EQ(start.levelId, "level_2");
  EXPECT_TRUE(start.measureFrameRate);
  EXPECT_EQ(start.skin, "gold");
  EXPECT_EQ(start.gameType, "daily");
  ASSERT_EQ(recording.Ends().size(), 1u);
  const RecordingAnalytics::LevelEnd& end = recording.Ends()[0];
  EXPECT_EQ(end.levelId, "level_2");
  EXPECT_EQ(end.result, 1);
  EXPECT_EQ(end.playTimeSeconds, 75);
  EXPECT_EQ(end.reason, "finished");
  EXPECT_EQ(end.enemy, "none");
  EXPECT_EQ(end.gameType, "daily");
  // An installed sink replaces the default instead of adding to it, so nothing was logged
  // meanwhile.
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(&Analytics::Sink(), &defaultSink);
  Analytics::Sink().ReportLevelStart("level_4", false, "", "");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "analytics level_start level=level_4"));
}
