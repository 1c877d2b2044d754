/*
 * Plays the replays of a file again, one after another, each in an engine of its own, and compares
 * the game with what was recorded. PlayReplays reads the file and checks versions, then gives each
 * replay to a LevelPlayback. That boots the game until a ReplayStart puts the recorded clock,
 * random sequence and carried values in place, feeds in the recorded frames, and compares digests
 * and report on the way. One frame budget runs through all the levels.
 */
#include "platform/app/ReplayPlayer.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/Replay.h"
#include "platform/app/ReplayGame.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/log/Log.h"
#include "platform/render/GraphicsContext.h"

namespace engine {

namespace {

// The boot scene loads the level in its first frame; a few more are allowed for a slower boot.
constexpr int kBootFrames = 10;

// The same 16 digits as a replay's "c" token, so a logged digest can be searched for in the file.
std::string Hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Sets the engine where the recorded game stood once the replay's scene is about to be built.
class ReplayStart final : public EngineSystem {
 public:
  ReplayStart(const Replay& replay, ReplayGame& game) : _replay(replay), _game(game) {}

  void OnSceneBuilding(Engine& engine, int index) override {
    // Acts once, on the first building of the replay's scene. The boot scene passes by, and a
    // later building of the same scene does not set the clock back.
    if (_done || index != _replay.scene) return;
    _done = true;
    engine.SetCarried(_replay.engine);
    for (const auto& [name, value] : _replay.carried) {
      if (!_game.Carry(name, value)) {
        Log::Warning("replay: the game carries no \"" + name +
                     "\"; the replay may play another way");
      }
    }
  }
  bool Done() const { return _done; }

 private:
  const Replay& _replay;
  ReplayGame& _game;
  bool _done = false;
};

bool AppendLine(const std::filesystem::path& file, const std::string& line) {
  std::FILE* out = std::fopen(file.string().c_str(), "a");
  // A buffered write may fail only at fclose, so its result counts too. It stands first in the &&
  // so that the file is closed even when fputs failed.
  bool written = out != nullptr && std::fputs((line + "\n").c_str(), out) >= 0;
  if (out != nullptr) written = std::fclose(out) == 0 && written;
  if (!written) Log::Error("--report: cannot write to " + file.string());
  return written;
}

// Plays one replay and remembers how it compared; the counters start with the object, so each
// replay needs a new one. The run and the replay are held by reference and must outlive it.
class LevelPlayback {
 public:
  LevelPlayback(const ReplayRun& run, const Replay& replay, std::size_t number)
      : _run(run),
        _replay(replay),
        _name("replay " + std::to_string(number) + " (level " + std::to_string(replay.level) +
              ")") {}

  // Plays the level's frames, at most `frameBudget` of them; false when it cannot be played.
  bool Play(const MakeReplayEngine& makeEngine, const MakeReplayGame& makeGame,
            GraphicsContext* context, int& frameBudget) {
    EngineSettings settings{_run.dataDir, _replay.seed};
    settings.reducedMotion = _replay.reducedMotion;
    // The engine gets the preferences recorded at the level's start, so those of the person
    // replaying do not change how it plays.
    PreferenceValues stored(_replay.stored.begin(), _replay.stored.end());
    std::unique_ptr<Engine> engine =
        makeEngine(settings, std::make_unique<MemoryPreferences>(std::move(stored)));
    std::unique_ptr<ReplayGame> game = makeGame(*engine);
    auto start = std::make_unique<ReplayStart>(_replay, *game);
    // The engine owns the system from the next line on; this reference serves to ask it whether
    // the scene came.
    const ReplayStart& started = *start;
    engine->AddSystem(std::move(start));
    const ReplayScreen& screen = _replay.screen;
    engine->GetInput().SetScreen(screen.width, screen.height, screen.safeArea);
    if (!engine->LoadSceneList() || !engine->LoadSceneNow(0)) return false;
    // Frames of zero length, so booting adds no game time. They are not taken from the frame
    // budget.
    for (int frame = 0; frame < kBootFrames && !started.Done(); ++frame) engine->RunFrame(0);
    if (!started.Done()) {
      Log::Error(_name + ": the boot scene did not load scene " + std::to_string(_replay.scene) +
                 " (level " + std::to_string(_replay.level) + "), where the replay begins");
      return false;
    }
    // The next whole second after the recorded clock: 12.4 gives 13, and so does 12.0.
    double nextCheck = std::floor(_replay.engine.now) + 1;
    std::size_t nextScreen = 0;
    const std::vector<ReplayFrame>& frames = _replay.frames;
    for (std::size_t i = 0; i < frames.size() && frameBudget > 0; ++i, --frameBudget) {
      // Looks at the state before frame i runs, which is the state after frame i - 1. That is the
      // frame a recorded digest is filed under.
      if (i > 0 && ReplayCheckDue(engine->GetTime().Now(), nextCheck)) {
        Check(i - 1, engine->GetTime().Now(), game->Digest());
      }
      if (std::string report = game->Watch(); !report.empty()) Report(report);
      // Screen, pointer and pause must be set before RunFrame, since the recording holds them as
      // they were for this frame.
      for (; nextScreen < _replay.screens.size() && _replay.screens[nextScreen].frame <= i;
           ++nextScreen) {
        const ReplayScreen& next = _replay.screens[nextScreen].screen;
        engine->GetInput().SetScreen(next.width, next.height, next.safeArea);
      }
      engine->GetInput().SetPointer(frames[i].pointer);
      engine->SetPaused(frames[i].paused);
      if (context != nullptr) context->BeginFrame();
      engine->RunFrame(frames[i].frameTime);
      if (context != nullptr) context->EndFrame();
    }
    // When the budget is used up the level is not concluded: a report that has not come yet would
    // count as a difference. A level of 100 frames needs a budget of at least 101 to be concluded.
    if (frameBudget > 0) Conclude();
    return true;
  }

  bool Differed() const { return _differed; }

 private:
  void Check(std::size_t frame, double now, const std::string& state) {
    const std::uint64_t digest = DigestOf(state);
    // Passes over recorded digests of earlier frames for which no check fell due here, so that one
    // of them does not block the later ones.
    for (; _nextCheck < _replay.checks.size() && _replay.checks[_nextCheck].frame < frame;
         ++_nextCheck) {
    }
    const bool recorded =
        _nextCheck < _replay.checks.size() && _replay.checks[_nextCheck].frame == frame;
    const bool same = recorded && _replay.checks[_nextCheck].digest == digest;
    if (recorded) ++_nextCheck;
    // A second without a recorded digest is no difference. Only the first difference keeps its
    // time, as later ones mostly follow from it.
    if (!same && recorded) {
      if (_firstDifference < 0) _firstDifference = now;
      _differed = true;
    }
    ++_checked;
    // Differences are noted even without the check option, for Conclude to log; only the line for
    // each second depends on it.
    if (!_run.check) return;
    std::string line = _name + " second " + std::to_string(static_cast<long long>(now)) +
                       " frame " + std::to_string(frame + 1) + " digest " + Hex(digest);
    line += !recorded ? " (none recorded)" : same ? " same" : " DIFFERS";
    Log::Info(line + ": " + state);
  }

  void Report(const std::string& line) {
    Log::Info(_name + ": " + line);
    // Kept for Conclude, which compares the last report with the recorded one. A failed write to
    // the report file is logged and does not stop the playback.
    _played = line;
    if (_run.report) AppendLine(*_run.report, line);
  }

  void Conclude() {
    // A replay recorded without a report has nothing to compare, whatever the game reported now.
    if (!_replay.report.empty() && _played != _replay.report) {
      Log::Error(_name + ": the report differs from the recorded one\n  recorded: " +
                 _replay.report + "\n  played:   " + (_played.empty() ? "(none)" : _played));
      _differed = true;
    }
    if (_firstDifference >= 0) {
      Log::Error(_name + ": the game went another way than recorded from second " +
                 std::to_string(static_cast<long long>(_firstDifference)) + " on");
    } else if (_run.check) {
      Log::Info(_name + ": " + std::to_string(_checked) + " seconds, each the same as recorded");
    }
    // The level's end was never recorded: it stops here in the replay as it did in the run.
    if (_replay.cutShort) {
      Log::Info(_name + ": cut short after " + std::to_string(_replay.frames.size()) +
                " frames, where the recorded run ended");
    }
  }

  const ReplayRun& _run;
  const Replay& _replay;
  const std::string _name;
  std::size_t _nextCheck = 0;
  std::size_t _checked = 0;
  // Below zero means none yet, as the game clock is not negative.
  double _firstDifference = -1;
  bool _differed = false;
  std::string _played;
};

}  // namespace

int PlayReplays(const ReplayRun& run, const MakeReplayEngine& makeEngine,
                const MakeReplayGame& makeGame, GraphicsContext* context) {
  std::vector<Replay> replays;
  std::string error;
  if (!LoadReplays(run.file, replays, error)) {
    Log::Error(error);
    return 2;
  }
  for (const Replay& replay : replays) {
    // All versions are checked before the first level is played, so a file of mixed versions is
    // refused as a whole.
    if (replay.gameVersion != GAME_VERSION) {
      Log::Error("the replay " + run.file.string() + " was recorded by version " +
                 replay.gameVersion + " of the game, and this is version " + GAME_VERSION +
                 ": it would play another way");
      return 2;
    }
  }
  int frameBudget = run.frames.value_or(INT_MAX);
  bool differed = false;
  // Play counts the budget down by reference, so what one level uses is gone for the next. A level
  // that cannot be played ends the run with 1.
  for (std::size_t i = 0; i < replays.size() && frameBudget > 0; ++i) {
    LevelPlayback level(run, replays[i], i + 1);
    if (!level.Play(makeEngine, makeGame, context, frameBudget)) return 1;
    differed = differed || level.Differed();
  }
  // Without the check option a difference is logged but leaves the exit code 0.
  return run.check && differed ? 1 : 0;
}

}  // namespace engine
