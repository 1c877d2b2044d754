// A level recorded headless while the game's own player plays it plays again from its replay,
// in an engine of its own, with the same report and the same state every second, also when the
// run ended before the level did; a replay that went another way, or comes from another version,
// says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "bot/Autoplayer.h"
#include "bot/GameReplay.h"
#include "platform/app/HeadlessFrontEnd.h"
#include "platform/log/Log.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

FrontEndOptions Options(const test::DataFolder& folder) {
  FrontEndOptions options = DefaultOptions(FrontEndKind::Headless, GAME_DATA_DIR);
  options.gameName = "replay-test";
  options.preferencesFile = folder.Root() / "preferences.json";
  return options;
}

// Autoplays the stored level once, recording it; returns the replay's text.
std::string RecordLevel(const test::DataFolder& folder, int level) {
  folder.Write("preferences.json", "{\"CurrentLevel\": " + std::to_string(level) + "}");
  FrontEndOptions options = Options(folder);
  options.autoplay = AutoplayMode::Win;
  options.frames = static_cast<int>(kAutoplaySecondsPerLevel * 60);
  options.record = folder.Root() / "level.replay";
  options.report = folder.Root() / "recorded.jsonl";
  EXPECT_EQ(RunHeadless(options, bot::MakeAutoplayer, bot::MakeGameReplay), 0);
  return Read(*options.record);
}

int PlayBack(const test::DataFolder& folder, const std::string& replay) {
  folder.Write("played.replay", replay);
  FrontEndOptions options = Options(folder);
  options.replay = folder.Root() / "played.replay";
  options.replayCheck = true;
  options.frames = INT_MAX;  // every frame, as --replay without --frames plays
  options.report = folder.Root() / "played.jsonl";
  std::filesystem::remove(*options.report);
  return RunHeadless(options, bot::MakeAutoplayer, bot::MakeGameReplay);
}

TEST(Replays, EveryLevelPlaysAgainWithTheSameReportAndTheSameStateEverySecond) {
  test::RegisterTestComponents();
  for (int level = 1; level <= 5; ++level) {
    const test::DataFolder folder;
    const std::string replay = RecordLevel(folder, level);
    ASSERT_NE(replay.find("\nreport {\"level\":" + std::to_string(level)), std::string::npos)
        << "level " << level << " came to its end while recorded";
    const LogCapture log;
    EXPECT_EQ(PlayBack(folder, replay), 0) << "level " << level;
    EXPECT_EQ(Read(folder.Root() / "played.jsonl"), Read(folder.Root() / "recorded.jsonl"))
        << "level " << level;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "seconds, each the same as recorded"))
        << "level " << level;
  }
}

// A run that ends with its level under way (the window closed, a stop signal, the frames ran
// out) keeps that level as cut short, and it plays back to where it stopped, the same each second.
TEST(Replays, ALevelTheRunLeftUnderWayPlaysBackToWhereItStopped) {
  test::RegisterTestComponents();
  const test::DataFolder folder;
  folder.Write("preferences.json", "{\"CurrentLevel\": 1}");
  FrontEndOptions options = Options(folder);
  options.autoplay = AutoplayMode::Win;
  options.frames = 600;  // the level's first ten seconds
  options.record = folder.Root() / "level.replay";
  EXPECT_EQ(RunHeadless(options, bot::MakeAutoplayer, bot::MakeGameReplay), 1);
  const std::string replay = Read(*options.record);
  EXPECT_EQ(replay.find("\nreport "), std::string::npos);
  EXPECT_NE(replay.find("\ncut-short\nend "), std::string::npos) << replay;
  const LogCapture log;
  EXPECT_EQ(PlayBack(folder, replay), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "seconds, each the same as recorded"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "(level 1): cut short after "));
}

TEST(Replays, AReplayThatGoesAnotherWayOrComesFromAnotherVersionSaysSo) {
  test::RegisterTestComponents();
  const test::DataFolder folder;
  const std::string replay = RecordLevel(folder, 1);
  auto replaced = [&replay](const std::string& from, const std::string& to) {
    std::string changed = replay;
    const std::size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return changed.replace(at, from.size(), to);
  };
  // The first second's digest, the first token among the frames that begins with "c".
  const std::size_t frames = replay.find("\nframes\n");
  const std::size_t check = std::min(replay.find("\nc", frames), replay.find(" c", frames)) + 2;
  const std::string digest = replay.substr(check, 16);
  std::string otherDigest = digest;
  otherDigest[0] = otherDigest[0] == '0' ? '1' : '0';
  struct Case {
    std::string replay;
    int exitCode;
    LogLevel level;
    const char* says;
  };
  const Case cases[] = {
      {replaced("c" + digest, "c" + otherDigest), 1, LogLevel::Error,
       "went another way than recorded from second 1 on"},
      {replaced("\"result\":\"win\"", "\"result\":\"lose\""), 1, LogLevel::Error,
       "the report differs from the recorded one"},
      {replaced("version " GAME_VERSION, "version 0.9.0"), 2, LogLevel::Error,
       "was recorded by version 0.9.0 of the game, and this is version " GAME_VERSION},
      {replay.substr(0, replay.find('\n', replay.size() / 2) + 1), 2, LogLevel::Error,
       "the file is cut short"},
  };
  for (const Case& c : cases) {
    const LogCapture log;
    EXPECT_EQ(PlayBack(folder, c.replay), c.exitCode) << c.says;
    EXPECT_TRUE(log.Contains(c.level, c.says)) << c.says;
  }
}

// Frames no live run hands over, as a hand-edited or damaged file might: the engine guards them
// as it guards live play, clamping a long frame and running a bad one as 0 s, reported once.
TEST(Replays, AnAbsurdFrameTimeIsGuardedAsInLivePlay) {
  test::RegisterTestComponents();
  const test::DataFolder folder;
  const std::string replay = RecordLevel(folder, 1);
  const std::string header = replay.substr(0, replay.find("\nframes\n") + 8);
  const LogCapture log;
  EXPECT_EQ(PlayBack(folder, header + "t1e30\n*30\ntnan\nt-1\ntinf\n*5\nend 39\n"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a finite, non-negative number"));
}

}  // namespace
