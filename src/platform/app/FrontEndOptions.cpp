/*
 * Turns the command line into a FrontEndOptions and starts the game with it. RunFromCommandLine
 * fills in the defaults, has the arguments parsed, answers --help and --version itself, and
 * otherwise registers the components and calls the game's run function. The parser looks an
 * argument up in kOptions, lets Apply check and store its value, and tests the rules between
 * options after the last argument, so their order on the command line does not matter there. The
 * usage text comes from kOptions too, so a new option needs both a table entry and a branch in
 * Apply, which accepts a name it has no branch for without storing anything.
 */
#include "platform/app/FrontEndOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/time/Time.h"

#include "platform/log/Log.h"

namespace engine {

namespace {

// The help of the headless --size spells this limit out, so the two have to change together.
constexpr int kMaxSize = 8192;

// Bits, so that one table entry can belong to both builds and a lookup tests its own with &.
enum Builds : unsigned { kHeadless = 1, kDesktop = 2, kBoth = kHeadless | kDesktop };

struct OptionInfo {
  std::string_view name;
  std::string_view value;  // empty for a flag
  std::string_view help;
  unsigned builds;
};

// A name may appear twice when the builds differ in its help, as --seed and --size do, but the two
// entries must not share a build: Find returns the first match. Whether `value` is empty decides
// if the parser consumes the next argument.
constexpr OptionInfo kOptions[] = {
    {"--data", "DIR",
     "the folder that holds scenes/ (default: the installed game's, or the source tree)", kBoth},
    {"--seed", "N", "seed of the game's random numbers (default 1)", kHeadless},
    {"--seed", "N",
     "seed of the game's random numbers (default: drawn at each launch; 1 for a screenshot)",
     kDesktop},
    {"--preferences", "FILE", "keep the progress in FILE (default: the user's data folder)", kBoth},
    {"--memory-preferences", "", "keep the progress in memory; the saved one stays untouched",
     kBoth},
    {"--analytics-file", "FILE", "also append the analytics reports to FILE as JSON lines", kBoth},
    {"--size", "WxH", "the screen in pixels, each 1 to 8192 (default 1080x1920)", kHeadless},
    {"--size", "WxH", "the window (screen units) or screenshot (pixels), default 540x960",
     kDesktop},
    {"--screenshot", "FILE", "draw offscreen (no display needed), write the last frame as PNG",
     kDesktop},
    {"--frames", "N",
     "frames to run, at least 1 (default 600; with --autoplay, until the levels are played)",
     kHeadless},
    {"--frames", "N", "frames to run, at least 1 (default 600)", kDesktop},
    {"--frame-time", "S", "seconds a frame, over 0 and at most 1 (default 1/60)", kBoth},
    {"--script", "FILE", "the pointer: lines \"<frame> down|up|move|tap <x> <y>\"", kBoth},
    {"--autoplay", "win|lose|idle",
     "the game plays itself: wins its duels, loses them, or only starts the levels", kHeadless},
    {"--levels", "N", "with --autoplay: levels to play in a row, at least 1 (default 1)",
     kHeadless},
    {"--report", "FILE", "with --autoplay: append a JSON line to FILE for each finished level",
     kHeadless},
    {"--tap-rate", "R",
     "with --autoplay win or idle: taps a second in the duel, over 0 and at most 20 (default 5 "
     "with win; idle taps only when given)",
     kHeadless},
    {"--record", "FILE", "append each level played to FILE as a replay, one after another", kBoth},
    {"--replay", "FILE",
     "play the levels of a replay file again (--report: their report lines; --frames N: stop "
     "after N frames)",
     kHeadless},
    {"--replay", "FILE", "with --screenshot: play a replay file again (--frames N: to frame N)",
     kDesktop},
    {"--replay-check", "",
     "with --replay: log the game's state each second and fail where it differs from the "
     "recorded one",
     kHeadless},
    {"--help", "", "print this and exit", kBoth},
    {"--version", "", "print the game's version and exit", kBoth},
};

// Null for an unknown name and also for one that belongs to the other build alone. The result
// points into the static table, so it stays valid.
const OptionInfo* Find(std::string_view name, FrontEndKind kind) {
  const unsigned build = kind == FrontEndKind::Headless ? kHeadless : kDesktop;
  for (const OptionInfo& option : kOptions) {
    if (option.name == name && (option.builds & build) != 0) return &option;
  }
  return nullptr;
}

// The whole text has to be the number: "12x" stops before the end and fails, as do an empty text,
// a leading space or plus sign, and a number too large for the type. `value` may have been written
// even so, as 12 is here.
template <class Integer>
bool ParseInteger(const std::string& text, Integer& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, float& value) {
  // from_chars for floats is missing from some standard libraries the game builds with.
  std::istringstream stream(text);
  // The classic locale keeps the decimal point a dot, whatever locale the program runs in.
  stream.imbue(std::locale::classic());
  stream >> value;
  // The stream is tested before peek, because peeking once the end has been reached sets the fail
  // bit and would refuse good input. The peek refuses trailing text such as the s of "1s".
  return stream && stream.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" leaves "2x3" for the height,
  // which is no integer.
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseInteger(text.substr(0, x), width) &&
         ParseInteger(text.substr(x + 1), height) && width >= 1 && height >= 1 &&
         width <= kMaxSize && height <= kMaxSize;
}

// What stops the program from writing `file`, or nothing: an empty name, a folder on the way
// that is a file, or, with `regularOnly`, something in its place that is not a regular file
// (a FIFO would block the start until something reads it).
std::string OutputFileProblem(const std::filesystem::path& file, bool regularOnly) {
  namespace fs = std::filesystem;
  // Tested first because an empty path has no status or parent worth asking about, and would
  // otherwise pass as a file still to be made.
  if (file.empty()) return "expected a file name, got \"\"";
  std::error_code error;
  // The overload with an error code does not throw on a failed lookup. Links are followed, so a
  // link to a regular file counts as one.
  const fs::file_status status = fs::status(file, error);
  if (fs::exists(status)) {
    if (regularOnly && !fs::is_regular_file(status)) {
      return "\"" + file.string() + "\" is not a regular file";
    }
    return {};
  }
  // Climbs to the nearest thing that exists. For a/b/c.txt with `a` a regular file, a/b is not
  // found, then `a` is, and the name is refused; were `a` a folder, the missing b would be no
  // objection. A bare file name has an empty parent, so the loop is skipped.
  for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    const fs::file_status above = fs::status(folder, error);
    if (fs::exists(above)) {
      if (fs::is_directory(above)) return {};
      return "\"" + file.string() + "\" cannot be made: \"" + folder.string() +
             "\" is not a folder";
    }
    // The root is its own parent, so without this the climb would not end there.
    if (folder == folder.parent_path()) break;
  }
  return {};
}

// The option's file when it names one the program writes, else nothing.
std::optional<std::filesystem::path>* OutputFile(std::string_view name, FrontEndOptions& options) {
  // The pointer leads into the caller's options, so Apply can check and store all these files in
  // one branch.
  if (name == "--preferences") return &options.preferencesFile;
  if (name == "--analytics-file") return &options.analyticsFile;
  if (name == "--report") return &options.report;
  if (name == "--screenshot") return &options.screenshot;
  if (name == "--record") return &options.record;
  return nullptr;
}

// Sets the option from its value; false with `error` naming it.
bool Apply(std::string_view name, const std::string& value, FrontEndOptions& options,
           std::string& error) {
  const std::string option(name);
  // Returns false so that a branch can set the error and leave in one statement.
  auto refuse = [&](const std::string& expected) {
    error = option + ": expected " + expected + ", got \"" + value + "\"";
    return false;
  };
  if (name == "--memory-preferences") {
    options.memoryPreferences = true;
  } else if (name == "--help") {
    options.help = true;
  } else if (name == "--version") {
    options.version = true;
  } else if (name == "--data") {
    options.dataDir = value;
  } else if (std::optional<std::filesystem::path>* file = OutputFile(name, options)) {
    // A preferences file that is no regular file is set aside when the game starts.
    if (std::string problem = OutputFileProblem(value, name != "--preferences"); !problem.empty()) {
      // Without regularOnly a preferences path may exist as anything; the other outputs have to be
      // regular files or not exist yet.
      error = option + ": " + problem;
      return false;
    }
    *file = value;
  } else if (name == "--script") {
    // The script is not opened here; a missing or malformed one shows when the run loads it.
    options.script = value;
  } else if (name == "--replay") {
    options.replay = value;
  } else if (name == "--replay-check") {
    options.replayCheck = true;
  } else if (name == "--autoplay") {
    if (value == "win") {
      options.autoplay = AutoplayMode::Win;
    } else if (value == "lose") {
      options.autoplay = AutoplayMode::Lose;
    } else if (value == "idle") {
      options.autoplay = AutoplayMode::Idle;
    } else {
      return refuse("win, lose or idle");
    }
  } else if (name == "--levels") {
    // The number is parsed straight into the options, so a refused 0 is left standing there. The
    // caller must not use the options after a false.
    if (!ParseInteger(value, options.levels) || options.levels < 1) {
      return refuse("a count of at least 1");
    }
  } else if (name == "--tap-rate") {
    // A local keeps `tapRate` unset when the value is refused; unset has a meaning of its own.
    float rate = 0;
    if (!ParseSeconds(value, rate) || rate <= 0.0f || rate > kMaxTapRate) {
      return refuse("taps a second over 0 and at most 20");
    }
    options.tapRate = rate;
  } else if (name == "--seed") {
    std::uint32_t seed = 0;
    // Parsing into an unsigned 32-bit integer enforces the range by itself: -1 and 4294967296 both
    // fail.
    if (!ParseInteger(value, seed)) return refuse("a whole number from 0 to 4294967295");
    options.seed = seed;
  } else if (name == "--size") {
    int width = 0, height = 0;
    if (!ParseSize(value, width, height)) {
      return refuse("WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSize));
    }
    options.width = width;
    options.height = height;
  } else if (name == "--frames") {
    if (!ParseInteger(value, options.frames) || options.frames < 1) {
      return refuse("a count of at least 1");
    }
  } else if (name == "--frame-time") {
    if (!ParseSeconds(value, options.frameTime) || options.frameTime <= 0.0f ||
        options.frameTime > 1.0f) {
      return refuse("seconds over 0 and at most 1");
    }
  }
  return true;
}

}  // namespace

std::filesystem::path FindDataDir(const std::filesystem::path& program,
                                  const std::filesystem::path& installedRelative,
                                  const std::filesystem::path& built) {
  std::error_code error;
  const std::filesystem::path installed = program.parent_path() / installedRelative;
  // An empty program path would make the installed folder relative to the working directory, so it
  // is ruled out first. The presence of scenes/scenes.json is what marks a folder as game data.
  if (!program.empty() && !installedRelative.empty() &&
      std::filesystem::is_regular_file(installed / "scenes" / "scenes.json", error)) {
    // For a program in /opt/game/bin and a relative path of ../share, this gives /opt/game/share
    // rather than /opt/game/bin/../share.
    return installed.lexically_normal();
  }
  return built;
}

FrontEndOptions DefaultOptions(FrontEndKind kind, std::filesystem::path dataDir) {
  FrontEndOptions options;
  options.dataDir = std::move(dataDir);
  if (kind == FrontEndKind::Desktop) {
    options.width = 540;
    options.height = 960;
  }
  return options;
}

// Repeated options are applied in turn, so the last value stands: --levels 2 --levels 3 plays 3.
// After an error the options read before it remain applied.
bool ParseFrontEndOptions(FrontEndKind kind, const std::vector<std::string>& args,
                          FrontEndOptions& options, std::string& error) {
  // These three keep the last argument of their kind, as it was typed, so that a rule broken
  // further down can name it.
  std::string fixedFramesOnly;  // an option that only a fixed-frame run can follow
  std::string autoplayOnly;     // an option that only an autoplayed run can follow
  std::string notWithReplay;    // an option a replay sets itself, or that drives another game
  bool framesGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // -h has no table entry; it is looked up as --help, while messages keep what was typed.
    const OptionInfo* option = Find(arg == "-h" ? "--help" : arg, kind);
    if (option == nullptr) {
      error = arg == "--screenshot"
                  ? "--screenshot: the headless build draws nothing; the desktop build takes "
                    "screenshots"
                  : "unknown option " + arg + " (--help lists them)";
      return false;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value: " + std::string(option->value);
        return false;
      }
      // The next argument is taken whatever it looks like: in "--report --levels" the file name is
      // "--levels".
      value = args[++i];
    }
    if (!Apply(option->name, value, options, error)) return false;
    if (option->name == "--frames" || option->name == "--frame-time" ||
        option->name == "--script" || option->name == "--replay") {
      fixedFramesOnly = arg;
    }
    if (option->name == "--levels" || option->name == "--report" || option->name == "--tap-rate") {
      autoplayOnly = arg;
    }
    framesGiven = framesGiven || option->name == "--frames";
    for (const char* own : {"--seed", "--size", "--frame-time", "--script", "--autoplay",
                            "--levels", "--tap-rate", "--record", "--preferences"}) {
      if (option->name == own) notWithReplay = arg;
    }
  }
  // A replay is settled here and returns early, so the --autoplay rule below does not see its
  // --report. The other two options of that rule, --levels and --tap-rate, are refused by the list
  // above.
  if (options.replay) {
    if (!notWithReplay.empty()) {
      error =
          notWithReplay + ": a replay plays as it was recorded, so it takes no " + notWithReplay;
      return false;
    }
    if (kind == FrontEndKind::Desktop && !options.screenshot && !options.help) {
      error = "--replay: goes with --screenshot (or the headless build)";
      return false;
    }
    // The frame loop also ends once the replay's player has finished, so the largest int merely
    // takes the limit away.
    if (!framesGiven) options.frames = INT_MAX;  // every frame of the replay
    return true;
  }
  if (options.replayCheck) {
    error = "--replay-check: goes with --replay";
    return false;
  }
  if (!options.autoplay && !autoplayOnly.empty()) {
    error = autoplayOnly + ": goes with --autoplay";
    return false;
  }
  // An unset optional compares unequal to Lose, so this needs no separate test that --autoplay was
  // given.
  if (options.autoplay == AutoplayMode::Lose && options.tapRate) {
    error = "--tap-rate: --autoplay lose never taps the duel";
    return false;
  }
  if (options.autoplay && options.script) {
    error = "--autoplay: the game plays itself, so it takes no --script";
    return false;
  }
  // Only now are the level count and frame time final, and a given --frames is left alone.
  if (options.autoplay && !framesGiven) {
    // The engine plays at most Time::kDefaultMaxFrameTime of game time in a frame.
    const float gameTime = std::min(options.frameTime, Time::kDefaultMaxFrameTime);
    // With frames of 1/60 second and a cap no shorter than that, one level gives 300 * 60 = 18000
    // frames. A frame time above the cap counts as the cap, since the game advances no further in
    // a frame, which raises the number of frames.
    const double frames =
        std::ceil(options.levels * static_cast<double>(kAutoplaySecondsPerLevel) / gameTime);
    // Clamped while still a double: a huge level count would exceed int, and converting an
    // out-of-range double is undefined.
    options.frames = static_cast<int>(std::min<double>(frames, INT_MAX));
  }
  // --help is let through so that the usage is still printed beside an option the window cannot
  // follow.
  if (kind == FrontEndKind::Desktop && !fixedFramesOnly.empty() && !options.screenshot &&
      !options.help) {
    error = fixedFramesOnly +
            ": goes with --screenshot (or the headless build); the window runs in real time "
            "with the mouse";
    return false;
  }
  return true;
}

std::string FrontEndUsage(FrontEndKind kind, const std::string& program) {
  std::string usage = "usage: " + program + " [options]\n";
  usage += kind == FrontEndKind::Headless
               ? "Runs the game without a window for a fixed number of frames, printing what "
                 "happens.\n"
               : "Runs the game in a window, the mouse as the finger; with --screenshot, a "
                 "fixed number of frames offscreen.\n";
  const unsigned build = kind == FrontEndKind::Headless ? kHeadless : kDesktop;
  for (const OptionInfo& option : kOptions) {
    if ((option.builds & build) == 0) continue;
    std::string left = "  " + std::string(option.name);
    if (!option.value.empty()) left += " " + std::string(option.value);
    // Pads the left column to 26 characters but leaves at least one space before the help: "
    // --data DIR" grows from 12 to 26, while "  --autoplay win|lose|idle", already 26 long,
    // becomes 27 and pushes its help one column right.
    left.resize(std::max<std::size_t>(left.size() + 1, 26), ' ');
    usage += left + std::string(option.help) + "\n";
  }
  return usage;
}

int RunFromCommandLine(FrontEndKind kind, int argc, char** argv, const std::string& gameName,
                       const std::filesystem::path& dataDir, void (*registerComponents)(),
                       int (*run)(const FrontEndOptions&)) {
  std::error_code ignored;
  // Where /proc/self/exe cannot be read the path is empty, and FindDataDir then falls back to the
  // build's data.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  FrontEndOptions options =
      DefaultOptions(kind, FindDataDir(self, GAME_INSTALLED_DATA_RELATIVE, dataDir));
  options.gameName = gameName;
  std::string error;
  const std::string program = argc > 0 ? argv[0] : gameName;
  // The min covers an argc of 0, where skipping a program name would start the range past its end.
  if (!ParseFrontEndOptions(kind, std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                            options, error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  // Help and version are answered before the components are registered, and help wins when both
  // are given.
  if (options.help) {
    std::fputs(FrontEndUsage(kind, program).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    // The folder is cut off the program's path, so the line reads the same wherever the program
    // was started from.
    std::printf("%s %s\n", std::filesystem::path(program).filename().c_str(), GAME_VERSION);
    return 0;
  }
  Log::Info("data: " + options.dataDir.string());
  registerComponents();
  return run(options);
}

}  // namespace engine
