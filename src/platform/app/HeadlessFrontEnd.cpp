#include "platform/app/HeadlessFrontEnd.h"

#include "platform/app/FrontEnd.h"
#include "platform/app/StopSignals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerSource.h"
#include "platform/log/Log.h"
#include "platform/render/Overlay.h"

namespace engine {

namespace {
// The longest a headless run waits at its end for its sounds to finish.
constexpr float kLastSoundSeconds = 3.0f;
}  // namespace

int RunHeadless(const FrontEndOptions& options, MakeAutoplayer makeAutoplayer,
                const MakeReplayGame& makeReplayGame) {
  if (options.autoplay && makeAutoplayer == nullptr) {
    Log::Error("--autoplay: this program has no player of its own");
    return 2;
  }
  if (options.replay) {
    if (!makeReplayGame) {
      Log::Error("--replay: this program cannot play replays");
      return 2;
    }
    // Silent and undrawn, as fast as the frames run.
    const auto makeEngine = [](const EngineSettings& settings,
                               std::unique_ptr<Preferences> preferences) {
      auto engine = std::make_unique<Engine>(settings, std::move(preferences));
      Overlay::Of(*engine).SetShown(false);
      return engine;
    };
    const AnalyticsFile analytics(options.analyticsFile);
    return PlayReplays(ReplayRunOf(options), makeEngine, makeReplayGame);
  }
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  const StopSignals stopSignals;  // outlives the engine, which writes what the run leaves
  Engine engine(EngineSettings{options.dataDir, options.seed.value_or(kRepeatableSeed)},
                OpenPreferences(options));
  StartAudio(engine);
  Overlay::Of(engine).SetShown(false);  // nothing is drawn
  engine.GetInput().SetScreen(
      options.width, options.height,
      {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
  if (!StartRecording(engine, options, makeReplayGame)) return 2;
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) return 1;
  std::unique_ptr<PointerSource> player;
  if (options.autoplay) {
    player = makeAutoplayer(engine, options);
    if (!player) return 2;
  }
  std::string failure;
  int exitCode = RunFixedFrames(engine, options, nullptr, errors, failure, player.get());
  if (exitCode == 0 && player && !player->Finished()) {
    Log::Error("--autoplay: the levels did not come to their end within " +
               std::to_string(options.frames) + " frames");
    exitCode = 1;
  }
  // The frames ran faster than the sound plays: let the last sounds ring out, unless the run
  // was asked to stop.
  if (StopSignals::Received() == 0) AudioSystem::Of(engine).FinishPlaying(kLastSoundSeconds);
  if (exitCode == 0) {
    Log::Info((player ? std::string("headless run ended with its levels played")
                      : "headless run ended after " + std::to_string(options.frames) + " frames") +
              " in " + engine.ActiveScene().Name());
  }
  return exitCode;
}

}  // namespace engine
