// The boss fight of the first level drawn as a player sees it, offscreen: from the arrival at
// the arena through the duel (every beam of the upgraded machine and the boss, the sparks, the
// bar) to the boss's absorption and the victory, no frame takes more draw calls than a phone's
// budget, since meshes of one shape and material share one draw and lines and particles go
// with the interface's quads.

#include "core/GameStatesManager.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

constexpr int kDrawCallBudget = 60;
constexpr int kArrival = 2150;  // just before the machine reaches the arena
constexpr int kLast = 3000;     // past the victory

TEST(LevelBossFightDrawCalls, TheBusiestFrameOfTheFightStaysWithinTheBudget) {
  test::RegisterTestComponents();
  RegisterRenderComponents();
  // A small picture: the number of draws does not depend on the size.
  constexpr int kWidth = 135;
  constexpr int kHeight = 240;
  std::string error;
  const std::unique_ptr<OffscreenContext> context =
      OffscreenContext::Create(kWidth, kHeight, error);
  REQUIRE_OFFSCREEN_GL(context, error);
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  test::LevelRun run(engine, "tools/scripts/duel.txt", kWidth, kHeight);
  ASSERT_TRUE(run.Start(error)) << error;
  run.Frames(kArrival);  // the road is drawn by the level's own test
  auto system = std::make_unique<Renderer>();
  const Renderer& renderer = *system;
  engine.AddSystem(std::move(system));

  RenderStats busiest;
  int busiestFrame = 0;
  bool dueled = false;
  while (run.FrameNumber() < kLast) {
    context->BeginFrame();
    run.Frame();
    context->EndFrame();
    dueled = dueled || GameStatesManager::Instance->State() == GameState::BossFight;
    const RenderStats& stats = renderer.Stats();
    if (stats.drawCalls > busiest.drawCalls ||
        (stats.drawCalls == busiest.drawCalls && stats.quads > busiest.quads)) {
      busiest = stats;
      busiestFrame = run.FrameNumber();
    }
    ASSERT_LE(stats.drawCalls, kDrawCallBudget) << "at frame " << run.FrameNumber();
  }
  EXPECT_TRUE(dueled);
  EXPECT_GT(busiest.quads, 100) << "the busiest frame, " << busiestFrame << ", was full of effects";
  std::printf("busiest frame of the fight %d: %d meshes, %d quads, %d draw calls\n", busiestFrame,
              busiest.meshInstances, busiest.quads, busiest.drawCalls);
}

}  // namespace
