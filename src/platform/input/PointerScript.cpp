/*
 * Parses script text into pointer commands sorted by frame, then plays that list into a pointer
 * queue. Loading a file reads it whole and hands the text to the parser, which stops at the first
 * bad line and reports its place. Playback keeps an index that only moves forward, so frames must
 * be asked for in rising order.
 */
#include "platform/input/PointerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

bool ParseFrame(const std::string& text, int& frame) {
  const char* end = text.data() + text.size();
  // from_chars stops at the dot of "12.5" and still reports success, so the end pointer is
  // compared as well.
  auto [ptr, ec] = std::from_chars(text.data(), end, frame);
  return ec == std::errc() && ptr == end && frame >= 0 && frame <= kLastScriptFrame;
}

bool ParseCoordinate(const std::string& text, float& value) {
  // from_chars for floats is missing from some standard libraries the game builds with.
  std::istringstream stream(text);
  // The classic locale reads a dot as the decimal point, whatever the program's global locale is.
  stream.imbue(std::locale::classic());
  stream >> value;
  // The stream is tested before the peek, because peeking at an exhausted stream sets its fail
  // bit. "1.5px" leaves the p unread and is refused.
  return stream && stream.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

}  // namespace

bool ParsePointerScript(const std::string& text, const std::string& name,
                        std::vector<PointerCommand>& commands, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int previousFrame = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = name + ":" + std::to_string(number) + ": ";
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string frame, kind, x, y, extra;
    // Blank and comment lines are skipped but still counted, so the numbers in messages match the
    // file.
    if (!(words >> frame)) continue;
    PointerCommand command;
    const bool shaped = words >> kind >> x >> y && !(words >> extra);
    if (!shaped || !ParseCoordinate(x, command.position.x) ||
        !ParseCoordinate(y, command.position.y)) {
      error = where + "expected \"<frame> down|up|move|tap <x> <y>\"";
      return false;
    }
    if (!ParseFrame(frame, command.frame)) {
      error = where + "the frame \"" + frame + "\" is not a whole number from 0 to " +
              std::to_string(kLastScriptFrame);
      return false;
    }
    if (command.frame < previousFrame) {
      error = where + "frame " + frame + " comes after frame " + std::to_string(previousFrame) +
              "; lines go in frame order";
      return false;
    }
    // Taken before a tap moves its frame on, so a line after "5 tap" may still name frame 5.
    previousFrame = command.frame;
    if (kind == "down") {
      command.kind = PointerCommand::Kind::Down;
    } else if (kind == "up") {
      command.kind = PointerCommand::Kind::Up;
    } else if (kind == "move") {
      command.kind = PointerCommand::Kind::Move;
    } else if (kind == "tap") {
      command.kind = PointerCommand::Kind::Down;
      // "5 tap 10 20" stores its down at frame 5 here; the push below the branches stores the up
      // at frame 6.
      commands.push_back(command);
      command.kind = PointerCommand::Kind::Up;
      ++command.frame;
    } else {
      error = where + "unknown pointer action \"" + kind + "\"";
      return false;
    }
    commands.push_back(command);
  }
  // A tap's up may fall after the next line's frame; play goes by frame.
  std::stable_sort(
      commands.begin(), commands.end(),
      [](const PointerCommand& a, const PointerCommand& b) { return a.frame < b.frame; });
  return true;
}

bool LoadPointerScript(const std::filesystem::path& file, std::vector<PointerCommand>& commands,
                       std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(file, code)) {
    error = "the pointer script " + file.string() +
            (std::filesystem::exists(file, code) ? " is not a regular file" : " does not exist");
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  if (!stream) {
    error = "cannot read the pointer script " + file.string();
    return false;
  }
  return ParsePointerScript(text.str(), file.string(), commands, error);
}

PointerState ScriptedPointer::NextFrame(int frame) {
  for (; _next < _commands.size() && _commands[_next].frame <= frame; ++_next) {
    const PointerCommand& command = _commands[_next];
    // The move comes first, because the queue records a press or release at the position it holds
    // at that moment.
    _queue.MoveTo(command.position);
    if (command.kind == PointerCommand::Kind::Down) _queue.Press();
    if (command.kind == PointerCommand::Kind::Up) _queue.Release();
  }
  return _queue.NextFrame();
}

}  // namespace engine
