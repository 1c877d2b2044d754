#include "platform/app/HeadlessFrontEnd.h"

#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/FrontEnd.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"

namespace engine {

namespace {
// The longest a headless run waits at its end for its sounds to finish.
constexpr float kLastSoundSeconds = 3.0f;
}  // namespace

int RunHeadless(const FrontEndOptions& options) {
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  Engine engine(EngineSettings{options.dataDir, options.seed},
                OpenPreferences(options.memoryPreferences, options.preferencesFile));
  StartAudio(engine);
  engine.GetInput().SetScreen(
      options.width, options.height,
      {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) return 1;
  std::string failure;
  const int exitCode = RunFixedFrames(engine, options, nullptr, errors, failure);
  // The frames ran faster than the sound plays: let the last sounds ring out.
  AudioSystem::Of(engine).FinishPlaying(kLastSoundSeconds);
  if (exitCode == 0) {
    Log::Info("headless run ended after " + std::to_string(options.frames) + " frames in " +
              engine.ActiveScene().Name());
  }
  return exitCode;
}

}  // namespace engine
