// The boss fight of the first level drawn as a player sees it, offscreen: from the arrival at
// the arena through the duel (every beam of the upgraded machine and the boss, the sparks, the
// bar) to the boss's absorption and the victory screen, no frame takes more draw calls than a
// phone's budget, since meshes of one shape and material share one draw and lines and particles go
// with the interface's quads.

#include "core/GameStatesManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"
#include "support/DrawCounting.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

constexpr int kVictoryScreen = 3 * 60;  // drawn after the victory: the title and the confetti
constexpr int kStuck = 60 * 60;         // far past any level's victory

// The level's reports, for as long as the test runs.
struct RecordedReports {
  RecordedReports() { Analytics::SetSink(&reports); }
  ~RecordedReports() { Analytics::SetSink(nullptr); }
  RecordingAnalytics reports;
};

TEST(LevelBossFightDrawCalls, TheBusiestFrameOfTheFightStaysWithinTheBudget) {
  std::string error;
  const std::unique_ptr<OffscreenContext> context = test::StartDrawCounting(error);
  REQUIRE_OFFSCREEN_GL(context, error);
  const RecordedReports recorded;
  const RecordingAnalytics& reports = recorded.reports;
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  test::LevelRun run(engine, "tools/scripts/duel.txt", test::kDrawCountWidth,
                     test::kDrawCountHeight);
  ASSERT_TRUE(run.Start(error)) << error;
  // The road is drawn by the level's own test; this one draws from the arrival at the arena.
  while (run.FrameNumber() < kStuck &&
         (GameStatesManager::Instance.Get() == nullptr ||
          GameStatesManager::Instance->State() <= GameState::Gameplay)) {
    run.Frame();
  }
  auto system = std::make_unique<Renderer>();
  const Renderer& renderer = *system;
  engine.AddSystem(std::move(system));

  RenderStats busiest;
  int busiestFrame = 0;
  bool dueled = false;
  int drawnAfterTheVictory = 0;
  while (run.FrameNumber() < kStuck && drawnAfterTheVictory < kVictoryScreen) {
    context->BeginFrame();
    run.Frame();
    context->EndFrame();
    dueled = dueled || GameStatesManager::Instance->State() == GameState::BossFight;
    if (!reports.Ends().empty()) ++drawnAfterTheVictory;
    const RenderStats& stats = renderer.Stats();
    if (stats.drawCalls > busiest.drawCalls ||
        (stats.drawCalls == busiest.drawCalls && stats.quads > busiest.quads)) {
      busiest = stats;
      busiestFrame = run.FrameNumber();
    }
    ASSERT_LE(stats.drawCalls, test::kDrawCallBudget) << "at frame " << run.FrameNumber();
  }
  EXPECT_TRUE(dueled);
  ASSERT_EQ(reports.Ends().size(), 1u) << "the level ended";
  EXPECT_EQ(reports.Ends()[0].result, 0) << "in a victory";
  EXPECT_GT(busiest.quads, 100) << "the busiest frame, " << busiestFrame << ", was full of effects";
  std::printf("busiest frame of the fight %d: %d meshes, %d quads, %d draw calls\n", busiestFrame,
              busiest.meshInstances, busiest.quads, busiest.drawCalls);
}

}  // namespace
