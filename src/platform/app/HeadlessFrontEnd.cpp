#include "platform/app/HeadlessFrontEnd.h"

#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/FrontEnd.h"
#include "platform/log/Log.h"

namespace engine {

int RunHeadless(const FrontEndOptions& options) {
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  Engine engine(EngineSettings{options.dataDir, options.seed},
                OpenPreferences(options.memoryPreferences, options.preferencesFile));
  engine.GetInput().SetScreen(
      options.width, options.height,
      {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) return 1;
  std::string failure;
  const int exitCode = RunFixedFrames(engine, options, nullptr, errors, failure);
  if (exitCode == 0) {
    Log::Info("headless run ended after " + std::to_string(options.frames) + " frames in " +
              engine.ActiveScene().Name());
  }
  return exitCode;
}

}  // namespace engine
