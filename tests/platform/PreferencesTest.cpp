/*
 * Tests the integer preference stores, above all FilePreferences, against real files in a
 * temporary folder. A typical test writes raw bytes, constructs a store, which loads them and
 * reports trouble to the captured log, changes values, and saves with Flush or by letting the
 * store go out of scope. It then reads the file back with ReadPreferences or a second store and
 * lists the folder for stray files. The common thread is that no player progress is lost: unusable
 * files are moved aside or left untouched, odd values survive rewrites, and stores sharing a file
 * merge their changes.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparing with non-empty bytes also
// proves that the file exists.
std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the next line runs.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Returns bare names, not recursively, and as a set, because directory order is unspecified.
// Comparing the whole set catches leftover temporary files and copies that a check for one file
// would miss.
std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Each test gets its own empty folder, removed afterwards, and a capture of the log.
class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X characters in place, so it needs a mutable buffer,
    // which is afterwards the folder's path.
    std::string pattern = (fs::temp_directory_path() / "rayrunner-preferences-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _folder = pattern;
    _file = _folder / "preferences.json";
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
  }

  fs::path _folder;
  fs::path _file;
  LogCapture _log;
};

// The contract both stores share, run on a store without "coins": a missing key gives the default,
// 0 unless one is passed, a later set wins, and deleting an absent key does nothing.
void ExpectBehavesAsAStore(Preferences& preferences) {
  EXPECT_FALSE(preferences.HasKey("coins"));
  EXPECT_EQ(preferences.GetInt("coins"), 0);
  EXPECT_EQ(preferences.GetInt("coins", -7), -7);
  preferences.SetInt("coins", 3);
  preferences.SetInt("coins", 4);
  EXPECT_TRUE(preferences.HasKey("coins"));
  EXPECT_EQ(preferences.GetInt("coins", -7), 4);
  preferences.DeleteKey("coins");
  preferences.DeleteKey("never set");
  EXPECT_FALSE(preferences.HasKey("coins"));
  EXPECT_EQ(preferences.GetInt("coins", -7), -7);
}

}  // namespace

TEST_F(PreferencesTest, BothStoresSetOverwriteAndDelete) {
  MemoryPreferences memory;
  ExpectBehavesAsAStore(memory);
  FilePreferences file(_file);
  ExpectBehavesAsAStore(file);
  EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(PreferencesTest, ValuesSurviveIntoTheNextRun) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Keys are only JSON strings: none of these can reach another file or break the JSON.
  const std::string oddKeys[] = {"../../escape", "/abs/path", "quote\"back\\slash",
                                 "line\nbreak",  "",          "\xc3\xa9t\xc3\xa9"};
  // None of these folders exists, so the save has to create the whole chain.
  const fs::path nested = _folder / "not" / "yet" / "there" / "preferences.json";
  {
    FilePreferences preferences(nested);
    preferences.SetInt("best", kMax);
    preferences.SetInt("worst", kMin);
    preferences.SetInt("gone", 1);
    preferences.DeleteKey("gone");
    for (const std::string& key : oddKeys) preferences.SetInt(key, 42);
  }
  // The first store was never flushed explicitly; its values have to be in the file by the time
  // its scope ends.
  FilePreferences reloaded(nested);
  EXPECT_EQ(reloaded.GetInt("best"), kMax);
  EXPECT_EQ(reloaded.GetInt("worst"), kMin);
  EXPECT_FALSE(reloaded.HasKey("gone"));
  for (const std::string& key : oddKeys) EXPECT_EQ(reloaded.GetInt(key), 42) << key;
  EXPECT_TRUE(_log.Entries().empty());
  // Used as a path, a key such as "../../escape" would leave another entry in this folder or
  // beside the file.
  EXPECT_EQ(FolderEntries(_folder), std::set<std::string>{"not"});
  EXPECT_EQ(FolderEntries(nested.parent_path()), std::set<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, MissingFileIsEmptyAndNotAnError) {
  FilePreferences preferences(_file);
  EXPECT_FALSE(preferences.HasKey("coins"));
  EXPECT_TRUE(_log.Entries().empty());
  EXPECT_TRUE(FolderEntries(_folder).empty());  // reading alone writes nothing
}

TEST_F(PreferencesTest, FileWithNothingReadableIsReportedSetAsideAndStartsEmpty) {
  // Pairs the file's raw bytes with a fragment of the message they must produce, so each kind of
  // fault is told apart in the log.
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  // The last case is valid JSON padded with spaces, 12 bytes over the cap, so only its size can be
  // the reason for refusing it. The 1e400 case is well-formed too, but beyond the largest double,
  // about 1.8e308.
  const Case cases[] = {
      {"malformed", "{\"coins\" 3}", "malformed JSON at byte"},
      {"array", "[1, 2]", "holds a JSON array, not an object"},
      {"string", "\"coins\"", "holds a JSON string, not an object"},
      {"empty", "", "is empty"},
      {"number beyond double range", "{\"CurrentLevel\": 1e400}", "a number beyond range at byte"},
      {"over the size cap",
       "{\"coins\": 1" + std::string(FilePreferences::kMaxFileBytes, ' ') + "}",
       "is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _log.Clear();
    WriteBytes(_file, c.bytes);
    FilePreferences preferences(_file);
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "preferences file \"" + _file.string() + "\""));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, c.problem));
    EXPECT_FALSE(preferences.HasKey("coins"));
    // Appending with += adds the suffix to the file name without a separator, and working on a
    // temporary path leaves _file unchanged.
    fs::path copy = fs::path(_file) += ".corrupt";
    // The bad file was moved, not copied, which frees its name for a fresh save.
    EXPECT_FALSE(fs::exists(_file));
    EXPECT_EQ(ReadBytes(copy), c.bytes);
    // The next save starts a fresh file and leaves the kept copy alone.
    preferences.SetInt("coins", 9);
    preferences.Flush();
    EXPECT_EQ(FilePreferences(_file).GetInt("coins"), 9);
    EXPECT_EQ(ReadBytes(copy), c.bytes);
    // Both files go, so the next case's copy gets the plain ".corrupt" name again instead of
    // ageing this one.
    fs::remove(copy);
    fs::remove(_file);
  }
}

// A value the game cannot use, such as a text setting that a newer build stores, costs only
// itself: the level stays, the value is reported once and stays in the file through rewrites.
TEST_F(PreferencesTest, ValueThatIsNoIntegerIsReportedAndKeptAndCostsNothingElse) {
  // All of these are valid JSON, and none is a 32-bit integer. The numbers sit at the edges:
  // 2147483648 is one above the largest, -2147483649 one below the smallest, and 2147483648.0 is
  // whole but still too large.
  const std::string hostile[] = {
      "\"on\"",
      "\"\"",
      "\"7\"",
      "\"\\u0000\"",
      "\"\xc3\xa9t\xc3\xa9\"",
      "\"" + std::string(10'000, 'x') + "\"",
      "7.5",
      "-0.5",
      "1e-40",
      "1e308",
      "2147483648",
      "-2147483649",
      "99999999999999999999",
      "2147483648.0",
      "true",
      "false",
      "null",
      "[]",
      "{}",
      "[1, \"two\", [3.5, {}]]",
      "{\"a\": {\"b\": [null, true]}}",
      // Deep enough to overflow the stack of anything that reads or writes it recursively.
      std::string(100'000, '[') + std::string(100'000, ']'),
      std::string(50'000, '[') + "{\"k\": 1}" + std::string(50'000, ']'),
      [] {
        // Builds an array of 10,001 zeros, a wide value to go with the deep ones above.
        std::string many = "[0";
        for (int i = 0; i < 10'000; ++i) many += ", 0";
        return many + "]";
      }(),
      "{\"CurrentLevel\": 1}",
  };
  for (const std::string& value : hostile) {
    // The odd value before the level, as a key the game knows, and after it, as one it does not.
    for (const std::string& bytes : {"{\"Sound\": " + value + ", \"CurrentLevel\": 7}",
                                     "{\"CurrentLevel\": 7, \"PlayerName\": " + value + "}"}) {
      // Cut to 80 characters because some of these values run to 100,000 characters or more.
      SCOPED_TRACE(bytes.substr(0, 80));
      _log.Clear();
      WriteBytes(_file, bytes);
      // Parses the same bytes directly to learn which value counts as kept. It serves as the
      // expected key in the warning and as the reference after the rewrite.
      const KeptPreferenceValues kept = ReadPreferences(bytes).kept;
      ASSERT_EQ(kept.size(), 1u);
      {
        FilePreferences preferences(_file);
        EXPECT_EQ(preferences.GetInt("CurrentLevel"), 7);
        // To the game, a kept value looks as if it had never been set.
        EXPECT_FALSE(preferences.HasKey(kept.begin()->first));
        EXPECT_EQ(_log.Count(LogLevel::Error), 0);
        EXPECT_EQ(_log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, "key \"" + kept.begin()->first + "\""));
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, "not a 32-bit integer"));
        // An actual change is needed to make the store rewrite the file; only then is carrying the
        // odd value over put to the test.
        preferences.RaiseInt("CurrentLevel", 8);
      }
      const PreferencesRead saved = ReadPreferences(ReadBytes(_file));
      EXPECT_EQ(saved.fault, "");
      EXPECT_EQ(saved.values, (PreferenceValues{{"CurrentLevel", 8}}));
      EXPECT_EQ(saved.kept, kept);
      // One odd value does not make the file bad, so no ".corrupt" copy may appear.
      EXPECT_EQ(FolderEntries(_folder), std::set<std::string>{"preferences.json"});
    }
  }
}

TEST_F(PreferencesTest, ManyOddValuesAreReportedInAFewLines) {
  std::string bytes = "{\"CurrentLevel\": 7";
  for (int i = 0; i < 1000; ++i) bytes += ", \"text " + std::to_string(i) + "\": \"x\"";
  WriteBytes(_file, bytes + "}");
  FilePreferences preferences(_file);
  EXPECT_EQ(preferences.GetInt("CurrentLevel"), 7);
  // Five values get a warning each and a sixth line sums up the rest: 1000 - 5 = 995.
  EXPECT_EQ(_log.Count(LogLevel::Warning), 6);
  EXPECT_TRUE(_log.Contains(LogLevel::Warning, "995 more values are no 32-bit integers"));
}

TEST_F(PreferencesTest, WholeNumbersWrittenAsFractionsAreIntegers) {
  // The spelling does not matter, only the value: 1e0 is 1, and -2147483648.0 is exactly the
  // smallest 32-bit integer, while 2147483648.0 in the test above is out of range.
  WriteBytes(_file, "{\"CurrentLevel\": 7.0, \"Sound\": 1e0, \"Low\": -2147483648.0}");
  FilePreferences preferences(_file);
  EXPECT_EQ(preferences.GetInt("CurrentLevel"), 7);
  EXPECT_EQ(preferences.GetInt("Sound"), 1);
  EXPECT_EQ(preferences.GetInt("Low"), std::numeric_limits<std::int32_t>::min());
  EXPECT_TRUE(_log.Entries().empty());
}

// A file cut short or broken after its first values plays on with them; a copy of the whole file
// is kept for whoever looks into it, and the original stays until the next save rewrites it.
TEST_F(PreferencesTest, MalformedFileKeepsTheValuesReadBeforeTheFault) {
  // The level comes first in each case, and the fault follows it: a cut-off word, a trailing
  // comma, text after the closing brace, and a number too large for a double.
  const std::string cases[] = {
      "{\"CurrentLevel\": 7, \"Sound\": tru",
      "{\"CurrentLevel\": 7, \"Sound\": 1,}",
      "{\"CurrentLevel\": 7} and more",
      "{\"CurrentLevel\": 7, \"Far\": 1e400}",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    _log.Clear();
    WriteBytes(_file, bytes);
    {
      FilePreferences preferences(_file);
      EXPECT_EQ(preferences.GetInt("CurrentLevel"), 7);
      EXPECT_EQ(_log.Count(LogLevel::Error), 1);
      EXPECT_TRUE(_log.Contains(LogLevel::Error, "playing on with the values read before it"));
    }
    // The first store changed nothing, so even its destruction must leave the bytes as they were.
    EXPECT_EQ(ReadBytes(_file), bytes);
    EXPECT_EQ(ReadBytes(fs::path(_file) += ".corrupt"), bytes);
    {
      // Loads the still broken file a second time, and this time makes a change, so the save
      // replaces it with well-formed JSON that the next load accepts without a log entry.
      FilePreferences preferences(_file);
      preferences.SetInt("Sound", 0);
    }
    _log.Clear();
    FilePreferences reloaded(_file);
    EXPECT_EQ(reloaded.GetInt("CurrentLevel"), 7);
    EXPECT_TRUE(_log.Entries().empty());
    fs::remove(fs::path(_file) += ".corrupt");
    // The second load may have aged the first copy to this name. Removing a file that does not
    // exist is no error, and clearing both names gives the next case a clean start.
    fs::remove(fs::path(_file) += ".corrupt.2");
  }
}

// Two copies of the game, each with what it read at start: neither takes the level back, and
// each setting keeps the last change made to it, whichever copy made it.
TEST_F(PreferencesTest, TwoCopiesMergeTheirSavesIntoTheFile) {
  WriteBytes(_file, "{\"CurrentLevel\": 1, \"Sound\": 1, \"Vibration\": 1}");
  // Both stores load level 1 before either saves, so each later works from values the other has
  // since changed.
  FilePreferences ahead(_file);
  FilePreferences behind(_file);
  for (int level = 2; level <= 7; ++level) ahead.RaiseInt("CurrentLevel", level);
  ahead.Flush();
  // Raising to 2 is a real change for this store, but the file already holds 7. RaiseInt keeps the
  // larger of the two when saving, where SetInt would overwrite.
  behind.RaiseInt("CurrentLevel", 2);
  behind.SetInt("Sound", 0);
  behind.Flush();
  EXPECT_EQ(behind.GetInt("CurrentLevel"), 2);  // what this copy plays; the file keeps more
  ahead.SetInt("Vibration", 0);
  ahead.DeleteKey("Unknown");
  ahead.Flush();
  // Sound is 0 although the store that saved last still holds 1 from its load: a save writes only
  // the keys that store changed.
  EXPECT_EQ(ReadPreferences(ReadBytes(_file)).values,
            (PreferenceValues{{"CurrentLevel", 7}, {"Sound", 0}, {"Vibration", 0}}));
  // This store has held 1 since its load, yet the file says 0 by now. Setting a value counts as a
  // change even when it equals the store's own copy.
  behind.SetInt("Vibration", 1);
  behind.DeleteKey("Sound");
  behind.Flush();
  EXPECT_EQ(ReadPreferences(ReadBytes(_file)).values,
            (PreferenceValues{{"CurrentLevel", 7}, {"Vibration", 1}}));
  EXPECT_TRUE(_log.Entries().empty());
}

namespace {

// Raises the level from `first` to `last` and flips a setting between saves, then exits.
[[noreturn]] void RunCopy(const fs::path& file, int startFd, int first, int last) {
  LogCapture quiet;
  FilePreferences preferences(file);
  char go = 0;
  // Blocks until the parent releases it, and exits with 2 if that fails. Leaving through _exit
  // skips destructors and the fixture's teardown, which would otherwise delete the folder while
  // the parent and the other copy still use it.
  if (::read(startFd, &go, 1) != 1) ::_exit(2);  // both copies have read the file now
  for (int level = first; level <= last; ++level) {
    preferences.RaiseInt("CurrentLevel", level);
    preferences.SetInt("Sound", level % 2);
    preferences.Flush();
  }
  ::_exit(quiet.Count(LogLevel::Error) == 0 ? 0 : 1);
}

}  // namespace

TEST_F(PreferencesTest, TwoProcessesSavingAtOnceNeverLowerTheLevel) {
  WriteBytes(_file, "{\"CurrentLevel\": 1}");
  // A pipe serves as the starting gate: the children block on reading it until the parent writes.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  // One copy far ahead, one replaying the first levels, both saving as fast as they can.
  const std::pair<int, int> runs[] = {{2, 400}, {2, 40}};
  std::vector<pid_t> copies;
  for (const auto& [first, last] : runs) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // RunCopy never returns, so a child cannot go on to fork further copies or run the rest of the
    // test.
    if (pid == 0) RunCopy(_file, start[0], first, last);
    copies.push_back(pid);
  }
  ::usleep(100'000);
  // Each child reads a single byte, so two bytes release both. The pause before gives them time to
  // load the file, so that both start from level 1.
  ASSERT_EQ(::write(start[1], "gg", 2), 2);
  std::int32_t highest = 1;
  int lowered = 0;
  // Keeps reading the file while the copies save, and ends once both have been reaped.
  for (int running = static_cast<int>(copies.size()); running > 0;) {
    const PreferencesRead now = ReadPreferences(ReadBytes(_file));
    auto level = now.values.find("CurrentLevel");
    // This read takes no precautions, so it passes only if every save swaps in a complete file;
    // one rewritten in place could be caught half-written.
    ASSERT_TRUE(now.fault.empty() && level != now.values.end());
    if (level->second < highest) ++lowered;
    highest = std::max(highest, level->second);
    int status = 0;
    // WNOHANG makes waitpid return 0 at once while no child has finished, so the loop goes
    // straight back to reading.
    if (::waitpid(-1, &status, WNOHANG) > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      --running;
    }
  }
  EXPECT_EQ(lowered, 0);
  // The slower copy stops at 40, and whichever saves last, the file must hold the higher 400.
  EXPECT_EQ(FilePreferences(_file).GetInt("CurrentLevel"), 400);
  ::close(start[0]);
  ::close(start[1]);
}

// A preferences file kept elsewhere through a link (a synced folder, say) stays there: saving
// replaces the link's target and keeps the link.
TEST_F(PreferencesTest, SavingWritesThroughASymbolicLink) {
  fs::create_directory(_folder / "elsewhere");
  const fs::path target = _folder / "elsewhere" / "real.json";
  WriteBytes(target, "{\"CurrentLevel\": 7}");
  // Relative link targets are resolved from the link's own folder. The chain runs from
  // preferences.json through hop.json to real.json, so following just one link would not be
  // enough.
  fs::create_symlink("elsewhere/real.json", _folder / "hop.json");
  fs::create_symlink("hop.json", _file);
  {
    FilePreferences preferences(_file);
    EXPECT_EQ(preferences.GetInt("CurrentLevel"), 7);
    preferences.RaiseInt("CurrentLevel", 8);
  }
  // Renaming a new file onto the link itself would have left a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(_file)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(_folder / "hop.json")));
  EXPECT_EQ(ReadPreferences(ReadBytes(target)).values, (PreferenceValues{{"CurrentLevel", 8}}));
  EXPECT_EQ(FolderEntries(_folder / "elsewhere"), std::set<std::string>{"real.json"});
  EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(PreferencesTest, TheNewestFiveBadFilesAreKept) {
  // Each run finds a new bad file, and moving it aside pushes the earlier copies one place back.
  for (int run = 1; run <= 7; ++run) {
    WriteBytes(_file, "bad " + std::to_string(run));
    FilePreferences preferences(_file);
  }
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "the newest 5 bad files are kept"));
  EXPECT_EQ(ReadBytes(fs::path(_file) += ".corrupt"), "bad 7");
  // The numbers rise with age: after seven runs ".corrupt.2" holds "bad 6" and ".corrupt.5" holds
  // "bad 3", while runs 1 and 2 have been dropped.
  for (int age = 2; age <= 5; ++age) {
    EXPECT_EQ(ReadBytes(fs::path(_file) += ".corrupt." + std::to_string(age)),
              "bad " + std::to_string(8 - age));
  }
  // Just the five copies: the last bad file was moved as well, and a store without changes writes
  // no new one.
  EXPECT_EQ(FolderEntries(_folder).size(), 5u);
}

TEST_F(PreferencesTest, BadFileThatCannotBeKeptAsideIsNeverOverwritten) {
  // The oldest kept copy is a folder with something in it, which ageing the copies cannot drop.
  const fs::path oldest = fs::path(_file) += ".corrupt.5";
  fs::create_directories(oldest / "inside");
  WriteBytes(fs::path(_file) += ".corrupt", "kept");
  // Valid JSON but not an object, so the store has to set it aside, and the blocked oldest place
  // prevents that.
  WriteBytes(_file, "[]");
  FilePreferences preferences(_file);
  EXPECT_EQ(_log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "saving nothing, since it cannot be kept aside"));
  preferences.SetInt("coins", 5);
  preferences.Flush();
  // The store goes on working in memory; only saving is switched off.
  EXPECT_EQ(preferences.GetInt("coins"), 5);
  EXPECT_EQ(ReadBytes(_file), "[]");
  // The newer copy must not be lost in the failed attempt to make room.
  EXPECT_EQ(ReadBytes(fs::path(_file) += ".corrupt"), "kept");
  EXPECT_TRUE(fs::exists(oldest / "inside"));
}

TEST_F(PreferencesTest, WhatIsNoRegularFileIsSetAsideWithoutReadingIt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and take the
    // path as their argument.
    void (*make)(const fs::path&);
    const char* problem;
  };
  // A FIFO would block a plain open, and /dev/zero never ends.
  const Case cases[] = {
      {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "is not a regular file"},
      {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       "is not a regular file"},
      {"folder", [](const fs::path& file) { fs::create_directories(file / "inside"); },
       "is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _log.Clear();
    c.make(_file);
    FilePreferences preferences(_file);
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, c.problem));
    const fs::path copy = fs::path(_file) += ".corrupt";
    // symlink_status looks at the entry itself; fs::exists on the path would follow the link and
    // describe /dev/zero instead.
    EXPECT_TRUE(fs::exists(fs::symlink_status(copy)));
    preferences.SetInt("coins", 2);
    preferences.Flush();
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
    EXPECT_EQ(FilePreferences(_file).GetInt("coins"), 2);
    // The folder case has something inside, which fs::remove would refuse. For a link, remove_all
    // deletes the link and leaves its target alone.
    fs::remove_all(copy);
    fs::remove(_file);
  }
}

namespace {

// Runs as another user where the test runs as root, to whom permission bits deny nothing.
class ScopedUnprivileged {
 public:
  // Changes the effective user only, so the process can switch back to root at the end. When the
  // test does not run as root, it does nothing.
  ScopedUnprivileged() : _wasRoot(::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    if (_wasRoot) {
      EXPECT_EQ(::seteuid(kNobody), 0);
    }
  }
  // Has to run before the test needs its own files again, so the object belongs in an inner scope.
  ~ScopedUnprivileged() {
    if (_wasRoot) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  ScopedUnprivileged(const ScopedUnprivileged&) = delete;
  ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

 private:
  bool _wasRoot;
};

}  // namespace

TEST_F(PreferencesTest, FileThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
  const std::string progress = "{\"CurrentLevel\": 7}";
  WriteBytes(_file, progress);
  fs::permissions(_file, fs::perms::none);
  // Anyone could move the file aside or replace it: only the game's own care stops that.
  fs::permissions(_folder, fs::perms::all);
  {
    // Declared before the store, so it is destroyed after it, and whatever the store does on
    // destruction still happens without root's rights.
    ScopedUnprivileged unprivileged;
    FilePreferences preferences(_file);
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "cannot be read: Permission denied"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "the file is left as it is"));
    EXPECT_FALSE(preferences.HasKey("CurrentLevel"));
    preferences.SetInt("CurrentLevel", 1);  // play goes on in memory
    preferences.Flush();
    EXPECT_EQ(preferences.GetInt("CurrentLevel"), 1);
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
  }
  EXPECT_EQ(FolderEntries(_folder), std::set<std::string>{"preferences.json"});
  // Back under the original user, who owns the file and may change its mode. Without read
  // permission the comparison below would see an empty string unless run as root.
  fs::permissions(_file, fs::perms::owner_read);
  EXPECT_EQ(ReadBytes(_file), progress);
}

TEST_F(PreferencesTest, TemporaryFilesLeftByAKilledSaveAreRemoved) {
  WriteBytes(_file, "{\"coins\": 4}");
  // Near misses that the cleanup must spare: a suffix of five characters, one with a dot in it,
  // another file's temporary, a folder whose name fits, and a kept bad copy.
  const std::set<std::string> notOurs = {
      "preferences.json",         "preferences.json.tmp-short",  "preferences.json.tmp-ab.def",
      "other.json.tmp-Ab12Cd",    "preferences.json.tmp-Dir123",  // a folder
      "preferences.json.corrupt",
  };
  for (const std::string& name : notOurs) {
    if (name.ends_with("Dir123")) {
      fs::create_directory(_folder / name);
    } else if (name != "preferences.json") {
      WriteBytes(_folder / name, "x");
    }
  }
  // This one and the next have six letters or digits after "tmp-" and are regular files, so they
  // are the two that the log must count.
  WriteBytes(_folder / "preferences.json.tmp-Ab12Cd", "{\"coi");
  WriteBytes(_folder / "preferences.json.tmp-000000", "");
  FilePreferences preferences(_file);
  EXPECT_EQ(preferences.GetInt("coins"), 4);
  EXPECT_EQ(_log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(_log.Contains(LogLevel::Info, "removed 2 temporary file(s)"));
  EXPECT_EQ(FolderEntries(_folder), notOurs);
}

TEST_F(PreferencesTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
  FilePreferences preferences(_file);
  preferences.SetInt("a", 1);
  preferences.Flush();
  const std::string before = ReadBytes(_file);
  // A reader that opened the file before a save still sees the complete old file: the save put
  // a new file in its place instead of rewriting this one.
  std::ifstream earlyReader(_file, std::ios::binary);
  for (int i = 0; i < 20; ++i) preferences.SetInt("key" + std::to_string(i), i);
  preferences.Flush();
  // On POSIX an open stream stays attached to the file it opened even after another is renamed
  // over that name, so it reads the old content only if the save did not write into it.
  std::string seenByEarlyReader{std::istreambuf_iterator<char>(earlyReader),
                                std::istreambuf_iterator<char>()};
  EXPECT_EQ(seenByEarlyReader, before);
  EXPECT_EQ(nlohmann::json::parse(before), nlohmann::json({{"a", 1}}));

  nlohmann::json saved = nlohmann::json::parse(ReadBytes(_file));
  // The 20 new keys join "a" from the first save.
  EXPECT_EQ(saved.size(), 21u);
  EXPECT_EQ(saved["key19"], 19);
  EXPECT_EQ(FolderEntries(_folder), std::set<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndKeepsTheValue) {
  // The file's folder would have to be inside a regular file.
  WriteBytes(_folder / "blocker", "x");
  const fs::path file = _folder / "blocker" / "preferences.json";
  FilePreferences preferences(file);
  // A path that leads through a regular file counts as a missing file when loading; the trouble is
  // reported only once something has to be saved.
  EXPECT_TRUE(_log.Entries().empty());
  preferences.SetInt("coins", 5);
  preferences.Flush();
  EXPECT_EQ(_log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "preferences file \"" + file.string() + "\""));
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "cannot create folder"));
  EXPECT_EQ(preferences.GetInt("coins"), 5);
  EXPECT_EQ(ReadBytes(_folder / "blocker"), "x");
}

TEST_F(PreferencesTest, FailedReplaceRemovesItsTemporaryFile) {
  FilePreferences preferences(_file);
  // Something else took the file's place after it was loaded; the save cannot rename onto it.
  fs::create_directories(_file / "inside");
  // A rename cannot put a regular file over a folder, so this save fails at its last step, after
  // the temporary file has been written.
  preferences.SetInt("coins", 5);
  preferences.Flush();
  EXPECT_EQ(_log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "cannot move"));
  EXPECT_EQ(preferences.GetInt("coins"), 5);
  // The one entry left is the folder that took the file's name; a forgotten temporary file would
  // show up beside it.
  EXPECT_EQ(FolderEntries(_folder), std::set<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, KeyThatIsNotUtf8IsReportedAndIgnored) {
  FilePreferences preferences(_file);
  preferences.SetInt("good", 1);
  // The byte 0xff never occurs in UTF-8, and JSON text has to be UTF-8. Such a key must not stop
  // the valid one from being saved.
  preferences.SetInt("bad\xff", 2);
  preferences.Flush();
  EXPECT_EQ(_log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(_log.Contains(LogLevel::Error, "is not valid UTF-8"));
  EXPECT_FALSE(preferences.HasKey("bad\xff"));
  FilePreferences reloaded(_file);
  EXPECT_EQ(reloaded.GetInt("good"), 1);
  // Still the one error from before, so the reload found nothing to complain about.
  EXPECT_EQ(_log.Count(LogLevel::Error), 1);
}

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned. An
    // empty optional records that the variable was unset, which is not the same as empty.
    if (const char* old = std::getenv(name)) _old = old;
    Set(value);
  }
  ~ScopedEnv() { Set(_old ? _old->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Null removes the variable, while an empty string sets it to empty; the test below needs both
  // states.
  void Set(const char* value) {
    if (value != nullptr) {
      ::setenv(_name, value, 1);
    } else {
      ::unsetenv(_name);
    }
  }

  // Only the pointer is kept, so the name has to outlive this object, as the string literals used
  // below do.
  const char* _name;
  std::optional<std::string> _old;
};

}  // namespace

TEST(Preferences, DefaultFileFollowsTheDataHome) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME wins. A relative, empty or unset one falls back to .local/share
  // under HOME, and with HOME empty or unset as well, the result is a file in the current folder
  // whose own name carries the game's.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/rayrunner/preferences.json"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/rayrunner/preferences.json"},
      {"", "/home/ann", "/home/ann/.local/share/rayrunner/preferences.json"},
      {nullptr, "/home/ann", "/home/ann/.local/share/rayrunner/preferences.json"},
      {nullptr, "", "./rayrunner-preferences.json"},
      {nullptr, nullptr, "./rayrunner-preferences.json"},
  };
  for (const Case& c : cases) {
    // Both guards live for one pass of the loop, so the real environment is back before the next
    // case sets its own.
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultPreferencesFile("rayrunner"), fs::path(c.expected))
        << (c.dataHome ? c.dataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}
