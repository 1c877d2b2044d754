// The replay file: every frame reads back to the same bits, a level the run cut short says so,
// and a file that is cut short, corrupt or of another format is refused with its line named.

#include "platform/app/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace engine;

namespace {

// Compares the bytes because == is wrong both ways here: NaN never equals itself, and -0.0 equals
// 0.0 although the bits differ.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

PointerState Pointer(bool down, bool held, bool released, Vec2 position) {
  PointerState pointer;
  pointer.down = down;
  pointer.held = held;
  pointer.released = released;
  pointer.position = position;
  return pointer;
}

// A level with what live play can hand a replay: odd frame times (a stall, a clock that went
// back, no number at all), a finger held from the level before, a tap within one frame, drags
// along x alone, a pause, a turned screen, idle runs, digests and the report.
Replay Sample() {
  Replay replay;
  replay.gameVersion = "1.0.0";
  // The largest 32-bit unsigned value, which a reader going through a signed int would lose.
  replay.seed = 4294967295u;
  replay.level = 7;
  replay.scene = 2;
  // The last value is the lowest int. It is written as a subtraction because 2147483648 alone does
  // not fit an int.
  replay.stored = {{"CurrentLevel", 7}, {"Sound", 0}, {"Low", -2147483647 - 1}};
  replay.carried = {{"startsByItself", 1}};
  replay.reducedMotion = true;
  replay.screen = {1080, 2400, {0, 80, 1080, 2220}};
  // Both long words need more than the 53 bits a double holds exactly, and the second has its top
  // bit set, so only a full unsigned 64-bit read brings them back.
  replay.engine = {{0x0123456789abcdefull, 0xfedcba9876543211ull}, 35.25, 2117, 0.0133, true};
  const float sixtieth = 1.0f / 60.0f;
  // Floats near 540 are about 0.00006 apart, so this is the next one after 540; text with too few
  // digits would read back as 540.
  const Vec2 at{540.00006f, 576};
  // Frames 3 and 4 share their time and position and have no press, so they form the idle run that
  // the round-trip test looks for. Later frames change the time or the pointer and cannot join it.
  // The -0.0f keeps its sign only if the sign is written out.
  replay.frames = {
      {sixtieth, Pointer(false, true, false, at), true},  // held since the level before
      {sixtieth, Pointer(false, true, false, {612.34567f, 576}), true},
      {sixtieth, Pointer(false, false, true, {612.34567f, 576}), false},
      {sixtieth, Pointer(false, false, false, {612.34567f, 576}), false},
      {sixtieth, Pointer(false, false, false, {612.34567f, 576}), false},
      {3.5f, Pointer(true, true, false, {-0.0f, 1e-30f}), false},
      {-0.25f, Pointer(true, false, true, {1, 2}), false},  // a tap within one frame
      {std::numeric_limits<float>::quiet_NaN(), Pointer(false, false, false, {1, 3}), false},
      {0.0167f, Pointer(false, false, false, {1, 3}), false},
  };
  // The turned screen belongs to frame 5; earlier frames use the screen set above.
  replay.screens = {{5, {2400, 1080, {80, 0, 2220, 1080}}}};
  // Checks sit on the first and the last of the nine frames, with the largest and the smallest
  // digest, so a digest of 0 must not be taken for a missing one.
  replay.checks = {{0, 0xffffffffffffffffull}, {8, 0}};
  replay.report = R"({"level":7,"scene":2,"result":"win"})";
  return replay;
}

// Formats two replays that differ only in cutShort and parses them as one text, so a flag or list
// leaking from the first into the second would show.
TEST(Replay, EveryFrameReadsBackToTheSameBitsAndSeveralReplaysShareAFile) {
  const Replay sample = Sample();
  Replay cutShort = sample;
  cutShort.cutShort = true;
  const std::string text = FormatReplay(sample);
  std::vector<Replay> read;
  std::string error;
  ASSERT_TRUE(ParseReplays(text + FormatReplay(cutShort), "r.txt", read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_FALSE(read[0].cutShort);
  EXPECT_TRUE(read[1].cutShort);
  for (const Replay& replay : read) {
    EXPECT_EQ(replay.gameVersion, sample.gameVersion);
    EXPECT_EQ(replay.seed, sample.seed);
    EXPECT_EQ(replay.level, sample.level);
    EXPECT_EQ(replay.scene, sample.scene);
    EXPECT_EQ(replay.stored, sample.stored);
    EXPECT_EQ(replay.carried, sample.carried);
    EXPECT_EQ(replay.reducedMotion, sample.reducedMotion);
    EXPECT_TRUE(replay.screen == sample.screen);
    EXPECT_TRUE(replay.engine == sample.engine);
    EXPECT_EQ(replay.report, sample.report);
    // Asserted, because the loop indexes both lists by the same number.
    ASSERT_EQ(replay.frames.size(), sample.frames.size());
    for (std::size_t i = 0; i < sample.frames.size(); ++i) {
      const ReplayFrame& a = replay.frames[i];
      const ReplayFrame& b = sample.frames[i];
      // One sample frame time is NaN, so an ordinary comparison would fail even on a perfect read.
      EXPECT_TRUE(SameBits(a.frameTime, b.frameTime)) << "frame " << i;
      EXPECT_EQ(a.pointer.down, b.pointer.down) << "frame " << i;
      EXPECT_EQ(a.pointer.held, b.pointer.held) << "frame " << i;
      EXPECT_EQ(a.pointer.released, b.pointer.released) << "frame " << i;
      EXPECT_TRUE(SameBits(a.pointer.position.x, b.pointer.position.x)) << "frame " << i;
      EXPECT_TRUE(SameBits(a.pointer.position.y, b.pointer.position.y)) << "frame " << i;
      EXPECT_EQ(a.paused, b.paused) << "frame " << i;
      EXPECT_TRUE(replay.ScreenAt(i) == sample.ScreenAt(i)) << "frame " << i;
    }
    ASSERT_EQ(replay.checks.size(), sample.checks.size());
    for (std::size_t i = 0; i < sample.checks.size(); ++i) {
      EXPECT_EQ(replay.checks[i].frame, sample.checks[i].frame);
      EXPECT_EQ(replay.checks[i].digest, sample.checks[i].digest);
    }
  }
  // Reading back correctly does not prove that the text is compact, so this looks for the run
  // itself: frames 3 and 4 written as one "*2" line.
  EXPECT_NE(text.find("\n*2\n"), std::string::npos) << "idle frames run together:\n" << text;
}

TEST(Replay, ACutShortCorruptOrForeignFileIsRefusedNamingTheLine) {
  const std::string header =
      "replay 1\nversion 1.0.0\nseed 1\nlevel 1\nscene 1\nscreen 1080 1920 0 0 1080 1920\n"
      "random 1 2\nclock 0 0 0 0\nframes\n";  // lines 1 to 9
  // The error is a part of the expected message, usually beginning with the file and line.
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "r.txt: holds no replay"},
      {"{\"level\": 1}\n", "r.txt:1: expected \"replay 1\""},
      {"replay 2\n", "r.txt:1: a replay of format 2; this game reads format 1"},
      {"replay 1\nversion 1.0.0\n", "r.txt:2: the replay ends in its header"},
      {"replay 1\nseed 1\nframes\n", "r.txt:3: the header has no \"version\" line"},
      {"replay 1\nseed 1\nseed 2\n", "r.txt:3: a second \"seed\" line"},
      {"replay 1\nseed -1\n", "r.txt:2: expected \"seed N"},
      {"replay 1\nscene 0\n", "r.txt:2: scene 0 is no level scene"},
      {"replay 1\nstored Sound on\n", "r.txt:2: expected \"stored KEY WHOLE_NUMBER\""},
      {"replay 1\nclock 1 2 nan 0\n", "r.txt:2: expected \"clock SECONDS"},
      {"replay 1\nrandom 1 xyz\n", "r.txt:2: expected \"random STATE INCREMENT"},
      {"replay 1\ncheat 1\n", "r.txt:2: unknown header line \"cheat\""},
      {header + "t0.0167\n*5\n", "r.txt:11: the replay ends before its \"end\" line"},
      {header + "*5\nend 5\n", "r.txt:10: a frame before any frame time"},
      {header + "t0.0167\nend 3\n", "r.txt:11: the replay says it has 3 frames, but 1 came"},
      {header + "t0.0167 d540\nend 1\n", "r.txt:10: cannot read \"d540\" of a frame"},
      {header + "t0.0167 m1,2,3\nend 1\n", "r.txt:10: cannot read \"m1,2,3\""},
      {header + "t0.0167 mnan\nend 1\n", "r.txt:10: cannot read \"mnan\""},
      {header + "t0.0167 s1080,1920\nend 1\n", "r.txt:10: cannot read \"s1080,1920\""},
      {header + "t0.0167 cdeadbeef\nend 1\n", "r.txt:10: cannot read \"cdeadbeef\""},
      {header + "t0.0167 x1\nend 1\n", "r.txt:10: cannot read \"x1\""},
      {header + "t0.0167\n*0\n", "r.txt:11: expected \"*N\""},
      {header + "t0.0167\n*99999999999\n", "r.txt:11: more than 1048576 frames"},
      {header + "t0.0167\n\nend 1\n", "r.txt:11: an empty line among the frames"},
      {header + "t1\nreport\nend 1\n", "r.txt:11: expected \"report TEXT\""},
      {header + "t1\nreport {}\n*2\n", "r.txt:12: a frame after the \"report\" line"},
      {header + "t1\nend 1\nend 1\n", "r.txt:12: expected \"replay 1\""},
      {header + "t1\ncut-short\n*2\nend 3\n", "r.txt:12: \"*2\" after the \"cut-short\" line"},
      {header + "t1\ncut-short\nreport {}\n", "r.txt:12: \"report\" after the \"cut-short\""},
      {header + "t1\ncut-short here\nend 1\n", "r.txt:11: expected \"cut-short\" alone"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so an error left by the row before cannot satisfy the check.
    std::vector<Replay> read;
    std::string error;
    EXPECT_FALSE(ParseReplays(c.text, "r.txt", read, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nfor:\n" << c.text;
  }
}

// The inputs are whatever lies in the folder, so a new one is covered by adding its file, with no
// change here.
TEST(Replay, EveryReplayThatOnceBrokeTheReaderIsRefusedNamingItsLine) {
  const std::filesystem::path folder =
      std::filesystem::path(GAME_DATA_DIR) / "tests/data/bad/replays";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::vector<Replay> read;
    std::string error;
    EXPECT_FALSE(LoadReplays(entry.path(), read, error)) << entry.path();
    // rfind with position 0 can only match at the start, so this tests for a prefix: the error has
    // to open with the file's path and a colon.
    EXPECT_EQ(error.rfind(entry.path().string() + ":", 0), 0u) << error;
    ++files;
  }
  // An empty folder would run the loop zero times and pass without testing anything.
  EXPECT_GT(files, 0);
}

}  // namespace
