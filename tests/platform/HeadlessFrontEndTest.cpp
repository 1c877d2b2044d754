/*
 * Follows a headless run from its command line to its exit code, testing each stage alone and then
 * together. Arguments are parsed into `FrontEndOptions`, pointer input comes from a live queue, a
 * script or an autoplayer, and `RunHeadless` plays the frames and returns a code. In these tests 0
 * is a run that did what was asked, 1 one that failed while playing, and 2 one that could not
 * start. The parsers report a refusal by returning false and filling an error string, while the
 * runs report theirs in the log, which a `LogCapture` made before the run collects.
 */
#include "platform/app/HeadlessFrontEnd.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/input/PointerScript.h"
#include "platform/input/PointerSource.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

using Args = std::vector<std::string>;

// Runs the same argument list through both kinds of front end and expects the same values from
// each, so an option that one of them reads differently shows here.
TEST(FrontEndOptions, OneParserGivesBothFrontEndsTheSameSpellingsAndRules) {
  for (const FrontEndKind kind : {FrontEndKind::Headless, FrontEndKind::Desktop}) {
    FrontEndOptions options = DefaultOptions(kind, "data");
    std::string error;
    Args args = {"--seed",
                 "7",
                 "--frame-time",
                 "0.02",
                 "--frames",
                 "1",
                 "--size",
                 "1080x2400",
                 "--memory-preferences",
                 "--analytics-file",
                 "a.jsonl",
                 "--script",
                 "s.txt"};
    // On the desktop `--frames` and `--script` are refused on their own, as the next test shows,
    // so the shared list needs `--screenshot` there. Headless refuses `--screenshot`, so it can't
    // simply be part of the list.
    if (kind == FrontEndKind::Desktop) args.insert(args.end(), {"--screenshot", "shot.png"});
    ASSERT_TRUE(ParseFrontEndOptions(kind, args, options, error)) << error;
    EXPECT_EQ(options.seed, 7u);
    EXPECT_FLOAT_EQ(options.frameTime, 0.02f);
    EXPECT_EQ(options.frames, 1);
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 2400);
    EXPECT_TRUE(options.memoryPreferences);
    EXPECT_EQ(options.analyticsFile, std::filesystem::path("a.jsonl"));
    EXPECT_EQ(options.dataDir, std::filesystem::path("data"));
  }
}

TEST(FrontEndOptions, ABadOptionIsNamedInTheError) {
  struct Case {
    FrontEndKind kind;
    Args args;
    // A part of the expected message, not the whole of it, so the wording around it can change
    // without breaking the case.
    const char* named;
  };
  const auto headless = FrontEndKind::Headless;
  const auto desktop = FrontEndKind::Desktop;
  // The cases cover missing values, values out of range or not numbers, options that need or
  // exclude another one, options of the other front end, and paths that cannot be written. Where
  // two options clash, the text pins down which of them the message blames.
  const Case cases[] = {
      {headless, {"--frames"}, "--frames needs a value"},
      {headless, {"--frames", "0"}, "--frames"},
      {desktop, {"--screenshot", "s.png", "--frames", "-3"}, "--frames"},
      {headless, {"--frame-time", "0"}, "--frame-time"},
      {headless, {"--frame-time", "nan"}, "--frame-time"},
      {headless, {"--seed", "x"}, "--seed"},
      {headless, {"--size", "1080"}, "--size"},
      {desktop, {"--size", "0x960"}, "--size"},
      {desktop, {"--size", "540x9000"}, "--size"},
      {headless, {"--screenshot", "s.png"}, "--screenshot"},
      {desktop, {"--script", "tap.txt"}, "--script"},  // the window takes the mouse
      {desktop, {"--frames", "5"}, "--frames"},
      {headless, {"--screen", "1080x1920"}, "unknown option --screen"},
      {headless, {"--autoplay", "cheat"}, "--autoplay: expected win, lose or idle"},
      {headless, {"--autoplay", "win", "--levels", "0"}, "--levels"},
      {headless, {"--levels", "3"}, "--levels: goes with --autoplay"},
      {headless, {"--report", "r.jsonl"}, "--report: goes with --autoplay"},
      {headless, {"--tap-rate", "3"}, "--tap-rate: goes with --autoplay"},
      {headless, {"--autoplay", "win", "--tap-rate", "0"}, "--tap-rate"},
      {headless, {"--autoplay", "win", "--tap-rate", "25"}, "--tap-rate"},
      {headless, {"--autoplay", "lose", "--tap-rate", "3"}, "--tap-rate: --autoplay lose never"},
      {headless, {"--autoplay", "win", "--script", "s.txt"}, "--autoplay"},
      {desktop, {"--autoplay", "win"}, "unknown option --autoplay"},
      {desktop, {"--fly"}, "unknown option --fly"},
      {headless, {"--replay", "r.txt", "--seed", "3"}, "--seed: a replay plays as it was recorded"},
      {headless, {"--replay", "r.txt", "--autoplay", "win"}, "--autoplay: a replay plays"},
      {headless, {"--replay-check"}, "--replay-check: goes with --replay"},
      {desktop, {"--replay", "r.txt"}, "--replay: goes with --screenshot"},
      {desktop, {"--replay-check"}, "unknown option --replay-check"},
      {headless, {"--record", "/dev/null/r.txt"}, "\"/dev/null\" is not a folder"},
      {headless, {"--preferences", ""}, "--preferences: expected a file name"},
      {desktop, {"--screenshot", ""}, "--screenshot: expected a file name"},
      {headless, {"--preferences", "/dev/null/preferences.json"}, "\"/dev/null\" is not a folder"},
      {headless, {"--analytics-file", "/dev/null/a/b.jsonl"}, "\"/dev/null\" is not a folder"},
      // Opening a FIFO or a device to append to it would block or write nowhere.
      {headless,
       {"--autoplay", "win", "--report", "/dev/null"},
       "\"/dev/null\" is not a regular file"},
      {headless, {"--analytics-file", "/tmp"}, "\"/tmp\" is not a regular file"},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh defaults, so nothing an earlier refused parse had already stored
    // can affect it.
    FrontEndOptions options = DefaultOptions(c.kind, ".");
    std::string error;
    EXPECT_FALSE(ParseFrontEndOptions(c.kind, c.args, options, error)) << c.args[0];
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// An autoplayed run lasts as long as its levels take, with a bound that only a hang reaches.
TEST(FrontEndOptions, AutoplayPlaysLevelsUntilTheyEndUnlessTheFramesAreGiven) {
  FrontEndOptions options = DefaultOptions(FrontEndKind::Headless, ".");
  std::string error;
  // `--report` and `--levels` come before the `--autoplay` they depend on, so that rule can be
  // checked only once all the arguments are read, not as each one is met.
  ASSERT_TRUE(ParseFrontEndOptions(
      FrontEndKind::Headless,
      {"--report", "r.jsonl", "--levels", "3", "--autoplay", "lose", "--frame-time", "0.05"},
      options, error))
      << error;
  EXPECT_EQ(options.autoplay, AutoplayMode::Lose);
  EXPECT_EQ(options.levels, 3);
  EXPECT_EQ(options.report, std::filesystem::path("r.jsonl"));
  // The bound is game time divided by frame time: at 0.05 seconds a frame, a second takes 20
  // frames, so three levels get 60 times `kAutoplaySecondsPerLevel`.
  EXPECT_EQ(options.frames, static_cast<int>(3 * kAutoplaySecondsPerLevel / 0.05f));

  EXPECT_FALSE(options.seed) << "unset, each front end takes its own default";

  options = DefaultOptions(FrontEndKind::Headless, ".");
  ASSERT_TRUE(ParseFrontEndOptions(FrontEndKind::Headless,
                                   {"--frames", "90", "--autoplay", "idle", "--tap-rate", "3.5"},
                                   options, error));
  // A frame count given by hand wins over the bound worked out from the levels, and without
  // `--levels` one level is played.
  EXPECT_EQ(options.frames, 90);
  EXPECT_EQ(options.levels, 1);
  EXPECT_EQ(options.tapRate, 3.5f);

  // Frames longer than the engine's longest play only that much game time each.
  options = DefaultOptions(FrontEndKind::Headless, ".");
  ASSERT_TRUE(ParseFrontEndOptions(FrontEndKind::Headless,
                                   {"--autoplay", "win", "--frame-time", "0.5"}, options, error));
  // Dividing by the 0.5 asked for would give too few frames, since each one advances the game by
  // no more than `kDefaultMaxFrameTime`; the bound is worked out with that shorter time.
  EXPECT_EQ(options.frames,
            static_cast<int>(kAutoplaySecondsPerLevel / Time::kDefaultMaxFrameTime));
}

TEST(FrontEndOptions, HelpIsAnOptionAndTheUsageListsEveryOptionOfTheBuild) {
  FrontEndOptions options = DefaultOptions(FrontEndKind::Headless, ".");
  std::string error;
  ASSERT_TRUE(
      ParseFrontEndOptions(FrontEndKind::Headless, {"--frames", "5", "-h"}, options, error));
  EXPECT_TRUE(options.help);
  ASSERT_TRUE(ParseFrontEndOptions(FrontEndKind::Desktop, {"--version"}, options, error));
  EXPECT_TRUE(options.version);
  // The usage text is searched for each option name, so an option added to the parser but left out
  // of the help shows up only if its name is added to these lists too.
  const std::string headless = FrontEndUsage(FrontEndKind::Headless, "rayrunner_headless");
  const std::string desktop = FrontEndUsage(FrontEndKind::Desktop, "rayrunner");
  for (const char* option :
       {"--data", "--seed", "--size", "--frames", "--frame-time", "--script", "--preferences",
        "--memory-preferences", "--analytics-file", "--version"}) {
    EXPECT_NE(headless.find(option), std::string::npos) << option;
    EXPECT_NE(desktop.find(option), std::string::npos) << option;
  }
  // Autoplay exists in the headless program alone, so the desktop usage must not offer options
  // that its parser would refuse.
  for (const char* option : {"--autoplay", "--levels", "--report", "--tap-rate"}) {
    EXPECT_NE(headless.find(option), std::string::npos) << option;
    EXPECT_EQ(desktop.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(headless.find("--screenshot"), std::string::npos);
  EXPECT_NE(desktop.find("--screenshot"), std::string::npos);
}

TEST(FrontEndOptions, AnInstalledGameFindsItsDataBesideItsProgramAndABuildUsesItsTree) {
  const test::DataFolder folder;
  const std::filesystem::path program = folder.Root() / "usr" / "bin" / "rayrunner";
  const std::filesystem::path built = "/the/source/tree";
  // Neither the program nor its data exists yet, so the search falls back to the source tree.
  EXPECT_EQ(FindDataDir(program, "../share/rayrunner", built), built);
  folder.Write("usr/bin/rayrunner", "");
  folder.Write("usr/share/rayrunner/scenes/scenes.json", "{}");
  // The relative path is taken from the program's own folder: `usr/bin` and `../share/rayrunner`
  // give `usr/share/rayrunner`, returned in its plain form without the `..`.
  EXPECT_EQ(FindDataDir(program, "../share/rayrunner", built),
            folder.Root() / "usr" / "share" / "rayrunner");
  EXPECT_EQ(FindDataDir(program, "", built), built);
  EXPECT_EQ(FindDataDir("", "../share/rayrunner", built), built);
}

// The game looks at the pointer once a frame, so a press and release falling between two looks
// would be lost if the queue gave just the latest state. It spreads them over successive frames
// instead.
TEST(PointerQueue, EveryPressAndReleaseGetsAFrameOfItsOwn) {
  PointerQueue queue;
  queue.MoveTo({3, 4});
  queue.Press();
  queue.Release();  // a tap inside one frame
  queue.Press();    // and a second one begun
  // The four calls above take three frames: the first press, its release, then the second press,
  // which stays held because no release follows it.
  PointerState frame = queue.NextFrame();
  EXPECT_TRUE(frame.down && frame.held && !frame.released);
  EXPECT_EQ(frame.position, Vec2(3, 4));
  frame = queue.NextFrame();
  EXPECT_TRUE(frame.released && !frame.held && !frame.down);
  frame = queue.NextFrame();
  EXPECT_TRUE(frame.down && frame.held);
  queue.Press();  // pressed already: nothing changes
  frame = queue.NextFrame();
  EXPECT_TRUE(frame.held && !frame.down && !frame.released) << "held across frames";

  // A burst longer than the queue keeps its newest taps and ends up where the finger is.
  queue.Release();
  // One hundred taps make 200 changes, far more than the 40 frames read below. Some may be
  // dropped, but at least one press must come through and the last frame read must show the finger
  // up, so no press is left hanging.
  for (int i = 0; i < 100; ++i) {
    queue.Press();
    queue.Release();
  }
  int downs = 0;
  for (int i = 0; i < 40; ++i) {
    frame = queue.NextFrame();
    EXPECT_FALSE(frame.down && frame.released);
    downs += frame.down ? 1 : 0;
  }
  EXPECT_GT(downs, 0);
  EXPECT_FALSE(frame.held);
}

TEST(PointerQueue, QuickTapsInTwoPlacesLandWhereTheyWereMade) {
  PointerQueue queue;
  queue.MoveTo({10, 20});
  queue.Press();
  queue.Release();
  queue.MoveTo({300, 400});  // the second tap, before the game's next frame
  queue.Press();
  queue.Release();
  queue.MoveTo({310, 410});  // and the finger moves on
  // Each press and release keeps the position it was made at, so two taps fill four frames. The
  // last move has no press behind it and appears in the fifth; applied at once, it would have
  // dragged the waiting taps along.
  const Vec2 expected[] = {{10, 20}, {10, 20}, {300, 400}, {300, 400}, {310, 410}};
  for (const Vec2& at : expected) EXPECT_EQ(queue.NextFrame().position, at);
}

TEST(PointerScript, TapsExpandAndThePointerPlaysFrameByFrame) {
  std::vector<PointerCommand> commands;
  std::string error;
  ASSERT_TRUE(ParsePointerScript(
      "# start\n10 tap 540 300\n11 tap 5 2\n\n20 down 1 2 # drag\n25 move 5 2\n30 up 5 2\n",
      "drag.txt", commands, error))
      << error;
  // Each tap becomes a down and an up, so two taps give four commands, and the drag's down, move
  // and up make seven. Comments and the blank line add none.
  ASSERT_EQ(commands.size(), 7u);
  // The commands are moved into the pointer, so `commands` must not be read after this; its size
  // is checked above.
  ScriptedPointer pointer(std::move(commands));
  std::string seen;
  for (int frame = 0; frame <= 31; ++frame) {
    const PointerState state = pointer.NextFrame(frame);
    if (state.down) seen += "d" + std::to_string(frame) + " ";
    if (state.released) seen += "u" + std::to_string(frame) + " ";
    // One frame after the move at 25 and well before the release at 30, the position must still be
    // where the move put it.
    if (frame == 26) {
      EXPECT_EQ(state.position, Vec2(5, 2));
    }
  }
  // The second tap's down waits for the first tap's up.
  EXPECT_EQ(seen, "d10 u11 d12 u13 d20 u30 ");
}

TEST(PointerScript, ABadScriptIsRefusedNamingTheFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  // A frame must be a non-negative int and may not be lower than the one before it. The largest
  // int is refused for a tap because its release needs the frame after. Lines are counted from 1.
  const Case cases[] = {
      {"1 tap 1 1\n2 swipe 3 4\n", "bad.txt:2: unknown pointer action"},
      {"1 tap 1\n", "bad.txt:1: expected"},
      {"2147483647 tap 10 10\n", "bad.txt:1: the frame"},
      {"99999999999 down 1 1\n", "bad.txt:1: the frame"},
      {"-1 down 1 1\n", "bad.txt:1: the frame"},
      {"10 down 1 1\n20 move 2 2\n15 up 2 2\n", "bad.txt:3: frame 15 comes after frame 20"},
  };
  for (const Case& c : cases) {
    std::vector<PointerCommand> commands;
    std::string error;
    EXPECT_FALSE(ParsePointerScript(c.text, "bad.txt", commands, error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }

  test::DataFolder data;
  std::vector<PointerCommand> commands;
  std::string error;
  // Loading from disk has refusals of its own, before any parsing: here a folder in place of a
  // file, then a path with nothing there.
  EXPECT_FALSE(LoadPointerScript(data.Root() / "scenes", commands, error));
  EXPECT_NE(error.find("scenes is not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(LoadPointerScript(data.Root() / "none.txt", commands, error));
  EXPECT_NE(error.find("none.txt does not exist"), std::string::npos) << error;
}

// The shared options of the runs below. Preferences are kept in memory, so a run neither starts
// from progress saved on disk nor leaves any behind for the next test.
FrontEndOptions ShortRun(const std::filesystem::path& dataDir, int frames) {
  FrontEndOptions options = DefaultOptions(FrontEndKind::Headless, dataDir);
  options.memoryPreferences = true;
  options.frames = frames;
  return options;
}

TEST(HeadlessFrontEnd, TheBootSceneLoadsTheFirstLevelWhichWaitsInTheMainMenu) {
  test::RegisterTestComponents();
  LogCapture log;
  // Thirty frames are enough for the boot scene to hand over to level 1. The log checks below look
  // for each message anywhere, so they don't prove the order.
  EXPECT_EQ(RunHeadless(ShortRun(GAME_DATA_DIR, 30)), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "scene loaded: scenes/boot.json (index 0)"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "level 1 -> scene 1"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "scene loaded: scenes/level1.json (index 1)"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "game state MainMenu"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(HeadlessFrontEnd, AMissingLevelSceneStopsTheRunWithAnErrorAndAFailingExitCode) {
  test::RegisterTestComponents();
  test::DataFolder data;
  std::ifstream boot(std::filesystem::path(GAME_DATA_DIR) / "scenes/boot.json");
  data.Write("scenes/boot.json", std::string(std::istreambuf_iterator<char>(boot), {}));
  // The list names `level1.json`, but just the boot scene is copied into the folder, so the run
  // starts well and fails when boot asks for scene 1.
  data.Write("scenes/scenes.json", R"({"scenes": ["boot.json", "level1.json"]})");
  LogCapture log;
  // The frame count is far above what the failure needs, so the missing "after 600 frames" message
  // shows that the run broke off early.
  EXPECT_EQ(RunHeadless(ShortRun(data.Root(), 600)), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 1 of the scene list could not be loaded"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/level1.json"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "after 600 frames")) << "stops at once";
}

TEST(HeadlessFrontEnd, ABadScriptStopsTheRunBeforeItStarts) {
  test::RegisterTestComponents();
  test::DataFolder data;
  data.Write("late.txt", "30 tap 1 1\n10 tap 1 1\n");
  FrontEndOptions options = ShortRun(GAME_DATA_DIR, 30);
  options.script = data.Root() / "late.txt";
  LogCapture log;
  EXPECT_EQ(RunHeadless(options), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "late.txt:2"));
}

// A player that is done after its tenth frame, or never, counting the frames it was asked for.
class CountingPlayer final : public PointerSource {
 public:
  // Static because the run makes and owns the player, out of the test's reach. The count carries
  // over from one player to the next, so it is set to zero before each run that uses one; left at
  // 10 or more, a finishing player would be done at once.
  inline static int asked = 0;
  explicit CountingPlayer(bool finishes) : _finishes(finishes) {}
  // Returns a pointer that is neither down nor held, so the game is never touched and the run's
  // end depends on `Finished` and the frame limit alone.
  PointerState NextFrame(int) override {
    ++asked;
    return {};
  }
  bool Finished() const override { return _finishes && asked >= 10; }

 private:
  bool _finishes;
};

TEST(HeadlessFrontEnd, AnAutoplayedRunEndsWhenItsPlayerIsDoneAndFailsWhenItNeverIs) {
  test::RegisterTestComponents();
  // The 600 frames are a limit well above the ten that the finishing player needs, so reaching ten
  // shows that the player ended the run.
  FrontEndOptions options = ShortRun(GAME_DATA_DIR, 600);
  options.autoplay = AutoplayMode::Win;
  const MakeAutoplayer finishing = [](Engine&, const FrontEndOptions&) {
    return std::unique_ptr<PointerSource>(std::make_unique<CountingPlayer>(true));
  };
  const MakeAutoplayer endless = [](Engine&, const FrontEndOptions&) {
    return std::unique_ptr<PointerSource>(std::make_unique<CountingPlayer>(false));
  };
  const MakeAutoplayer failing = [](Engine&, const FrontEndOptions&) {
    return std::unique_ptr<PointerSource>();
  };
  {
    LogCapture log;
    CountingPlayer::asked = 0;
    EXPECT_EQ(RunHeadless(options, finishing), 0);
    // Exactly ten: the run must ask `Finished` after each frame and not fetch another once it says
    // yes.
    EXPECT_EQ(CountingPlayer::asked, 10);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ended with its levels played"));
  }
  {
    LogCapture log;
    CountingPlayer::asked = 0;
    // The limit is lowered to keep the endless run short, and stays at 20 for the two runs after
    // it. Reaching it counts as a failure here, unlike in a plain run, where playing the given
    // frames is success.
    options.frames = 20;
    EXPECT_EQ(RunHeadless(options, endless), 1);
    EXPECT_EQ(CountingPlayer::asked, 20);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "did not come to their end within 20 frames"));
  }
  LogCapture log;
  // The maker hands back a null pointer, which must end the run with 2 before a frame is played.
  // The counter needs no reset, as neither of these runs makes a `CountingPlayer`.
  EXPECT_EQ(RunHeadless(options, failing), 2) << "a player that cannot start";
  EXPECT_EQ(RunHeadless(options), 2) << "a program without a player of its own";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "--autoplay: this program has no player"));
}

}  // namespace
