// Every level drawn as a player sees it, offscreen, with the sweep across the road: at its
// busiest moment (the most meshes on screen) a frame stays within a phone's budget of draw
// calls, since meshes of one shape and material share one instanced draw.

#include "core/GameStatesManager.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"
#include "support/DrawCounting.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

constexpr int kStuckFrames = 120 * 60;  // far past any level's road

void CheckDrawCalls(OffscreenContext& context, int width, int height, int level) {
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  auto system = std::make_unique<Renderer>();
  const Renderer& renderer = *system;
  engine.AddSystem(std::move(system));
  test::LevelRun run(engine, "tools/scripts/sweep.txt", width, height);
  run.SetLevel(level);
  std::string error;
  ASSERT_TRUE(run.Start(error)) << error;

  RenderStats busiest;
  int busiestFrame = 0;
  // The start tap, the level time, the final segment and the way to the arena.
  const auto onTheRoad = [] {
    const GameStatesManager* states = GameStatesManager::Instance.Get();
    return states == nullptr || states->State() <= GameState::Gameplay;
  };
  while (onTheRoad() && run.FrameNumber() < kStuckFrames) {
    context.BeginFrame();
    run.Frame();
    context.EndFrame();
    if (renderer.Stats().meshInstances > busiest.meshInstances) {
      busiest = renderer.Stats();
      busiestFrame = run.FrameNumber();
    }
    ASSERT_LE(renderer.Stats().drawCalls, test::kDrawCallBudget)
        << "at frame " << run.FrameNumber();
  }
  ASSERT_FALSE(onTheRoad()) << "the road ended at the arena";
  EXPECT_GT(busiest.meshInstances, 300)
      << "the busiest frame, " << busiestFrame << ", was full of meshes";
  EXPECT_LE(busiest.drawCalls, test::kDrawCallBudget);
  std::printf("level %d, busiest frame %d: %d meshes, %d quads, %d draw calls\n", level,
              busiestFrame, busiest.meshInstances, busiest.quads, busiest.drawCalls);
}

// One test per level, so that they draw side by side; the road tests check the scene list
// holds these five.
class LevelDrawCalls : public ::testing::TestWithParam<int> {};

TEST_P(LevelDrawCalls, TheBusiestFrameStaysWithinTheBudget) {
  std::string error;
  const std::unique_ptr<OffscreenContext> context = test::StartDrawCounting(error);
  REQUIRE_OFFSCREEN_GL(context, error);
  CheckDrawCalls(*context, test::kDrawCountWidth, test::kDrawCountHeight, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelDrawCalls, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
