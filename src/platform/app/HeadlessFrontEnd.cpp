#include "platform/app/HeadlessFrontEnd.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/analytics/Analytics.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"

namespace engine {

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars for floats is missing from some standard libraries the game builds with.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> value;
    return stream && stream.peek() == std::char_traits<char>::eof() && std::isfinite(value);
  } else {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
  }
}

}  // namespace

bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                          std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--memory-preferences") {
      options.memoryPreferences = true;
    } else if (arg == "--data") {
      if (!value(text)) return false;
      options.dataDir = text;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      if (!ParseNumber(text, options.seed))
        return (error = "--seed: not a whole number: " + text, false);
    } else if (arg == "--frame-time") {
      if (!value(text)) return false;
      if (!ParseNumber(text, options.frameTime) || options.frameTime <= 0.0f ||
          options.frameTime > 1.0f)
        return (error = "--frame-time: expected seconds in (0, 1]: " + text, false);
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      if (!ParseNumber(text, options.frames) || options.frames < 0)
        return (error = "--frames: expected a count: " + text, false);
    } else if (arg == "--script") {
      if (!value(text)) return false;
      options.script = text;
    } else if (arg == "--preferences") {
      if (!value(text)) return false;
      options.preferencesFile = text;
    } else if (arg == "--analytics-file") {
      if (!value(text)) return false;
      options.analyticsFile = text;
    } else if (arg == "--screen") {
      if (!value(text)) return false;
      const std::size_t x = text.find('x');
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), options.screenWidth) ||
          !ParseNumber(text.substr(x + 1), options.screenHeight) || options.screenWidth <= 0 ||
          options.screenHeight <= 0)
        return (error = "--screen: expected WIDTHxHEIGHT in pixels: " + text, false);
    } else {
      error = "unknown argument: " + arg;
      return false;
    }
  }
  return true;
}

bool ParsePointerScript(const std::string& text, const std::string& name,
                        std::vector<PointerCommand>& commands, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string frame, kind, x, y, extra;
    if (!(words >> frame)) continue;
    PointerCommand command;
    const bool shaped = words >> kind >> x >> y && !(words >> extra);
    if (!shaped || !ParseNumber(frame, command.frame) || command.frame < 0 ||
        !ParseNumber(x, command.position.x) || !ParseNumber(y, command.position.y)) {
      error =
          name + ":" + std::to_string(number) + ": expected \"<frame> down|up|move|tap <x> <y>\"";
      return false;
    }
    if (kind == "down") {
      command.kind = PointerCommand::Kind::Down;
    } else if (kind == "up") {
      command.kind = PointerCommand::Kind::Up;
    } else if (kind == "move") {
      command.kind = PointerCommand::Kind::Move;
    } else if (kind == "tap") {
      command.kind = PointerCommand::Kind::Down;
      commands.push_back(command);
      command.kind = PointerCommand::Kind::Up;
      ++command.frame;
    } else {
      error = name + ":" + std::to_string(number) + ": unknown pointer action \"" + kind + "\"";
      return false;
    }
    commands.push_back(command);
  }
  return true;
}

bool LoadPointerScript(const std::filesystem::path& file, std::vector<PointerCommand>& commands) {
  std::ifstream stream(file);
  std::ostringstream text;
  text << stream.rdbuf();
  std::string error;
  if (!stream || !ParsePointerScript(text.str(), file.string(), commands, error)) {
    Log::Error(error.empty() ? "cannot read the pointer script " + file.string() : error);
    return false;
  }
  return true;
}

void ApplyPointerCommands(const std::vector<PointerCommand>& commands, int frame, std::size_t& next,
                          PointerState& pointer) {
  pointer.down = false;
  pointer.released = false;
  for (; next < commands.size() && commands[next].frame <= frame; ++next) {
    const PointerCommand& command = commands[next];
    pointer.position = command.position;
    if (command.kind == PointerCommand::Kind::Down) {
      pointer.down = !pointer.held;
      pointer.held = true;
    } else if (command.kind == PointerCommand::Kind::Up) {
      pointer.released = pointer.held;
      pointer.held = false;
    }
  }
}

std::unique_ptr<Preferences> OpenPreferences(bool inMemory,
                                             const std::optional<std::filesystem::path>& file) {
  if (inMemory) return std::make_unique<MemoryPreferences>();
  return std::make_unique<FilePreferences>(file.value_or(DefaultPreferencesFile()));
}

int RunHeadless(const HeadlessOptions& options) {
  std::vector<PointerCommand> script;
  if (options.script && !LoadPointerScript(*options.script, script)) return 2;

  std::unique_ptr<LogAnalytics> analytics;
  if (options.analyticsFile) {
    analytics = std::make_unique<LogAnalytics>(*options.analyticsFile);
    Analytics::SetSink(analytics.get());
  }

  std::unique_ptr<Preferences> preferences =
      OpenPreferences(options.memoryPreferences, options.preferencesFile);

  int exitCode = 0;
  {
    Engine engine(EngineSettings{options.dataDir, options.seed}, std::move(preferences));
    engine.GetInput().SetScreen(
        options.screenWidth, options.screenHeight,
        {0, 0, static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
    if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) {
      exitCode = 1;
    } else {
      std::size_t next = 0;
      PointerState pointer;
      for (int frame = 0; frame < options.frames; ++frame) {
        ApplyPointerCommands(script, frame, next, pointer);
        engine.GetInput().SetPointer(pointer);
        engine.RunFrame(options.frameTime);
      }
      Log::Info("headless run ended after " + std::to_string(options.frames) + " frames in " +
                engine.ActiveScene().Name());
    }
  }
  Analytics::SetSink(nullptr);
  return exitCode;
}

}  // namespace engine
