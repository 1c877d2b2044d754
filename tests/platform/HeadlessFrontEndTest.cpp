#include "platform/app/HeadlessFrontEnd.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/Journal.h"

using namespace engine;

namespace {

TEST(HeadlessFrontEnd, ParsesOptionsAndRejectsBadOnes) {
  HeadlessOptions options;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--seed", "7", "--frame-time", "0.02", "--frames", "90",
                                    "--memory-preferences", "--screen", "1080x2400"},
                                   options, error))
      << error;
  EXPECT_EQ(options.seed, 7u);
  EXPECT_FLOAT_EQ(options.frameTime, 0.02f);
  EXPECT_EQ(options.frames, 90);
  EXPECT_TRUE(options.memoryPreferences);
  EXPECT_EQ(options.screenHeight, 2400);

  const std::vector<std::vector<std::string>> bad = {{"--frames"},
                                                     {"--frames", "-3"},
                                                     {"--frame-time", "0"},
                                                     {"--frame-time", "nan"},
                                                     {"--seed", "x"},
                                                     {"--screen", "1080"},
                                                     {"--fly"}};
  for (const auto& args : bad) {
    EXPECT_FALSE(ParseHeadlessOptions(args, options, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(HeadlessFrontEnd, PointerScriptsExpandTapsAndNameTheBadLine) {
  std::vector<PointerCommand> commands;
  std::string error;
  ASSERT_TRUE(
      ParsePointerScript("# start\n10 tap 540 300\n\n20 down 1 2 # drag\n25 move 5 2\n30 up 5 2\n",
                         "drag.txt", commands, error));
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[1].frame, 11);
  EXPECT_EQ(commands[1].kind, PointerCommand::Kind::Up);
  EXPECT_EQ(commands[3].position, Vec2(5, 2));

  commands.clear();
  EXPECT_FALSE(ParsePointerScript("1 tap 1 1\n2 swipe 3 4\n", "bad.txt", commands, error));
  EXPECT_NE(error.find("bad.txt:2"), std::string::npos) << error;
  EXPECT_FALSE(ParsePointerScript("1 tap 1\n", "short.txt", commands, error));
  EXPECT_NE(error.find("short.txt:1"), std::string::npos) << error;
}

TEST(HeadlessFrontEnd, TheBootSceneLoadsTheFirstLevelWhichWaitsInTheMainMenu) {
  test::RegisterTestComponents();
  HeadlessOptions options;
  options.dataDir = GAME_DATA_DIR;
  options.memoryPreferences = true;
  options.frames = 30;
  LogCapture log;
  EXPECT_EQ(RunHeadless(options), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "scene loaded: scenes/boot.json (index 0)"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "level 1 -> scene 1"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "scene loaded: scenes/level1.json (index 1)"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "game state MainMenu"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
