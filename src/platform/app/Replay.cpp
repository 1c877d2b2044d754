/*
 * Writes replays as text and reads them back. FormatReplay and ReplayReader walk the frames with
 * the same running state: the previous frame, the last frame time and, to begin with, the pause
 * flag of the header's clock line. A frame line holds just the difference from that state, so a
 * token changed on one side needs the same change on the other. LoadReplays checks the file's kind
 * and size, then hands its text to ParseReplays, where one ReplayReader goes through it once,
 * header then frames for each replay in turn. The first fault ends the reading.
 */
#include "platform/app/Replay.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/io/FileRead.h"

namespace engine {

namespace {

// A file larger than any replay of a few levels can be: refused before it is read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;
// Keys a header may list under "stored" or "carried".
constexpr std::size_t kMaxValues = 1000;

// Compares the bytes, not the values: 0 and -0 differ, and a NaN equals itself. With == a frame
// that only turned 0 into -0 would be taken for unchanged.
template <class Number>
bool SameBits(Number a, Number b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Nine digits, which tell every float apart, less the trailing zeros; whole numbers as they
// are. (The fewest digits that read back would need a float reader beside the writer, which
// was 3 KB gzip of the web build's code.)
std::string FloatText(float value) {
  char text[32];
  // The sign test sends -0 to the nine-digit branch, which keeps its minus sign. 1080 becomes
  // "1080" here, while a sixtieth of a second goes on below and becomes "0.0166666675".
  if (value == std::trunc(value) && std::abs(value) < 1e7f && !std::signbit(value)) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Seventeen significant digits tell every double apart, so the clock reads back exactly.
std::string DoubleText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Padded with zeros to 16 digits, since the reader refuses a "c" token of another length: 255
// becomes "00000000000000ff".
std::string HexText(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string PositionText(Vec2 position) {
  return FloatText(position.x) + "," + FloatText(position.y);
}

// Commas keep the six numbers in one token of a frame line. FormatReplay turns them into spaces
// for the header's "screen" line.
std::string ScreenText(const ReplayScreen& screen) {
  const PixelRect& safe = screen.safeArea;
  return std::to_string(screen.width) + "," + std::to_string(screen.height) + "," +
         FloatText(safe.x) + "," + FloatText(safe.y) + "," + FloatText(safe.width) + "," +
         FloatText(safe.height);
}

// The tokens of what changed from `before` to the frame's pointer.
void PointerTokens(const PointerState& before, const PointerState& now, std::string& tokens) {
  auto add = [&tokens](const std::string& token) {
    if (!tokens.empty()) tokens += ' ';
    tokens += token;
  };
  // Follows what the reader will make of the held flag: a "d" token sets it and a "u" token clears
  // it. Press and release in one frame give "d" then "u", in that order, and leave it false.
  bool held = before.held;
  if (now.down) {
    add("d" + PositionText(now.position));
    held = true;
  }
  if (now.released) {
    add("u" + PositionText(now.position));
    held = false;
  }
  // Needed only where the flag is not what the tokens so far imply, for example a pointer that is
  // held without a press in this frame.
  if (held != now.held) add(now.held ? "h1" : "h0");
  const bool sameX = SameBits(now.position.x, before.position.x);
  const bool sameY = SameBits(now.position.y, before.position.y);
  // A "d" or "u" token has already given the position. Otherwise a move from 3,4 to 7,4 is written
  // "m7", and one from 3,4 to 3,9 is written "m3,9", since y has no short form.
  if (now.down || now.released || (sameX && sameY)) return;
  add(sameY ? "m" + FloatText(now.position.x) : "m" + PositionText(now.position));
}

void WriteValues(const char* key, const ReplayValues& values, std::string& text) {
  for (const auto& [name, value] : values) {
    text += std::string(key) + " " + name + " " + std::to_string(value) + "\n";
  }
}

// --- Reading ---

std::vector<std::string_view> Words(std::string_view line, char separator) {
  // The words are views into the line, valid only as long as its text is. Empty pieces are
  // dropped, so "1,,2" gives two words; callers that care about the exact form count the
  // separators themselves.
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The whole text must be the number: "12x", a leading space or plus sign, and a value too large
// for the type all give false. After false, `value` may still have been changed.
template <class Integer>
bool ReadInteger(std::string_view text, Integer& value, int base = 10) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Any float strtof reads, the non-finite ones included: a frame's length is guarded by the
// engine as in live play.
bool ReadAnyFloat(std::string_view text, float& value) {
  // strtof would skip leading white space, so it is refused here. The length limit keeps the copy
  // below small.
  if (text.empty() || text.size() > 40 || std::isspace(static_cast<unsigned char>(text[0]))) {
    return false;
  }
  // strtof needs a terminating zero, which a view into the line does not have.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

// For positions and safe areas, where an infinity or a NaN is refused, as is a number too large
// for a float, which strtof turns into infinity.
bool ReadFloat(std::string_view text, float& value) {
  return ReadAnyFloat(text, value) && std::isfinite(value);
}

bool ReadDouble(std::string_view text, double& value) {
  if (text.empty() || text.size() > 40 || std::isspace(static_cast<unsigned char>(text[0]))) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// With `xAlone`, a text without a comma sets x and leaves y as the caller had it, which is how
// "m7" keeps the previous y. The comma count refuses "3,,4" and "3,4,", which Words would split
// into two good parts.
bool ReadPosition(std::string_view text, Vec2& position, bool xAlone) {
  const std::vector<std::string_view> parts = Words(text, ',');
  if (parts.size() == 1 && xAlone && text.find(',') == std::string_view::npos) {
    return ReadFloat(parts[0], position.x);
  }
  return parts.size() == 2 && std::count(text.begin(), text.end(), ',') == 1 &&
         ReadFloat(parts[0], position.x) && ReadFloat(parts[1], position.y);
}

// On false the screen may be partly filled, so callers give up the replay then. Width and height
// must be at least 1; the safe area need only be finite.
bool ReadScreen(const std::vector<std::string_view>& parts, ReplayScreen& screen) {
  return parts.size() == 6 && ReadInteger(parts[0], screen.width) && screen.width >= 1 &&
         ReadInteger(parts[1], screen.height) && screen.height >= 1 &&
         ReadFloat(parts[2], screen.safeArea.x) && ReadFloat(parts[3], screen.safeArea.y) &&
         ReadFloat(parts[4], screen.safeArea.width) && ReadFloat(parts[5], screen.safeArea.height);
}

bool ReadFlag(std::string_view text, bool& flag) {
  if (text != "0" && text != "1") return false;
  flag = text == "1";
  return true;
}

// Reads the replays of a text line by line; each fault names the line.
class ReplayReader {
 public:
  // Keeps references: the text and the name must outlive the reader, as they do within
  // ParseReplays.
  ReplayReader(const std::string& text, const std::string& name) : _text(text), _name(name) {}

  // Blank lines are allowed between replays, though not inside one. On a fault, the replays read
  // before it stay in `replays`; the caller has to go by the result.
  bool ReadAll(std::vector<Replay>& replays, std::string& error) {
    std::string_view line;
    while (NextLine(line)) {
      if (line.empty()) continue;
      Replay replay;
      if (!ReadHeader(line, replay) || !ReadFrames(replay)) {
        error = _error;
        return false;
      }
      replays.push_back(std::move(replay));
    }
    if (replays.empty()) {
      error = _name + ": holds no replay";
      return false;
    }
    return true;
  }

 private:
  // Gives the next line without its line end, be it "\n" or "\r\n". A newline at the end of the
  // text starts no further line. The line number moves on only when a line is given, so a fault at
  // the end of the text names the last line.
  bool NextLine(std::string_view& line) {
    if (_next >= _text.size()) return false;
    std::size_t end = _text.find('\n', _next);
    if (end == std::string::npos) end = _text.size();
    line = std::string_view(_text).substr(_next, end - _next);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    _next = end + 1;
    ++_number;
    return true;
  }

  // Returns false so that a caller can record the fault and leave in one statement.
  bool Fail(const std::string& message) {
    _error = _name + ":" + std::to_string(_number) + ": " + message;
    return false;
  }

  bool ReadHeader(std::string_view first, Replay& replay) {
    const std::vector<std::string_view> opening = Words(first, ' ');
    int format = 0;
    if (opening.size() != 2 || opening[0] != "replay" || !ReadInteger(opening[1], format)) {
      return Fail("expected \"replay " + std::to_string(kReplayFormat) +
                  "\", the start of a replay");
    }
    if (format != kReplayFormat) {
      return Fail("a replay of format " + std::string(opening[1]) + "; this game reads format " +
                  std::to_string(kReplayFormat));
    }
    // The lines may come in any order, but these must all have come by "frames". "stored" and
    // "carried" may be absent, and so may "reduced-motion", which then stays false.
    const char* const required[] = {"version", "seed",   "level", "scene",
                                    "screen",  "random", "clock"};
    std::vector<std::string> seen;
    std::string_view line;
    while (NextLine(line)) {
      const std::vector<std::string_view> words = Words(line, ' ');
      if (words.empty()) return Fail("an empty line in the header");
      const std::string key(words[0]);
      if (key == "frames" && words.size() == 1) {
        for (const char* wanted : required) {
          if (std::find(seen.begin(), seen.end(), wanted) == seen.end()) {
            return Fail("the header has no \"" + std::string(wanted) + "\" line");
          }
        }
        return true;
      }
      // Only the two lists may repeat their key. For the rest, a second line would silently
      // replace the first.
      const bool listed = key == "stored" || key == "carried";
      if (!listed && std::find(seen.begin(), seen.end(), key) != seen.end()) {
        return Fail("a second \"" + key + "\" line");
      }
      seen.push_back(key);
      if (!ReadHeaderLine(key, words, replay)) return false;
    }
    return Fail("the replay ends in its header: the file is cut short");
  }

  // Takes one header line, already split, with the key as its first word. Values are stored as
  // they are read, so after a fault the replay is half filled and ReadAll drops it.
  bool ReadHeaderLine(const std::string& key, const std::vector<std::string_view>& words,
                      Replay& replay) {
    const std::size_t values = words.size() - 1;
    auto expect = [&](const std::string& what) {
      return Fail("expected \"" + key + " " + what + "\"");
    };
    if (key == "version") {
      if (values != 1) return expect("GAME_VERSION");
      replay.gameVersion = words[1];
    } else if (key == "seed") {
      if (values != 1 || !ReadInteger(words[1], replay.seed)) return expect("N (0 to 4294967295)");
    } else if (key == "level" || key == "scene") {
      int& number = key == "level" ? replay.level : replay.scene;
      if (values != 1 || !ReadInteger(words[1], number)) return expect("N");
      // Scene 0 is the boot scene, which the player loads first on its way to the replay's scene.
      if (key == "scene" && number < 1)
        return Fail("scene " + std::to_string(number) + " is no level scene (1 or more)");
    } else if (key == "stored" || key == "carried") {
      ReplayValues& list = key == "stored" ? replay.stored : replay.carried;
      std::int32_t value = 0;
      if (values != 2 || !ReadInteger(words[2], value)) return expect("KEY WHOLE_NUMBER");
      if (list.size() >= kMaxValues) return Fail("more than 1000 \"" + key + "\" lines");
      list.emplace_back(std::string(words[1]), value);
    } else if (key == "reduced-motion") {
      if (values != 1 || !ReadFlag(words[1], replay.reducedMotion)) return expect("0|1");
    } else if (key == "screen") {
      if (!ReadScreen({words.begin() + 1, words.end()}, replay.screen)) {
        return expect("WIDTH HEIGHT SAFE_X SAFE_Y SAFE_WIDTH SAFE_HEIGHT");
      }
    } else if (key == "random") {
      // Base 16 without a "0x" prefix, as HexText writes it.
      if (values != 2 || !ReadInteger(words[1], replay.engine.random.state, 16) ||
          !ReadInteger(words[2], replay.engine.random.increment, 16)) {
        return expect("STATE INCREMENT (hexadecimal)");
      }
    } else if (key == "clock") {
      // ReadDouble has already refused the non-finite values; a negative clock or physics time is
      // refused here.
      CarriedState& state = replay.engine;
      if (values != 4 || !ReadDouble(words[1], state.now) || state.now < 0 ||
          !ReadInteger(words[2], state.frameCount) ||
          !ReadDouble(words[3], state.physicsAccumulator) || state.physicsAccumulator < 0 ||
          !ReadFlag(words[4], state.paused)) {
        return expect("SECONDS FRAMES ACCUMULATED_SECONDS 0|1");
      }
    } else {
      return Fail("unknown header line \"" + key + "\"");
    }
    return true;
  }

  bool ReadFrames(Replay& replay) {
    ReplayFrame previous;
    // FormatReplay starts from the same flag, so a "p" token in the first frame is a change from
    // the clock line's pause.
    previous.paused = replay.engine.paused;
    ReplayScreen screen = replay.screen;
    float frameTime = 0;
    bool timeGiven = false;
    std::string_view line;
    while (NextLine(line)) {
      const std::vector<std::string_view> words = Words(line, ' ');
      if (words.empty()) return Fail("an empty line among the frames");
      // Once "cut-short" has come only "end" may follow, so a report has to stand before it.
      if (replay.cutShort && words[0] != "end") {
        return Fail("\"" + std::string(words[0]) + "\" after the \"cut-short\" line");
      }
      if (words[0] == "report") {
        if (!replay.report.empty()) return Fail("a second \"report\" line");
        // The report is taken from the line itself, not from its words, so runs of spaces inside
        // it survive. 7 is the length of "report " with its space.
        if (line.rfind("report ", 0) != 0 || line.size() <= 7) {
          return Fail("expected \"report TEXT\"");
        }
        replay.report = std::string(line.substr(7));
        continue;
      }
      if (words[0] == "cut-short") {
        if (words.size() != 1) return Fail("expected \"cut-short\" alone");
        replay.cutShort = true;
        continue;
      }
      if (words[0] == "end") {
        std::size_t count = 0;
        if (words.size() != 2 || !ReadInteger(words[1], count)) return Fail("expected \"end N\"");
        // Catches a file with frames lost or doubled in the middle. Nothing after this line is
        // touched, so ReadAll goes on with the next replay from here.
        if (count != replay.frames.size()) {
          return Fail("the replay says it has " + std::string(words[1]) + " frames, but " +
                      std::to_string(replay.frames.size()) + " came before it");
        }
        return true;
      }
      if (!replay.report.empty()) return Fail("a frame after the \"report\" line");
      if (words[0][0] == '*') {
        std::size_t count = 0;
        if (words.size() != 1 || !ReadInteger(words[0].substr(1), count) || count < 1) {
          return Fail("expected \"*N\", N frames in which nothing changed");
        }
        // The frames of a "*N" line take their length from the previous frame, so one with a "t"
        // token must have come.
        if (!timeGiven) return Fail("a frame before any frame time (\"tSECONDS\")");
        // Compared by subtraction, which cannot wrap as the list is kept within the limit, whereas
        // adding a huge count to the size could. The test comes before the insert so that no
        // memory is taken for a refused count.
        if (count > kMaxReplayFrames - replay.frames.size()) return TooLong();
        ReplayFrame idle = previous;
        // Press and release belong to a single frame and are not repeated; the held flag, the
        // position and the pause carry on through the run.
        idle.pointer.down = idle.pointer.released = false;
        replay.frames.insert(replay.frames.end(), count, idle);
        previous = idle;
        continue;
      }
      if (replay.frames.size() >= kMaxReplayFrames) return TooLong();
      // The frame starts as a copy of the one before, so whatever its tokens do not name stays as
      // it was.
      ReplayFrame frame = previous;
      frame.pointer.down = frame.pointer.released = false;
      std::optional<std::uint64_t> check;
      for (std::string_view word : words) {
        const char kind = word[0];
        const std::string_view value = word.substr(1);
        bool read = false;
        if (kind == 't') {
          read = ReadAnyFloat(value, frameTime);
          timeGiven = timeGiven || read;
        } else if (kind == 'd' || kind == 'u') {
          read = ReadPosition(value, frame.pointer.position, false);
          (kind == 'd' ? frame.pointer.down : frame.pointer.released) = true;
          // Tokens work from left to right: an "h" after this overrides the held flag, and in
          // "d3,4 u3,4" the "u" has the last word while both down and released stay set.
          frame.pointer.held = kind == 'd';
        } else if (kind == 'm') {
          read = ReadPosition(value, frame.pointer.position, true);
        } else if (kind == 'h') {
          read = ReadFlag(value, frame.pointer.held);
        } else if (kind == 'p') {
          read = ReadFlag(value, frame.paused);
        } else if (kind == 's') {
          // Exactly five commas, since Words would let a doubled or trailing one pass.
          read = ReadScreen(Words(value, ','), screen) &&
                 std::count(value.begin(), value.end(), ',') == 5;
          // The frame is not in the list yet, so the list's size is the index it will get. The
          // checks below use the same index.
          if (read) replay.screens.push_back({replay.frames.size(), screen});
        } else if (kind == 'c') {
          std::uint64_t digest = 0;
          read = value.size() == 16 && ReadInteger(value, digest, 16);
          check = digest;
        }
        if (!read) return Fail("cannot read \"" + std::string(word) + "\" of a frame");
      }
      if (!timeGiven) return Fail("a frame before any frame time (\"tSECONDS\")");
      frame.frameTime = frameTime;
      if (check) replay.checks.push_back({replay.frames.size(), *check});
      replay.frames.push_back(frame);
      previous = frame;
    }
    return Fail("the replay ends before its \"end\" line: the file is cut short");
  }

  bool TooLong() { return Fail("more than " + std::to_string(kMaxReplayFrames) + " frames"); }

  const std::string& _text;
  const std::string& _name;
  std::size_t _next = 0;
  int _number = 0;
  std::string _error;
};

}  // namespace

// Compares the safe area by its bits, like the writer's other comparisons of floats.
bool ReplayScreen::operator==(const ReplayScreen& other) const {
  return width == other.width && height == other.height && SameBits(safeArea.x, other.safeArea.x) &&
         SameBits(safeArea.y, other.safeArea.y) && SameBits(safeArea.width, other.safeArea.width) &&
         SameBits(safeArea.height, other.safeArea.height);
}

// Relies on the changes being in order of frame. With changes at frames 10 and 20, frame 5 has the
// starting screen, frame 15 the first change and frame 20 already the second.
ReplayScreen Replay::ScreenAt(std::size_t frame) const {
  ReplayScreen at = screen;
  for (const ReplayScreenChange& change : screens) {
    if (change.frame > frame) break;
    at = change.screen;
  }
  return at;
}

std::string FormatReplay(const Replay& replay) {
  std::string text = "replay " + std::to_string(kReplayFormat) + "\n";
  text += "version " + replay.gameVersion + "\n";
  text += "seed " + std::to_string(replay.seed) + "\n";
  text += "level " + std::to_string(replay.level) + "\n";
  text += "scene " + std::to_string(replay.scene) + "\n";
  WriteValues("stored", replay.stored, text);
  WriteValues("carried", replay.carried, text);
  text += std::string("reduced-motion ") + (replay.reducedMotion ? "1" : "0") + "\n";
  std::string screen = ScreenText(replay.screen);
  std::replace(screen.begin(), screen.end(), ',', ' ');
  text += "screen " + screen + "\n";
  const CarriedState& state = replay.engine;
  text += "random " + HexText(state.random.state) + " " + HexText(state.random.increment) + "\n";
  text += "clock " + DoubleText(state.now) + " " + std::to_string(state.frameCount) + " " +
          DoubleText(state.physicsAccumulator) + " " + (state.paused ? "1" : "0") + "\n";
  text += "frames\n";

  ReplayFrame previous;
  previous.paused = state.paused;
  // Empty until the first frame, so that one gets its "t" token whatever its length; the reader
  // refuses a frame without any time before it.
  std::optional<float> frameTime;
  std::size_t idle = 0;
  std::size_t nextScreen = 0;
  std::size_t nextCheck = 0;
  std::string tokens;
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    const ReplayFrame& frame = replay.frames[i];
    tokens.clear();
    if (!frameTime || !SameBits(*frameTime, frame.frameTime)) {
      tokens = "t" + FloatText(frame.frameTime);
      frameTime = frame.frameTime;
    }
    PointerTokens(previous.pointer, frame.pointer, tokens);
    auto add = [&tokens](const std::string& token) {
      if (!tokens.empty()) tokens += ' ';
      tokens += token;
    };
    if (frame.paused != previous.paused) add(frame.paused ? "p1" : "p0");
    // Both lists are taken to be in order of frame, as each index only moves forward. An entry for
    // a frame past the last one is not written.
    for (; nextScreen < replay.screens.size() && replay.screens[nextScreen].frame <= i;
         ++nextScreen) {
      add("s" + ScreenText(replay.screens[nextScreen].screen));
    }
    for (; nextCheck < replay.checks.size() && replay.checks[nextCheck].frame <= i; ++nextCheck) {
      add("c" + HexText(replay.checks[nextCheck].digest));
    }
    previous = frame;
    if (tokens.empty()) {
      ++idle;
      continue;
    }
    // The run of unchanged frames has to be written before the line that ends it, or the frames
    // would change places.
    if (idle > 0) text += "*" + std::to_string(idle) + "\n";
    idle = 0;
    text += tokens + "\n";
  }
  if (idle > 0) text += "*" + std::to_string(idle) + "\n";
  // The report must be a single line: the reader takes it up to the line's end.
  if (!replay.report.empty()) text += "report " + replay.report + "\n";
  if (replay.cutShort) text += "cut-short\n";
  text += "end " + std::to_string(replay.frames.size()) + "\n";
  return text;
}

bool ParseReplays(const std::string& text, const std::string& name, std::vector<Replay>& replays,
                  std::string& error) {
  return ReplayReader(text, name).ReadAll(replays, error);
}

bool LoadReplays(const std::filesystem::path& file, std::vector<Replay>& replays,
                 std::string& error) {
  std::error_code code;
  // The error code keeps the file system calls from throwing, so a path that cannot be looked at
  // ends in an error text too.
  if (!std::filesystem::is_regular_file(file, code)) {
    error = "the replay " + file.string() +
            (std::filesystem::exists(file, code) ? " is not a regular file" : " does not exist");
    return false;
  }
  // When the size cannot be read, file_size gives the largest number there is, so that case is
  // refused here as well.
  if (std::filesystem::file_size(file, code) > kMaxFileBytes) {
    error = "the replay " + file.string() + " is larger than any replay can be";
    return false;
  }
  std::string text;
  std::string readError;
  if (!ReadWholeFile(file, text, readError)) {
    error = "cannot read the replay " + file.string() + ": " + readError;
    return false;
  }
  return ParseReplays(text, file.string(), replays, error);
}

// Recorded digests are compared with newly made ones, so any change here makes old replays differ.
// The cast keeps bytes above 127 the same whether or not the platform's char is signed; the
// product wraps at 64 bits.
std::uint64_t DigestOf(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace engine
