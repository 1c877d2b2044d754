#pragma once
// What the front ends share besides their options: the preferences store they open, the run of
// a fixed number of frames, and what they do when a scene the game asks for cannot be loaded.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/ReplayPlayer.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"

namespace engine {

class Engine;
class LogAnalytics;
class GraphicsContext;
class PointerSource;
class Preferences;
struct FrontEndOptions;

// Where Space or Enter tap now: the centre of the button the keyboard picked (KeyboardFocus), or
// else of the screen's first key-tap target, if any.
std::optional<Vec2> KeyTapPoint(const Engine& engine);

// Gives the engine its sound on the default audio device; without one it says so once and the
// game plays on silent.
void StartAudio(Engine& engine);

// In memory when asked, else in the given file, else in the user's data folder.
std::unique_ptr<Preferences> OpenPreferences(const FrontEndOptions& options);

// While it lives, the analytics reports also go to the file, when one is given.
class AnalyticsFile {
 public:
  explicit AnalyticsFile(const std::optional<std::filesystem::path>& file);
  ~AnalyticsFile();
  AnalyticsFile(const AnalyticsFile&) = delete;
  AnalyticsFile& operator=(const AnalyticsFile&) = delete;

 private:
  std::unique_ptr<LogAnalytics> _sink;
};

// Passes every line on to the sink it replaces and remembers the last error, which is the
// reason a front end shows when the game cannot go on.
class ErrorMemory final : public LogSink {
 public:
  ErrorMemory();
  ~ErrorMemory() override;
  ErrorMemory(const ErrorMemory&) = delete;
  ErrorMemory& operator=(const ErrorMemory&) = delete;

  void Write(LogLevel level, std::string_view message) override;
  const std::string& LastError() const { return _lastError; }

 private:
  LogSink* _next;
  std::string _lastError;
};

// The message for a player when a requested scene failed to load, or empty while none has.
std::string SceneLoadFailure(const Engine& engine, const ErrorMemory& errors);

// Replaces the scene with one that shows the message on the screen.
void ShowFailure(Engine& engine, const std::string& message);

// With --record, starts the run's replay file anew and adds the recorder that appends each level
// to it; false, with the reason logged, when the file cannot be written.
bool StartRecording(Engine& engine, const FrontEndOptions& options, const MakeReplayGame& makeGame);

// The options of a run that plays a replay file (--replay).
ReplayRun ReplayRunOf(const FrontEndOptions& options);

// The exit code of a run a signal stopped is this plus the signal's number, as a shell reports a
// process the signal ended.
inline constexpr int kStoppedBySignal = 128;

// Runs the frames of a fixed-frame run: the pointer from `player` when there is one, else from
// the options' script; each frame `frameTime` long, drawn into the context if there is one.
// Stops early once the player has finished, when a scene fails to load, with `failure` set to
// the message for the player, or between two frames once a stop signal came (StopSignals.h).
// Returns the exit code: 0, 1 when a scene failed to load, 2 for a bad script,
// kStoppedBySignal + the signal for a stopped run.
int RunFixedFrames(Engine& engine, const FrontEndOptions& options, GraphicsContext* context,
                   const ErrorMemory& errors, std::string& failure,
                   PointerSource* player = nullptr);

}  // namespace engine
