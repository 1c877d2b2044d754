/*
 * Sets up sound, preferences, analytics and error logging around an Engine, and drives a run of a
 * fixed number of frames. In that run a pointer source supplies the finger, the recorder is called
 * if the engine has one, and the engine runs the frame. A failed scene load is explained through
 * the log: ErrorMemory keeps the last error, SceneLoadFailure joins it to the scene's number, and
 * ShowFailure turns such a text into a scene. The two sink classes change global state and undo it
 * in their destructors, so they must outlive the run.
 */
#include "platform/app/FrontEnd.h"

#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/app/FrontEndOptions.h"
#include "platform/app/Replay.h"
#include "platform/app/ReplayGame.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/app/StopSignals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerScript.h"
#include "platform/render/GraphicsContext.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include "platform/app/web/WebAudioOutput.h"
#else
#include "platform/audio/OpenAlOutput.h"
#endif

namespace engine {

namespace {

// The text of a JSON string, quotes included.
std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The cast matters where char is signed: the bytes of UTF-8 text from 0x80 up would count as
      // negative, so below 0x20, and turn into spaces.
      quoted += ' ';
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Breaks the text at spaces into lines of about `width` characters: interface text breaks only
// where it is told to.
std::string Wrap(const std::string& text, std::size_t width) {
  std::string wrapped;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t length = end - start;
    // The 1 is the space between two words: at a width of 36, a line of 30 characters still takes
    // a word of 5 but breaks before one of 6. A word longer than the width stays whole on a line
    // of its own.
    if (lineLength > 0 && lineLength + 1 + length > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped.append(text, start, length);
    lineLength += length;
    start = end + 1;
  }
  return wrapped;
}

}  // namespace

std::optional<Vec2> KeyTapPoint(const Engine& engine) {
  if (const KeyboardFocus* focus = engine.GetSystem<KeyboardFocus>()) {
    if (const std::optional<FocusTarget> picked = focus->Picked(engine)) return picked->centre;
  }
  const UiSystem* ui = engine.GetSystem<UiSystem>();
  const std::optional<FocusTarget> target = ui ? ui->KeyTapTarget() : std::nullopt;
  if (!target) return std::nullopt;
  return target->centre;
}

void StartAudio(Engine& engine) {
  std::string error;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<AudioOutput> output = WebAudioOutput::Open(AudioSystem::kVoices, error);
#else
  std::unique_ptr<AudioOutput> output = OpenAlOutput::OpenDevice(AudioSystem::kVoices, error);
#endif
  // The null output is still handed on below, so the audio system is started with or without a
  // device.
  if (!output) Log::Warning(error + "; the game plays on silent");
  AudioSystem::Start(engine, std::move(output));
}

std::unique_ptr<Preferences> OpenPreferences(const FrontEndOptions& options) {
  // Memory wins when a preferences file is given as well.
  if (options.memoryPreferences) return std::make_unique<MemoryPreferences>();
  return std::make_unique<FilePreferences>(
      options.preferencesFile.value_or(DefaultPreferencesFile(options.gameName)));
}

AnalyticsFile::AnalyticsFile(const std::optional<std::filesystem::path>& file) {
  if (!file) return;
  _sink = std::make_unique<LogAnalytics>(*file);
  Analytics::SetSink(_sink.get());
}

AnalyticsFile::~AnalyticsFile() {
  // The sink is taken out before the member that owns it is destroyed, which happens after this
  // body. Without a file the global sink is left as it was.
  if (_sink) Analytics::SetSink(nullptr);
}

// The replaced sink is kept as a plain pointer, so it must outlive this object; nested sinks have
// to be destroyed in reverse order, or a dead one is put back.
ErrorMemory::ErrorMemory() : _next(Log::SetSink(this)) {}

ErrorMemory::~ErrorMemory() {
  Log::SetSink(_next);
}

void ErrorMemory::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Error) _lastError = message;
  _next->Write(level, message);
}

std::string SceneLoadFailure(const Engine& engine, const ErrorMemory& errors) {
  // Scene 0 is a real scene, so a negative number stands for no failure.
  if (engine.FailedSceneLoad() < 0) return "";
  return "The game cannot go on: scene " + std::to_string(engine.FailedSceneLoad()) +
         " of the scene list could not be loaded. " + errors.LastError();
}

void ShowFailure(Engine& engine, const std::string& message) {
  // The message is wrapped before it is quoted, so that escapes do not count towards the line
  // length and the added line breaks are escaped too.
  const std::string scene = R"({"objects": [{"name": "Failure", "components": [
      {"type": "Canvas", "_referenceSize": [1080, 1920]}], "children": [
      {"name": "Message", "components": [
        {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_size": [-120, -240]},
        {"type": "Text", "_fontSize": 44, "_colour": "#FFFFFF", "_outlineWidth": 3,
         "_outlineColour": "#1D1D2C", "_text": )" +
                            JsonString(Wrap(message, 36)) + "}]}]}]}";
  engine.LoadSceneFromText(scene, "failure message");
}

bool StartRecording(Engine& engine, const FrontEndOptions& options,
                    const MakeReplayGame& makeGame) {
  if (!options.record) return true;
  const std::filesystem::path file = *options.record;
  // The path is captured by value because the recorder keeps a copy of this function after
  // StartRecording has returned.
  auto write = [file](const std::string& text, const char* mode) {
    std::FILE* out = std::fopen(file.string().c_str(), mode);
    bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Buffered text may reach the disk only at the close, so a failing fclose counts as a failed
    // write. It comes first in the condition so that the file is closed even after a short write.
    if (out != nullptr) written = std::fclose(out) == 0 && written;
    if (!written) Log::Error("--record: cannot write to " + file.string());
    return written;
  };
  // Checked before the file is opened with "w", which would empty an earlier recording for a run
  // that cannot record.
  if (!makeGame) {
    Log::Error("--record: this program cannot record the game");
    return false;
  }
  if (!write("", "w")) return false;
  engine.AddSystem(std::make_unique<ReplayRecorder>(
      makeGame(engine), 1, [write](const Replay& level) { write(FormatReplay(level), "a"); }));
  return true;
}

ReplayRun ReplayRunOf(const FrontEndOptions& options) {
  ReplayRun run;
  run.file = options.replay.value_or("");
  run.dataDir = options.dataDir;
  run.check = options.replayCheck;
  run.frames = options.frames;
  run.report = options.report;
  return run;
}

int RunFixedFrames(Engine& engine, const FrontEndOptions& options, GraphicsContext* context,
                   const ErrorMemory& errors, std::string& failure, PointerSource* player) {
  std::vector<PointerCommand> commands;
  std::string error;
  // With a player the script is not even loaded; without either, the commands stay empty.
  if (!player && options.script && !LoadPointerScript(*options.script, commands, error)) {
    Log::Error(error);
    return 2;
  }
  ScriptedPointer script(std::move(commands));
  PointerSource& pointer = player ? *player : script;
  for (int frame = 0; frame < options.frames && !pointer.Finished(); ++frame) {
    // Tested before the frame starts, so `frame` is the number of frames completed. SIGINT, number
    // 2, gives exit code 130.
    if (const int signal = StopSignals::Received()) {
      Log::Info("run stopped by " + StopSignals::Name(signal) + " after " + std::to_string(frame) +
                " frames");
      return kStoppedBySignal + signal;
    }
    // The pointer is set first, so the recorder and then the engine both find this frame's input
    // in place.
    engine.GetInput().SetPointer(pointer.NextFrame(frame));
    if (ReplayRecorder* recorder = ReplayRecorder::Of(engine)) {
      recorder->BeforeFrame(engine, options.frameTime);
    }
    if (context != nullptr) context->BeginFrame();
    engine.RunFrame(options.frameTime);
    if (context != nullptr) context->EndFrame();
    // Looked at after EndFrame, so that a begun frame is always ended before the run returns.
    failure = SceneLoadFailure(engine, errors);
    if (!failure.empty()) {
      Log::Error(failure);
      Log::Info("run stopped after " + std::to_string(frame + 1) + " frames");
      return 1;
    }
  }
  return 0;
}

}  // namespace engine
